# What `cmake --install` puts where: the binary in the games directory, the man page in
# section 6, the README and the licence with the documentation. `cmake --install --strip`
# strips the binary.
include(GNUInstallDirs)

set(TUMKINS_GAMES_DIR bin CACHE STRING
    "Where the binary goes, below the prefix: bin, or games for a distribution's layout")

configure_file(doc/tumkins.6.in ${CMAKE_CURRENT_BINARY_DIR}/tumkins.6 @ONLY)

install(TARGETS tumkins RUNTIME DESTINATION ${TUMKINS_GAMES_DIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tumkins.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
