# zv_add_test(<name> SOURCES ... [LIBS ...] [ALLOC_COUNTER] [CONCURRENCY]
#             [LABEL <label>...] [PROPERTIES <key> <value> ...]
#             [LAUNCHER <command>...])
#
# One GoogleTest executable per area and one CTest entry per suite, named
# after the suite. ALLOC_COUNTER links the counting operator new; CONCURRENCY
# labels the tests so the thread-sanitizer build runs them too. LABEL
# replaces the label (unit or concurrency) with one or more labels, and
# PROPERTIES adds test properties, for every entry of the executable.
# LAUNCHER is a command each entry runs with the executable and its suite
# filter as its last arguments (xvfb-run for the window tests); listing the
# tests at build time runs the executable alone.
set_property(GLOBAL PROPERTY ZV_CONCURRENCY_TESTS "")
set(ZV_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/ZvSuiteTests.cmake)

# zv_claim_test_name(<entry> <owner>)
#
# Refuses, at configure time, a CTest entry name that another executable
# already has: CTest sets properties by name, so two entries of one name
# share their labels and a label selection lists what it does not run.
function(zv_claim_test_name entry owner)
    get_property(holder GLOBAL PROPERTY "ZV_TEST_NAME_${entry}")
    if(holder AND NOT holder STREQUAL owner)
        message(FATAL_ERROR "The test name \"${entry}\" is used by both ${holder} and ${owner}: "
            "rename one of the suites, so that every CTest entry has a name of its own.")
    endif()
    set_property(GLOBAL PROPERTY "ZV_TEST_NAME_${entry}" "${owner}")
endfunction()

# Claims the entry names an executable's sources will list: a suite's name,
# or Suite.Case for a value-parameterised case (its entries are named after
# the case and each parameter).
function(zv_claim_suite_names owner)
    foreach(source ${ARGN})
        get_filename_component(path ${source} ABSOLUTE)
        if(NOT EXISTS ${path})
            continue()
        endif()
        file(STRINGS ${path} lines REGEX "^[ \t]*(TEST|TEST_F|TYPED_TEST|TEST_P)[ \t]*\\(")
        set(names "")
        foreach(line IN LISTS lines)
            if(line MATCHES "^[ \t]*TEST_P[ \t]*\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)")
                list(APPEND names "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}")
            elseif(line MATCHES "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z0-9_]+)")
                list(APPEND names "${CMAKE_MATCH_1}")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES names)
        foreach(entry IN LISTS names)
            zv_claim_test_name("${entry}" "${owner}")
        endforeach()
    endforeach()
endfunction()

