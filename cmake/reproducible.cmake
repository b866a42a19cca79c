# SPDX-FileCopyrightText: 2026 The Mirvale developers
#
# SPDX-License-Identifier: MIT

# Included by the top-level CMakeLists.txt before its targets: the same source
# gives the same program and package wherever and whenever it is built.

# The debug information, and so the build id, names the source folder "."
# and the build folder "./build", wherever each lies, as Debian's own builds
# do. GCC tries the last map first, so a build folder inside the source
# folder is mapped as a build folder.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
    "-ffile-prefix-map=${PROJECT_BINARY_DIR}=./build")
# moc's files include the header they were made from by its path relative to
# the build folder, which would carry the way from the build folder to the
# source folder into the debug information; by its name in the include path
# they do not.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
# The time that stands for the build wherever a time is written: that of the
# last commit, or where there is no history (an exported tarball) that of
# the newest source file; SOURCE_DATE_EPOCH set at configure time wins. In a
# tree that lies inside another repository the last commit is the last one
# that touched it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(MIRVALE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct -- .
            OUTPUT_VARIABLE MIRVALE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
            RESULT_VARIABLE MIRVALE_GIT_STATUS ERROR_QUIET)
        if(NOT MIRVALE_GIT_STATUS EQUAL 0)
            set(MIRVALE_SOURCE_DATE_EPOCH "")
        endif()
        # A commit or checkout configures the build again, for the new time.
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} rev-parse
                --path-format=absolute --git-path logs/HEAD
            OUTPUT_VARIABLE MIRVALE_GIT_LOG OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(MIRVALE_SOURCE_DATE_EPOCH AND EXISTS "${MIRVALE_GIT_LOG}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MIRVALE_GIT_LOG})
        endif()
    endif()
    if(NOT MIRVALE_SOURCE_DATE_EPOCH)
        set(MIRVALE_SOURCE_DATE_EPOCH 0)
        # The files that make the package, and not the build folders.
        file(GLOB_RECURSE MIRVALE_SOURCE_FILES LIST_DIRECTORIES false
            ${PROJECT_SOURCE_DIR}/app/* ${PROJECT_SOURCE_DIR}/canvas/* ${PROJECT_SOURCE_DIR}/docs/*
            ${PROJECT_SOURCE_DIR}/packaging/* ${PROJECT_SOURCE_DIR}/resources/*)
        foreach(file IN LISTS MIRVALE_SOURCE_FILES ITEMS ${PROJECT_SOURCE_DIR}/CMakeLists.txt)
            file(TIMESTAMP ${file} time "%s" UTC)
            if(time GREATER MIRVALE_SOURCE_DATE_EPOCH)
                set(MIRVALE_SOURCE_DATE_EPOCH ${time})
            endif()
        endforeach()
    endif()
endif()

# CPack dates the package's ar, tar and gzip headers and its files by
# SOURCE_DATE_EPOCH, which its project file sets when cpack runs.
configure_file(${PROJECT_SOURCE_DIR}/packaging/cpack-project.cmake.in cpack-project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack-project.cmake)
