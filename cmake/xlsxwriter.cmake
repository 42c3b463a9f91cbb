# libxlsxwriter, for the workbook program (mosfet-vi-sheet), as the INTERFACE target
# mosfet_xlsxwriter on every platform:
#   target_link_libraries(mosfet-vi-sheet PRIVATE mosfet_xlsxwriter)
# One build for Linux and Windows: a static libxlsxwriter made from Debian's source package by
# tools/build-xlsxwriter into MOSFET_XLSXWRITER_PREFIX at configure time (it does nothing when
# the prefix holds that build already), with the library's own round-trip number text (dtoa) and
# the deflate level of packaging/libxlsxwriter/, so that both write the same workbook bytes.
# Linux links it with the system's zlib, Windows with MinGW-w64's static zlib (the .exe runs
# alone).
# Where the source package cannot be had on Linux (or with -DMOSFET_XLSXWRITER_FROM_SOURCE=OFF),
# the system's libxlsxwriter (Debian's libxlsxwriter-dev, through pkg-config or found by name)
# is taken instead, with one line saying so: that workbook is slower, and its bytes may differ
# from Windows'. MOSFET_XLSXWRITER says which it is ("source" or "system"; CI wants "source").
# Without libxlsxwriter there is no target and MOSFET_XLSXWRITER_FOUND is false; CMakeLists.txt
# then leaves the workbook program out, or fails when it was asked for.

set(MOSFET_XLSXWRITER_FOUND FALSE)
set(MOSFET_XLSXWRITER_PREFIX ${CMAKE_BINARY_DIR}/xlsxwriter CACHE PATH
    "libxlsxwriter built from Debian's source package by tools/build-xlsxwriter")
option(MOSFET_XLSXWRITER_FROM_SOURCE
       "Build libxlsxwriter from Debian's source package (OFF on Linux: the system's, slower)" ON)
set(windows_cross OFF)
if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(windows_cross ON)
endif()

set(source_build OFF)
if(windows_cross OR MOSFET_XLSXWRITER_FROM_SOURCE)
    set(target linux)
    if(windows_cross)
        set(target windows)
    endif()
    set(prefix ${MOSFET_XLSXWRITER_PREFIX})
    # Status 3: the source package cannot be had (no deb-src reachable, no dpkg-source); any
    # other failure, a patch that no longer applies first of all, stops the configure.
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/build-xlsxwriter ${prefix}
                            --target ${target}
                    RESULT_VARIABLE built ERROR_VARIABLE build_errors)
    string(STRIP "${build_errors}" build_errors)
    if(built EQUAL 0)
        set(source_build ON)
    elseif(built EQUAL 3 AND NOT windows_cross)
        string(REGEX REPLACE ".*\n" "" reason "${build_errors}")
        string(REGEX REPLACE "^[^:]*build-xlsxwriter: " "" reason "${reason}")
        message(STATUS "libxlsxwriter: Debian's source package cannot be had (${reason}); the "
                       "system's is used: the workbook is slower, its bytes may differ from "
                       "Windows'")
    else()
        message(FATAL_ERROR "${build_errors}\n"
                            "tools/build-xlsxwriter ${prefix} --target ${target} failed (${built})")
    endif()
else()
    message(STATUS "libxlsxwriter: MOSFET_XLSXWRITER_FROM_SOURCE is OFF; the system's is used: "
                   "the workbook is slower, its bytes may differ from Windows'")
endif()

if(source_build)
    if(windows_cross)
        find_library(MOSFET_WINDOWS_ZLIB NAMES libz.a REQUIRED)
        set(zlib ${MOSFET_WINDOWS_ZLIB})
    else()
        find_package(ZLIB REQUIRED)
        set(zlib ZLIB::ZLIB)
    endif()
    add_library(mosfet_xlsxwriter INTERFACE)
    # Before the system's include folders, which may hold another version's xlsxwriter.h.
    target_include_directories(mosfet_xlsxwriter SYSTEM BEFORE INTERFACE ${prefix}/include)
    target_link_libraries(mosfet_xlsxwriter INTERFACE ${prefix}/lib/libxlsxwriter.a ${zlib})
    set(MOSFET_XLSXWRITER_FOUND TRUE)
    set(MOSFET_XLSXWRITER source CACHE INTERNAL "Which libxlsxwriter the workbook program links")
elseif(NOT windows_cross)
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
    set(MOSFET_XLSXWRITER system CACHE INTERNAL "Which libxlsxwriter the workbook program links")
endif()
