# How long the overall results document of a large parallel slalom takes to write; run by hand,
# never part of ctest:  build/gesamtliste_messung [groups] [--ohne-baum] [template]  (32 groups with
# bracket charts when nothing is given)
add_executable(gesamtliste_messung ${CMAKE_SOURCE_DIR}/tools/gesamtliste_messung.cpp)
target_link_libraries(gesamtliste_messung PRIVATE kandarel_logik)
target_compile_definitions(gesamtliste_messung PRIVATE KANDAREL_BAUORDNER="${CMAKE_BINARY_DIR}")
add_dependencies(gesamtliste_messung vorlage)
