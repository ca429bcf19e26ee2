# list and load: the file list and the loading of a listed file's text.
# A file with no type row is read when its bytes are text, as the explorer reads it.
target_link_libraries(vellumar-tool PRIVATE vellumar_browser vellumar_book_source)
