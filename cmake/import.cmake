# Benchmark of the federation points-list import (not a test): build/punkteliste_benchmark [lines]
add_executable(punkteliste_benchmark ${CMAKE_SOURCE_DIR}/tools/punkteliste_benchmark.cpp)
target_link_libraries(punkteliste_benchmark PRIVATE kandarel_logik)
