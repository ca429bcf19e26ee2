# convert, decode and prepare: batch repair of text files with the text conversion library.
target_link_libraries(vellumar-tool PRIVATE vellumar_textconv)
