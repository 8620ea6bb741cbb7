# What `cmake --install` puts in place (bin/, the desktop entry, icons, README and licence) and the
# Debian package `cpack -G DEB` makes from it.
include(GNUInstallDirs)

install(TARGETS faretown RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/faretown.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icons are drawn by the same script as the page's, at the launcher's usual sizes.
set(FT_ICON_SIZES 48 64 128 256 512)
find_program(FT_NODE node)
if(FT_NODE)
  set(icon_dir ${CMAKE_BINARY_DIR}/icons)
  set(icon_files)
  foreach(size ${FT_ICON_SIZES})
    list(APPEND icon_files ${icon_dir}/icon-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${FT_NODE} ${CMAKE_SOURCE_DIR}/web/tools/make-icons.mjs ${icon_dir} ${FT_ICON_SIZES}
    DEPENDS ${CMAKE_SOURCE_DIR}/web/tools/make-icons.mjs
    COMMENT "Drawing the desktop icons")
  add_custom_target(desktop_icons ALL DEPENDS ${icon_files})
  foreach(size ${FT_ICON_SIZES})
    install(FILES ${icon_dir}/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME faretown.png)
  endforeach()
else()
  message(WARNING "The install has no icons: drawing them needs Node.js (scripts/install-deps.sh package)")
endif()

set(CPACK_PACKAGE_NAME faretown)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D idle game: draw the way for taxis, vans and buses and earn the fares")
set(CPACK_PACKAGE_CONTACT "Fare Town developers <faretown@localhost>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the program links (libglfw3, libgl1, libstdc++6, ...) are read off the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
