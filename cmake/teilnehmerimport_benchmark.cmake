# How long the participants import from a CSV file takes for 3,000 / 30,000 / 300,000 lines; run by
# hand, never part of ctest:  build/teilnehmerimport_benchmark [lines ...]
add_executable(teilnehmerimport_benchmark ${CMAKE_SOURCE_DIR}/tools/teilnehmerimport_benchmark.cpp)
target_link_libraries(teilnehmerimport_benchmark PRIVATE kandarel_logik)
