# What `cmake --install` puts in place (games/faretown, its manual page, the desktop entry, the
# AppStream metainfo, icons, the documentation with the copyright file) and the Debian package
# `cpack -G DEB` makes from it.
include(GNUInstallDirs)

# The project's address and home page (FT_CONTACT_NAME, FT_CONTACT_MAIL, FT_HOMEPAGE) are cache
# settings of CMakeLists.txt. The AppStream id, the project's domain reversed and then the game,
# stays fixed: software centres know the game by it.
set(FT_APPSTREAM_ID example.c_seed_8e3a4061.faretown)

# Debian keeps games in games/, on every user's PATH. The binary is installed stripped, also by a
# plain `cmake --install` (the build tree keeps the debug information).
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS faretown RUNTIME DESTINATION games)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/faretown.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(ft_metainfo ${CMAKE_BINARY_DIR}/${FT_APPSTREAM_ID}.metainfo.xml)
configure_file(${CMAKE_SOURCE_DIR}/packaging/faretown.metainfo.xml.in ${ft_metainfo} @ONLY)
install(FILES ${ft_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The documentation: the README, the reference pages of docs/ and the copyright file, which
# carries the licence of the game and of each part of others built into it. The changelog is
# compressed as Debian keeps it.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${FT_COPYRIGHT_FILE} DESTINATION ${CMAKE_INSTALL_DOCDIR})
file(GLOB ft_doc_pages ${CMAKE_SOURCE_DIR}/docs/*.md)
list(FILTER ft_doc_pages EXCLUDE REGEX "/README\\.md$")  # the screenshot tour, which needs its pictures
install(FILES ${ft_doc_pages} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/changelog @ONLY)
set(ft_changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${ft_changelog}
  COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/changelog > ${ft_changelog}
  DEPENDS ${CMAKE_BINARY_DIR}/changelog)
add_custom_target(changelog ALL DEPENDS ${ft_changelog})
install(FILES ${ft_changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page, written from the text of --help by a small program of ours, compressed as
# Debian keeps them.
add_executable(faretown_man_page ${CMAKE_SOURCE_DIR}/packaging/man_page.cpp)
target_link_libraries(faretown_man_page PRIVATE ft_app)
set(FT_MAN_PAGE ${CMAKE_BINARY_DIR}/man/faretown.6)
add_custom_command(OUTPUT ${FT_MAN_PAGE}.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND faretown_man_page ${FT_MAN_PAGE}
  COMMAND gzip -9nf ${FT_MAN_PAGE}
  DEPENDS faretown_man_page
  COMMENT "Writing the manual page faretown.6")
add_custom_target(man_page ALL DEPENDS ${FT_MAN_PAGE}.gz)
install(FILES ${FT_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icons are drawn by the same script as the page's, at the sizes of the icon theme, and once
# as a scalable picture.
set(FT_ICON_SIZES 16 22 24 32 48 64 128 256 512)
find_program(FT_NODE node)
if(FT_NODE)
  set(icon_dir ${CMAKE_BINARY_DIR}/icons)
  set(icon_files ${icon_dir}/icon.svg)
  foreach(size ${FT_ICON_SIZES})
    list(APPEND icon_files ${icon_dir}/icon-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND ${FT_NODE} ${CMAKE_SOURCE_DIR}/web/tools/make-icons.mjs ${icon_dir} ${FT_ICON_SIZES} svg
    DEPENDS ${CMAKE_SOURCE_DIR}/web/tools/make-icons.mjs
    COMMENT "Drawing the desktop icons")
  add_custom_target(desktop_icons ALL DEPENDS ${icon_files})
  foreach(size ${FT_ICON_SIZES})
    install(FILES ${icon_dir}/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME faretown.png)
  endforeach()
  install(FILES ${icon_dir}/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME faretown.svg)
else()
  message(WARNING "The install has no icons: drawing them needs Node.js (scripts/install-deps.sh package)")
endif()

set(CPACK_PACKAGE_NAME faretown)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle game of drawing the way for taxis, vans and buses")
# The long description; CPack puts the summary above it and indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Fare Town is a 3D idle game in which taxis, vans and buses roam a small town
and passengers wait at the kerb showing the class of car they want and the
fare they pay. Draw a path from a car to a passenger of its class and on to
the drop-off to earn the fare; money buys more cars at rising prices, taps
speed the town up, and cars that crash wait in a repair queue.

It plays in a window with the mouse, or headless: a self-playing demo, timed
input scripts and JSON state dumps for testing and replays.")
set(CPACK_PACKAGE_CONTACT "${FT_CONTACT_NAME} <${FT_CONTACT_MAIL}>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${FT_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links (libglfw3, libgl1, libstdc++6, ...) are read off the binary.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
