# zv_add_test(<name> SOURCES ... [LIBS ...] [ALLOC_COUNTER] [CONCURRENCY]
#             [LABEL <label>] [PROPERTIES <key> <value> ...])
#
# One GoogleTest executable per area. ALLOC_COUNTER links the counting
# operator new; CONCURRENCY labels the tests so the thread-sanitizer build
# runs them too. LABEL replaces the label (unit or concurrency), and
# PROPERTIES adds test properties, for every test of the executable.
set_property(GLOBAL PROPERTY ZV_CONCURRENCY_TESTS "")

function(zv_add_test name)
    cmake_parse_arguments(ARG "ALLOC_COUNTER;CONCURRENCY" "LABEL" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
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
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
        PROPERTIES TIMEOUT 300 LABELS "${labels}" ${ARG_PROPERTIES}
        DISCOVERY_TIMEOUT 60)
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
