/*
 * Turns a book path into the title a page header shows: the text after the last separator, without
 * its final extension.
 */
#include "book/BookTitle.h"

namespace vellumar {

std::string TitleFromPath(std::string_view title) {
    std::size_t slash = title.find_last_of("/\\|");
    std::string_view name = slash == std::string_view::npos ? title : title.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    // Because rfind finds the last dot, "a.tar.gz" gives "a.tar"; the `dot > 0` test keeps
    // ".bashrc" whole.
    if (dot != std::string_view::npos && dot > 0) {
        name = name.substr(0, dot);
    }
    return std::string(name);
}

}  // namespace vellumar
