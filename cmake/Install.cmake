# Where `cmake --install` puts the program (FHS places under the prefix), and the Debian package
# `cpack -G DEB` makes of it. The program finds its plug-ins in <prefix>/lib/vellumar and its
# data in <prefix>/share/vellumar relative to its own executable, so any prefix works.
install(TARGETS vellumar vellumar-tool RUNTIME DESTINATION bin)
# The plug-ins install themselves into lib/vellumar (plugins/CMakeLists.txt).

# Everything shipped under data/ (sample book, help pages, ...) except what the desktop needs
# in its own places.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/vellumar
    PATTERN icons EXCLUDE
    PATTERN desktop EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/vellumar.svg
    DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 48 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/data/icons/vellumar-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME vellumar.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/Vellumar.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/org.vellumar.Vellumar.metainfo.xml
    DESTINATION share/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION share/doc/vellumar)

set(CPACK_PACKAGE_NAME vellumar)
set(CPACK_PACKAGE_VENDOR "Vellumar")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vellumar maintainers <maintainers@vellumar.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for plain-text books, Chinese and Western")
set(CPACK_PACKAGE_DESCRIPTION "Vellumar shows plain-text books (GBK, Big5 and Western texts) \
as a ring-bound notebook, one page or two facing pages. It browses folders and ZIP and RAR \
archives with a live preview, reads HTML and PDF documents as text, repairs mangled texts, \
remembers reading positions and keeps highlight pens, bookmarks, favourites, reading notes and \
paced speed reading.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# The shared libraries the executables and plug-ins link are found by dpkg-shlibdeps; Qt's
# platform plug-ins are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
