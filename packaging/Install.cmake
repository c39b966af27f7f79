# `make install` and `make package`: the game under a prefix as a desktop expects it. The binary in
# bin/, its art, fonts and sounds in share/roket/, a menu entry, the icon in the hicolor sizes and
# the AppStream metainfo; CPack turns the same into a Debian package (roket_VERSION_ARCH.deb).
# The icons are drawn by scripts/make-icons and kept in the tree.
include(GNUInstallDirs)

set(ROKET_APP_ID io.github.roket.Roket)
set(ROKET_INSTALL_ASSETS ${CMAKE_INSTALL_DATADIR}/roket)

install(TARGETS roket RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The art as the game reads it; the lists that only the browser build's packaging reads stay out.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${ROKET_INSTALL_ASSETS}
        PATTERN "README.md" EXCLUDE PATTERN "*.wav" EXCLUDE)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${ROKET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${ROKET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${ROKET_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/${ROKET_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# The installed game finds its art from where it lies itself: share/roket beside bin/, whatever
# the prefix (/usr, /usr/local, a DESTDIR or a folder the package was unpacked into).
file(RELATIVE_PATH ROKET_ASSETS_FROM_BINARY ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/roket)
set_property(SOURCE ${PROJECT_SOURCE_DIR}/platform/interface/Assets.cpp TARGET_DIRECTORY roket_platform APPEND
             PROPERTY COMPILE_DEFINITIONS ROKET_ASSETS_FROM_BINARY="${ROKET_ASSETS_FROM_BINARY}")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME roket)
set(CPACK_PACKAGE_VENDOR "The Roket developers")
set(CPACK_PACKAGE_CONTACT "The Roket developers <roket@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Climb an endless zig-zag of rockets")
set(CPACK_PACKAGE_DESCRIPTION "A small character climbs an endless course of rockets, jumping from one
rocket's ladder to the next, collecting coins, dodging meteors and buying characters in a shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries' packages, as dpkg-shlibdeps reads them off the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
