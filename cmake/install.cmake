# What `cmake --install` puts where: the binary in the games directory, the man page in
# section 6, the README, the licence and the changelog with the documentation, and for
# the desktop the menu entry, the icon and the AppStream metainfo. `cmake --install
# --strip` strips the binary.
include(GNUInstallDirs)

set(TUMKINS_GAMES_DIR bin CACHE STRING
    "Where the binary goes, below the prefix: bin, or games for a distribution's layout")

# The directories the install makes are 0755 whatever the umask, as its files are 0644.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

configure_file(doc/tumkins.6.in ${CMAKE_CURRENT_BINARY_DIR}/tumkins.6 @ONLY)

if(NOT WIN32)  # the Windows layout is windows_package.cmake's
  install(TARGETS tumkins RUNTIME DESTINATION ${TUMKINS_GAMES_DIR})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tumkins.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES CHANGELOG DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog)
endif()

# A terminal game in the desktop's menus: the entry starts it in a terminal. The PNGs are
# the SVG drawn at their sizes (by Chromium, headless).
if(NOT WIN32 AND NOT EMSCRIPTEN)
  set(TUMKINS_APPSTREAM_ID org.tumkins.tumkins)
  set(TUMKINS_HOMEPAGE "https://tumkins.example.org" CACHE STRING
      "The project's web address, for the AppStream metainfo (its screenshot is screenshot.png there)")
  # The menu entry is named by the AppStream id, as software centres look it up, and names
  # the binary where it is installed: made for the configured prefix, and made again as the
  # install runs, for the prefix it installs under (`cmake --install --prefix`, a package).
  set(TUMKINS_DESKTOP_ENTRY ${CMAKE_CURRENT_BINARY_DIR}/${TUMKINS_APPSTREAM_ID}.desktop)
  set(TUMKINS_INSTALLED_BINARY ${CMAKE_INSTALL_PREFIX}/${TUMKINS_GAMES_DIR}/tumkins)
  configure_file(data/tumkins.desktop.in ${TUMKINS_DESKTOP_ENTRY} @ONLY)
  configure_file(data/tumkins.metainfo.xml.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${TUMKINS_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(CODE "set(TUMKINS_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${TUMKINS_GAMES_DIR}/tumkins\")
    configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/data/tumkins.desktop.in\" \"${TUMKINS_DESKTOP_ENTRY}\" @ONLY)")
  install(FILES ${TUMKINS_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${TUMKINS_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES data/icons/tumkins.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48x48 128x128)
    install(FILES data/icons/${size}/tumkins.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
  endforeach()
endif()
