# list and load: the file list and the loading of a listed file's text.
target_link_libraries(vellumar-tool PRIVATE vellumar_browser)
