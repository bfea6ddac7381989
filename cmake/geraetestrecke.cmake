# Programs around the device road that are not part of the program itself: the child process of
# the crash test (run by tests_devices).
add_executable(geraetekind ${CMAKE_SOURCE_DIR}/tests/devices/geraetekind.cpp)
target_link_libraries(geraetekind PRIVATE kandarel_masken)
target_compile_options(geraetekind PRIVATE -Wall -Wextra)
set_target_properties(geraetekind PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The latency benchmark of the device road beside the floor of the file system, run by hand:
#   build/geraetelatenz [heats] [folder]
add_executable(geraetelatenz ${CMAKE_SOURCE_DIR}/tools/geraetelatenz.cpp)
target_link_libraries(geraetelatenz PRIVATE testhilfe_logik kandarel_masken)
target_compile_options(geraetelatenz PRIVATE -Wall -Wextra)
set_target_properties(geraetelatenz PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
