# The program's icon, drawn once as desktop/morvane2.svg and rendered at build
# time at the sizes that need a bitmap: the desktop's icon theme and the
# window's built-in icon.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(MORVANE_ICON_SVG ${PROJECT_SOURCE_DIR}/desktop/morvane2.svg)

# Renders the icon as a SIZE pixel square PNG at OUTPUT, a path in the build tree.
function(morvane_render_icon size output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${output} ${MORVANE_ICON_SVG}
    DEPENDS ${MORVANE_ICON_SVG}
    COMMENT "Rendering the ${size} pixel icon ${output}")
endfunction()
