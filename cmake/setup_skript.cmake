# The set-up script against stand-ins of the package manager; the real one is out of its reach.
add_test(NAME SetupSkript
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/setup_skript/setup_skript_test.sh ${CMAKE_SOURCE_DIR}/scripts/setup.sh)
set_tests_properties(SetupSkript PROPERTIES COST 4) # seconds, as in tests/testkosten.cmake
