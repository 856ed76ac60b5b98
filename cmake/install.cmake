# What `cmake --install` puts where, below CMAKE_INSTALL_PREFIX (and DESTDIR): the program, its
# manual page, the bash completion and the README as its documentation.
include(GNUInstallDirs)

# The manual page carries the project's version and where the README lands.
configure_file(${PROJECT_SOURCE_DIR}/dist/vux.1.in ${PROJECT_BINARY_DIR}/vux.1 @ONLY)

install(TARGETS vux RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/vux.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/dist/vux.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vux)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