function(zv_add_test name)
    cmake_parse_arguments(ARG "ALLOC_COUNTER;CONCURRENCY" "" "SOURCES;LIBS;PROPERTIES;LABEL;LAUNCHER" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    zv_claim_suite_names(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE zv_flags test_support ${ARG_LIBS} GTest::gtest_main Threads::Threads)
    if(ARG_ALLOC_COUNTER)
        target_sources(${name} PRIVATE $<TARGET_OBJECTS:test_alloc_counter>)
    endif()
    set(labels unit)
    if(ARG_CONCURRENCY)
        set(labels concurrency)
        set_property(GLOBAL APPEND PROPERTY ZV_CONCURRENCY_TESTS ${name})
    endif()
    if(ARG_LABEL)
        set(labels ${ARG_LABEL})
    endif()
    # The labels and further properties, as the entries' script writes them.
    # A file, not a -D argument: a list on the command line would be split
    # into separate arguments and lose every label after the first.
    set(properties " LABELS [=[${labels}]=]")
    set(is_key TRUE)
    foreach(item IN LISTS ARG_PROPERTIES)
        if(is_key)
            string(APPEND properties " ${item}")
            set(is_key FALSE)
        else()
            string(APPEND properties " [=[${item}]=]")
            set(is_key TRUE)
        endif()
    endforeach()
    set(properties_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.txt)
    # Written only when it changes, since a change relinks.
    file(CONFIGURE OUTPUT ${properties_file} CONTENT "${properties}" @ONLY)
    set(launcher "")
    foreach(item IN LISTS ARG_LAUNCHER)
        string(APPEND launcher "[=[${item}]=] ")
    endforeach()
    set(launcher_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_launcher.txt)
    file(CONFIGURE OUTPUT ${launcher_file} CONTENT "${launcher}" @ONLY)
    # One CTest entry per suite, named after it (see ZvSuiteTests.cmake).
    set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
    add_custom_command(TARGET ${name} POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:${name}>
            -D CTEST_FILE=${ctest_file}
            -D WORKING_DIR=${CMAKE_CURRENT_SOURCE_DIR}
            -D TIMEOUT=900
            -D PROPERTIES_FILE=${properties_file}
            -D LAUNCHER_FILE=${launcher_file}
            -P ${ZV_SUITE_TESTS_SCRIPT}
        BYPRODUCTS ${ctest_file}
        VERBATIM)
    # A changed listing rule relinks, so every list is written again.
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${ZV_SUITE_TESTS_SCRIPT} ${properties_file} ${launcher_file})
    # The list exists only once the executable is built; until then CTest
    # reports the missing executable instead of silently running nothing.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(WRITE ${include_file}
        "if(EXISTS [=[${ctest_file}]=])\n"
        "  include([=[${ctest_file}]=])\n"
        "else()\n"
        "  add_test([=[${name}_NOT_BUILT]=] [=[${name}_NOT_BUILT]=])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# zv_add_window_test(<name> OUTPUT <folder> SOURCES ... [LIBS ...] [JACK])
#
# A test of the program itself in a window on a private X server: the
# program is built first, the entries run alone (and with JACK hold the
# audio server's lock), leaks are judged with the toolkits' suppressions,
# and the screenshots are kept in <folder> of the build tree.
function(zv_add_window_test name)
    cmake_parse_arguments(ARG "JACK" "OUTPUT" "SOURCES;LIBS" ${ARGN})
    set(labels gui)
    set(lock "")
    if(ARG_JACK)
        list(APPEND labels jack)
        set(lock RESOURCE_LOCK jack)
    endif()
    set(suppressions ${PROJECT_SOURCE_DIR}/tests/support/lsan.supp)
    zv_add_test(${name}
        SOURCES ${ARG_SOURCES}
        LIBS app_shell platform_lice X11 ${ARG_LIBS}
        LABEL ${labels}
        LAUNCHER ${PROJECT_SOURCE_DIR}/scripts/xvfb-run-fresh.sh -s "-screen 0 1400x900x24 -nolisten tcp"
        PROPERTIES ${lock} RUN_SERIAL TRUE ENVIRONMENT "LSAN_OPTIONS=suppressions=${suppressions}")
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
    add_dependencies(${name} ZorbVexor editor_images)
    target_compile_definitions(${name} PRIVATE
        ZV_APP_PATH="$<TARGET_FILE:ZorbVexor>"
        ZV_GUI_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}/${ARG_OUTPUT}"
        ZV_LSAN_SUPPRESSIONS="${suppressions}")
endfunction()

function(zv_finish_concurrency_target)
    get_property(targets GLOBAL PROPERTY ZV_CONCURRENCY_TESTS)
    add_custom_target(concurrency_tests)
    if(targets)
        add_dependencies(concurrency_tests ${targets})
    endif()
endfunction()

# A library made of every source file in the given folders, so adding a file
# needs no edit here.
function(zv_add_glob_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;LIBS;INCLUDES" ${ARGN})
    set(srcs "")
    foreach(dir ${ARG_DIRS})
        file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
        list(APPEND srcs ${found})
    endforeach()
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
        target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE zv_flags)
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    endif()
endfunction()
