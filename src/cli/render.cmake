# render and pages: the book component drawn off screen, and page division on its own.
target_sources(vellumar-tool PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BookOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BookLoading.cpp)
target_link_libraries(vellumar-tool PRIVATE vellumar_reader vellumar_book vellumar_platform_qt)
