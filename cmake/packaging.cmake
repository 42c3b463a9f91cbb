# Install rules and packages, included by the top CMakeLists.txt (paths are the project's root):
# on Linux the install tree and the Debian package, on Windows the zip.
#   cpack --config build/release/CPackConfig.cmake              a .deb
#   cpack --config build/windows/CPackConfig.cmake -G ZIP       mosfet-vi-<version>-win64.zip

set(CPACK_PACKAGE_NAME mosfet-vi)
set(CPACK_PACKAGE_VENDOR "the mosfet-vi developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "drain-current curves of a square-law MOSFET, as a table for a spreadsheet")
set(CPACK_STRIP_FILES ON)

# The programs: the tool, the workbook program when it is built (it needs libxlsxwriter), and
# the plot command, except on Windows.
set(programs mosfet-vi)
foreach(companion mosfet-vi-sheet mosfet-vi-plot)
    if(TARGET ${companion})
        list(APPEND programs ${companion})
    endif()
endforeach()
# For CI, which checks the packages' contents against them.
set(MOSFET_PROGRAMS "${programs}" CACHE INTERNAL "The programs installed and packaged")

# Each manual page's heading names the version it describes: this one.
foreach(page mosfet-vi.1 mosfet-vi-sheet.1 mosfet-vi-plot.1)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS docs/${page})
    file(STRINGS docs/${page} heading LIMIT_COUNT 1)
    string(REGEX MATCH "\"mosfet-vi ([^\"]*)\"" heading_version "${heading}")
    if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "docs/${page}: its .TH line names version '${CMAKE_MATCH_1}', "
                            "the project's is ${PROJECT_VERSION}: write \"mosfet-vi "
                            "${PROJECT_VERSION}\" there")
    endif()
endforeach()

if(WIN32)
    # Windows: a zip with one folder, mosfet-vi-<version>-win64, holding the programs, a README
    # for Windows users, the licence and the manual pages as text, every text with CR LF lines
    # (for Notepad), and with the workbook program the batch file that runs both programs and
    # opens the workbook (cmd.exe reads a batch file with LF lines wrongly at times). The manual
    # pages are rendered with the register windows=1, which leaves out what names a program that
    # is not in the zip (the plot command).
    set(texts)
    foreach(program ${programs})
        set(page ${PROJECT_SOURCE_DIR}/docs/${program}.1)
        add_custom_command(OUTPUT ${program}.txt
            COMMAND groff -man -Tascii -P-cbou -rwindows=1 ${page} | sed "s/\\r*$/\\r/"
                    > ${program}.txt
            DEPENDS ${page} VERBATIM)
        list(APPEND texts ${CMAKE_CURRENT_BINARY_DIR}/${program}.txt)
    endforeach()
    set(pairs "docs/windows/README.txt=README.txt" "LICENSE=LICENSE.txt")
    if(TARGET mosfet-vi-sheet)
        list(APPEND pairs "packaging/windows/Make workbook.cmd=Make workbook.cmd")
    endif()
    foreach(pair ${pairs})
        string(REPLACE "=" ";" pair "${pair}")
        list(GET pair 0 source)
        list(GET pair 1 text)
        add_custom_command(OUTPUT ${text}
            COMMAND sed "s/\\r*$/\\r/" ${PROJECT_SOURCE_DIR}/${source} > ${text}
            DEPENDS ${source} VERBATIM)
        list(APPEND texts ${CMAKE_CURRENT_BINARY_DIR}/${text})
    endforeach()
    add_custom_target(windows_texts ALL DEPENDS ${texts})
    install(TARGETS ${programs} RUNTIME DESTINATION .)
    install(FILES ${texts} DESTINATION .)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win64)
    include(CPack)
else()
    # Install: the programs and their manual pages (gzipped, as Debian keeps them), the licence
    # as a Debian copyright file and the changelog. Nothing of the tests or benchmarks is
    # installed.
    include(GNUInstallDirs)
    set(MOSFET_MAINTAINER "mosfet-vi developers <mosfet-vi@users.noreply.github.com>")
    set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/mosfet-vi)
    install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    foreach(page ${programs})
        set(page ${page}.1)
        add_custom_command(OUTPUT ${page}.gz
            COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/${page} > ${page}.gz
            DEPENDS docs/${page} VERBATIM)
        list(APPEND manual_pages ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
    endforeach()
    # The changelog's latest entry is this version's, or the package would contradict itself.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/changelog)
    file(STRINGS packaging/changelog changelog_top LIMIT_COUNT 1)
    string(REGEX MATCH "^mosfet-vi \\(([^)]*)\\)" changelog_entry "${changelog_top}")
    if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "packaging/changelog: the latest entry is for version '${CMAKE_MATCH_1}', "
                            "the project's is ${PROJECT_VERSION}: add an entry for it at the top")
    endif()
    add_custom_command(OUTPUT changelog.gz
        COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > changelog.gz
        DEPENDS packaging/changelog VERBATIM)
    add_custom_target(manual_pages ALL DEPENDS ${manual_pages} changelog.gz)
    install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${doc_dir})

    # The Debian copyright file carries LICENSE: its copyright line, and the permission notice
    # below it, each line indented by a blank and each empty line as " .".
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
    file(READ LICENSE licence)
    string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${licence}")
    set(MOSFET_COPYRIGHT "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^.*Copyright \\(c\\) [^\n]*\n\n" "" notice "${licence}")
    string(STRIP "${notice}" notice)
    string(REPLACE "\n\n" "\n.\n" notice "${notice}")
    string(REPLACE "\n" "\n " notice "${notice}")
    set(MOSFET_LICENCE_TEXT " ${notice}")
    configure_file(packaging/copyright.in copyright @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${doc_dir})

    # Debian package: cpack --config build/release/CPackConfig.cmake
    set(CPACK_GENERATOR DEB)
    set(CPACK_PACKAGE_CONTACT "${MOSFET_MAINTAINER}")
    # Lines of at most 80 characters (the package tools indent each by one blank).
    set(CPACK_PACKAGE_DESCRIPTION
        "mosfet-vi evaluates a square-law field-effect transistor model with
channel-length modulation and writes a family of drain-current curves to a
comma-separated table. mosfet-vi-plot draws the table as a PNG and an SVG
picture with gnuplot.")
    if(TARGET mosfet-vi-sheet)
        string(APPEND CPACK_PACKAGE_DESCRIPTION "
mosfet-vi-sheet writes the table as a workbook (xlsx) with the curves charted.")
    endif()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MOSFET_MAINTAINER}")
    set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    # The libraries the programs link (libc6, libstdc++6, and libxlsxwriter for the workbook
    # program) come from dpkg-shlibdeps. Only the plot command needs gnuplot (and a font), so
    # they are recommended, not required.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnuplot-nox | gnuplot, fonts-dejavu-core")
    # Control files with the permissions dpkg-deb gives them.
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    include(CPack)
endif()
