# chapters: the chapter heading scan of the book engine.
target_link_libraries(vellumar-tool PRIVATE vellumar_book)
