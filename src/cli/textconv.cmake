# convert, decode and prepare: batch repair of text files with the text conversion library.
target_sources(vellumar-tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RepairTextFile.cpp)
target_link_libraries(vellumar-tool PRIVATE vellumar_textconv)
# convert --opencc: phrase conversion between simplified and traditional Chinese.
target_sources(vellumar-tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/OpenccConvert.cpp)
target_link_libraries(vellumar-tool PRIVATE vellumar_phrases)
