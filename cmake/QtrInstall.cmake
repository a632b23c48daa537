# What `cmake --install` puts under the prefix besides the program and the link library
# (installed by app/): the simulator, the help documents and the desktop entry.
# The programs find libVarkelComm3 next to them in ../lib, wherever the prefix is.
set_target_properties(KDV-QTR01M_R102 PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS qtr-sim RUNTIME DESTINATION bin)
file(GLOB qtr_help_docs ${CMAKE_SOURCE_DIR}/resources/help/*.html)
install(FILES ${qtr_help_docs} DESTINATION share/doc/KDV-QTR01M_R102)
install(FILES ${CMAKE_SOURCE_DIR}/resources/KDV-QTR01M_R102.desktop DESTINATION share/applications)
