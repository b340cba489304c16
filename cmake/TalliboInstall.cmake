# What `cmake --install <build> [--prefix P]` puts where, P being /usr/local unless given (and
# DESTDIR, when set, before it):
# - the app and the Today widget in P/bin, their resources in P/share/tallibo, where the programs
#   look for them (base::Paths::resources(): share/tallibo above the program's own folder);
# - the desktop's pieces in their XDG places under P/share: the launcher entry with its quick
#   actions (resources/desktop/tallibo.desktop, its Exec lines naming P/bin/tallibo, written by
#   scripts/desktop-entry as install-desktop writes it for a build), the backup file type and the
#   tallibo:// handler, and the icons.
# Without DESTDIR the desktop's file-type and launcher caches under P/share are brought up to date
# as well, when their tools are there. install_manifest.txt in the build folder lists every file
# installed, which is what `make uninstall` removes.
install(TARGETS tallibo tallibo-today RUNTIME DESTINATION bin)
install(DIRECTORY ${TALLIBO_SOURCE_DIR}/resources/ DESTINATION share/tallibo
    PATTERN desktop EXCLUDE PATTERN .gitkeep EXCLUDE)

set(TALLIBO_INSTALL_ENTRY ${CMAKE_BINARY_DIR}/install/tallibo.desktop)
# The entry names the program by its absolute path, also for a prefix given as a relative one.
install(CODE "
    get_filename_component(program \"\${CMAKE_INSTALL_PREFIX}/bin/tallibo\" ABSOLUTE)
    file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/install\")
    execute_process(COMMAND \"${TALLIBO_SOURCE_DIR}/scripts/desktop-entry\" \"\${program}\"
        OUTPUT_FILE \"${TALLIBO_INSTALL_ENTRY}\" RESULT_VARIABLE failed)
    if(NOT failed EQUAL 0)
        message(FATAL_ERROR \"The launcher entry for \${program} could not be written\")
    endif()")
install(FILES ${TALLIBO_INSTALL_ENTRY} DESTINATION share/applications)
install(FILES ${TALLIBO_SOURCE_DIR}/resources/desktop/tallibo-mime.xml DESTINATION share/mime/packages
    RENAME tallibo.xml)
install(DIRECTORY ${TALLIBO_SOURCE_DIR}/resources/desktop/icons/ DESTINATION share/icons)

install(CODE [[
    if("$ENV{DESTDIR}" STREQUAL "")
        find_program(TALLIBO_UPDATE_MIME update-mime-database)
        find_program(TALLIBO_UPDATE_DESKTOP update-desktop-database)
        if(TALLIBO_UPDATE_MIME)
            execute_process(COMMAND ${TALLIBO_UPDATE_MIME} "${CMAKE_INSTALL_PREFIX}/share/mime")
        endif()
        if(TALLIBO_UPDATE_DESKTOP)
            execute_process(COMMAND ${TALLIBO_UPDATE_DESKTOP} "${CMAKE_INSTALL_PREFIX}/share/applications"
                ERROR_QUIET)
        endif()
    endif()
]])
