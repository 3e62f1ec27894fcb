# The Debian package: `cpack -G DEB` in the program build directory (see
# scripts/package.sh) makes morvane2_<version>_amd64.deb from the install rules.
# A Debian changelog dates its entry in the form of RFC 2822.
execute_process(COMMAND date --utc --rfc-email --date "${MORVANE_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE MORVANE_RELEASE_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9 -n -c changelog > changelog.gz
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DESTINATION ${doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The Morvane 2 developers")
set(CPACK_PACKAGE_CONTACT "${MORVANE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "scrambler for short texts in one window")
set(CPACK_PACKAGE_DESCRIPTION
  "Morvane 2 scrambles a short text typed or pasted into its window, and
unscrambles it again: File, Encrypt Text (Ctrl+E) and Decrypt Text (Ctrl+D).
It is a scrambler, not encryption: it has no key, and anyone who has the
program can unscramble every text it produces.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The folders the package makes have the same modes under any umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MORVANE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from the binary; the font is loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The program asks Qt's key mapper what the layout in use gives through a private
# header of Qt (window/platform/LatinShortcutKeys.cpp), and before 6.5 reaches Qt's Wayland
# connection through another (window/platform/WaylandExitRoundTrip.cpp): each holds for that
# Qt release only. From 6.5 on Debian's Qt marks its private symbols, and the library
# dependencies bring qt6-base-private-abi (= the release) by themselves; before, the
# release's qt6-base-abi is named here.
if(Qt6_VERSION VERSION_LESS 6.5)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-base-abi (= ${Qt6_VERSION})")
endif()
# On a Wayland session Qt runs natively with its Wayland platform plugin
# (without it, through XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
