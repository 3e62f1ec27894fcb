# The program's Windows executable: a GUI program (no console window) whose
# resources carry the icon, the manifest and the version (morvane2.rc.in).
# Included by the top-level CMakeLists.txt when building for Windows.
set_target_properties(morvane2 PROPERTIES WIN32_EXECUTABLE ON)

# The icon, rendered from the same drawing as the desktop's PNG icons, at the
# sizes Windows asks for at 100 % to 200 % scale; the 256 pixel one stored as
# PNG, as Windows reads it.
include(${PROJECT_SOURCE_DIR}/desktop/icon.cmake)
find_program(ICOTOOL icotool REQUIRED)
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/windows-icon)
set(icon_pngs)
foreach(size 16 20 24 32 40 48 64)
  morvane_render_icon(${size} ${icon_dir}/icon-${size}.png)
  list(APPEND icon_pngs ${icon_dir}/icon-${size}.png)
endforeach()
morvane_render_icon(256 ${icon_dir}/icon-256.png)
set(MORVANE_WINDOWS_ICO ${icon_dir}/morvane2.ico)
add_custom_command(OUTPUT ${MORVANE_WINDOWS_ICO}
  COMMAND ${ICOTOOL} --create --output=${MORVANE_WINDOWS_ICO} ${icon_pngs}
          --raw=${icon_dir}/icon-256.png
  DEPENDS ${icon_pngs} ${icon_dir}/icon-256.png
  COMMENT "Making the Windows icon ${MORVANE_WINDOWS_ICO}")

# The licence's holder, from the licence's own copyright line.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE MORVANE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" MORVANE_LICENCE_HOLDER "${MORVANE_COPYRIGHT}")
set(MORVANE_WINDOWS_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/morvane2.manifest)
configure_file(${CMAKE_CURRENT_LIST_DIR}/morvane2.rc.in ${CMAKE_CURRENT_BINARY_DIR}/morvane2.rc @ONLY)
target_sources(morvane2 PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/morvane2.rc)
# The resource compiler reads the icon and the manifest; the icon is made in
# this folder, the program in window/.
add_custom_target(windows_icon DEPENDS ${MORVANE_WINDOWS_ICO})
add_dependencies(morvane2 windows_icon)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/morvane2.rc TARGET_DIRECTORY morvane2
  PROPERTIES OBJECT_DEPENDS "${MORVANE_WINDOWS_ICO};${MORVANE_WINDOWS_MANIFEST}")

# The DLLs of the MinGW-w64 runtime that the program and Qt link: GCC's
# (libgcc_s, libstdc++, libssp) and the POSIX threads of MinGW-w64's
# winpthreads.
set(MORVANE_MINGW_RUNTIME_DLLS)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libssp-0.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE ${dll_path} OR NOT EXISTS ${dll_path})
    message(FATAL_ERROR "The MinGW-w64 runtime has no ${dll}")
  endif()
  list(APPEND MORVANE_MINGW_RUNTIME_DLLS ${dll_path})
endforeach()

# The folder that runs from wherever it is: `cmake --install` puts the
# program (window/CMakeLists.txt installs it in CMAKE_INSTALL_BINDIR, the
# folder itself here), the Qt it runs on and the runtime beside each other,
# and Qt finds its plugins in the program's folder.
install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
              ${MORVANE_MINGW_RUNTIME_DLLS}
  DESTINATION .)
# A shared Qt from 6.8 on makes its plugins' targets only when asked
# (QT_SKIP_AUTO_PLUGIN_INCLUSION is on by default); each plugin's package
# lies beside its module's.
if(NOT TARGET Qt6::QWindowsIntegrationPlugin)
  find_package(Qt6QWindowsIntegrationPlugin CONFIG REQUIRED PATHS ${Qt6Gui_DIR} NO_DEFAULT_PATH)
endif()
if(NOT TARGET Qt6::QModernWindowsStylePlugin)
  find_package(Qt6QModernWindowsStylePlugin CONFIG REQUIRED PATHS ${Qt6Widgets_DIR} NO_DEFAULT_PATH)
endif()
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
# Qt's native look on Windows: its default style there, "windows11" on
# Windows 11 and "windowsvista" before, both in this one plugin.
install(FILES $<TARGET_FILE:Qt6::QModernWindowsStylePlugin> DESTINATION styles)
