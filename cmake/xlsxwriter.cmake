# libxlsxwriter, for the workbook program (mosfet-vi-sheet), as the INTERFACE target
# mosfet_xlsxwriter on every platform:
#   target_link_libraries(mosfet-vi-sheet PRIVATE mosfet_xlsxwriter)
# Linux: Debian's libxlsxwriter-dev, through pkg-config (or found by name). The Windows cross
# build: a static libxlsxwriter built from Debian's source package with MinGW-w64 by
# tools/build-windows-xlsxwriter into MOSFET_WINDOWS_XLSXWRITER_PREFIX (built at configure time
# when it is not there yet), linked with MinGW-w64's static zlib, so the .exe runs alone.
# Without libxlsxwriter there is no target and MOSFET_XLSXWRITER_FOUND is false; CMakeLists.txt
# then leaves the workbook program out, or fails when it was asked for.

set(MOSFET_XLSXWRITER_FOUND FALSE)
if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(MOSFET_WINDOWS_XLSXWRITER_PREFIX ${CMAKE_BINARY_DIR}/xlsxwriter CACHE PATH
        "libxlsxwriter built for MinGW-w64 by tools/build-windows-xlsxwriter")
    set(xlsxwriter_prefix ${MOSFET_WINDOWS_XLSXWRITER_PREFIX})
    # Idempotent: it returns at once when the prefix holds the build of the wanted version.
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/build-windows-xlsxwriter
                            ${xlsxwriter_prefix}
                    RESULT_VARIABLE built)
    if(NOT built EQUAL 0)
        message(FATAL_ERROR "tools/build-windows-xlsxwriter ${xlsxwriter_prefix} failed (${built})")
    endif()
    find_library(MOSFET_WINDOWS_ZLIB NAMES libz.a REQUIRED)
    add_library(mosfet_xlsxwriter INTERFACE)
    target_include_directories(mosfet_xlsxwriter SYSTEM INTERFACE ${xlsxwriter_prefix}/include)
    target_link_libraries(mosfet_xlsxwriter INTERFACE ${xlsxwriter_prefix}/lib/libxlsxwriter.a
                                                      ${MOSFET_WINDOWS_ZLIB})
    set(MOSFET_XLSXWRITER_FOUND TRUE)
else()
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
        pkg_check_modules(XLSXWRITER QUIET IMPORTED_TARGET xlsxwriter)
    endif()
    if(XLSXWRITER_FOUND)
        add_library(mosfet_xlsxwriter INTERFACE)
        target_link_libraries(mosfet_xlsxwriter INTERFACE PkgConfig::XLSXWRITER)
        set(MOSFET_XLSXWRITER_FOUND TRUE)
    else()
        find_path(MOSFET_XLSXWRITER_INCLUDE_DIR xlsxwriter.h)
        find_library(MOSFET_XLSXWRITER_LIBRARY xlsxwriter)
        if(MOSFET_XLSXWRITER_INCLUDE_DIR AND MOSFET_XLSXWRITER_LIBRARY)
            add_library(mosfet_xlsxwriter INTERFACE)
            target_include_directories(mosfet_xlsxwriter SYSTEM INTERFACE
                                       ${MOSFET_XLSXWRITER_INCLUDE_DIR})
            target_link_libraries(mosfet_xlsxwriter INTERFACE ${MOSFET_XLSXWRITER_LIBRARY})
            set(MOSFET_XLSXWRITER_FOUND TRUE)
        endif()
    endif()
endif()
