# Runs at build time (cmake -P): lists a GoogleTest executable's tests and
# writes one CTest entry per suite, so fixtures shared by a suite's cases are
# built once per process instead of once per case. Value-parameterised cases
# keep an entry each: every parameter is a render of its own, and they are
# the long ones, so they still run side by side.
#
# Inputs: TEST_EXECUTABLE, CTEST_FILE, WORKING_DIR, TIMEOUT, PROPERTIES_FILE,
# which holds the labels and further properties as they are written, and
# LAUNCHER_FILE, which holds the command (as written arguments) that runs
# each entry's executable, or nothing.
execute_process(
    COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${WORKING_DIR}"
    OUTPUT_VARIABLE listing
    RESULT_VARIABLE result
    TIMEOUT 120)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}")
endif()

set(extra_properties "")
if(PROPERTIES_FILE AND EXISTS "${PROPERTIES_FILE}")
    file(READ "${PROPERTIES_FILE}" extra_properties)
endif()

set(launcher "")
if(LAUNCHER_FILE AND EXISTS "${LAUNCHER_FILE}")
    file(READ "${LAUNCHER_FILE}" launcher)
endif()

set(script "")
function(add_entry name filter)
    string(APPEND script
        "add_test([=[${name}]=] ${launcher}[=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
        "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${WORKING_DIR}]=]"
        " TIMEOUT ${TIMEOUT}${extra_properties})\n")
    set(script "${script}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suite_listed TRUE)
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        # A suite line: first column, ends with '.', maybe a TypeParam comment.
        if(NOT suite_listed)
            add_entry("${suite}" "${suite}.*")
        endif()
        set(suite "${CMAKE_MATCH_1}")
        set(suite_listed FALSE)
    elseif(line MATCHES "^  ([^ ]+)  # GetParam\\(\\)")
        add_entry("${suite}.${CMAKE_MATCH_1}" "${suite}.${CMAKE_MATCH_1}")
        set(suite_listed TRUE)
    endif()
endforeach()
if(NOT suite_listed)
    add_entry("${suite}" "${suite}.*")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
