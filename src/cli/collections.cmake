# notes: the Markdown notes of a book from the collection files.
target_link_libraries(vellumar-tool PRIVATE vellumar_collections_core)
