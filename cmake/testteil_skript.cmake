# How CI runs a part of a test program (tests/hilfe/testteil.sh), against a small test program
# whose second test fails, ends the process with exit code 0, or hangs.
add_executable(testteil_probe ${CMAKE_SOURCE_DIR}/tests/testteil_skript/probe.cpp)
target_link_libraries(testteil_probe PRIVATE GTest::gtest)
set_target_properties(testteil_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME TestteilSkript
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/testteil_skript/testteil_skript_test.sh
            ${CMAKE_SOURCE_DIR}/tests/hilfe/testteil.sh $<TARGET_FILE:testteil_probe>)
set_tests_properties(TestteilSkript PROPERTIES COST 4) # seconds, as in tests/testkosten.cmake
