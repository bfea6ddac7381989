# The template competition file "KandarelP.mdb" beside the program, generated from the schema.
add_executable(vorlage_erzeugen ${CMAKE_SOURCE_DIR}/tools/vorlage_erzeugen.cpp)
target_link_libraries(vorlage_erzeugen PRIVATE kandarel_logik)

set(KANDAREL_VORLAGE ${CMAKE_BINARY_DIR}/KandarelP.mdb)
add_custom_command(
    OUTPUT ${KANDAREL_VORLAGE}
    COMMAND vorlage_erzeugen ${KANDAREL_VORLAGE}
    DEPENDS vorlage_erzeugen
    COMMENT "Vorlage KandarelP.mdb erzeugen"
    VERBATIM)
add_custom_target(vorlage ALL DEPENDS ${KANDAREL_VORLAGE})
add_dependencies(KandarelP vorlage)
