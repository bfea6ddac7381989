# The empty data folder "Data" beside the program, as an installation has it: the settings file's
# default data folder, where the first new competition file is saved.
add_custom_target(datenordner ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/Data
    VERBATIM)
add_dependencies(KandarelP datenordner)
