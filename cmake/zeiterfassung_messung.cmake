# How the timing screens open and store a typed time at the largest events the draw accepts, beside
# a smaller one; run by hand, never part of ctest:  build/zeiterfassung_messung [groups] [folder]
add_executable(zeiterfassung_messung ${CMAKE_SOURCE_DIR}/tools/zeiterfassung_messung.cpp)
target_link_libraries(zeiterfassung_messung PRIVATE testhilfe_logik kandarel_masken)
set_target_properties(zeiterfassung_messung PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
