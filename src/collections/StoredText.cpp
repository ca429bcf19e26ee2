/*
 * Reads text fields of the collection files as UTF-8, falling back to the running code page. It
 * also flattens text onto one line before it is written back.
 */
#include "collections/StoredText.h"

#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace vellumar {

std::string ReadStoredText(std::string_view bytes) {
    // A sequence cut off at the end also sends the bytes through the code page.
    if (const Utf8Check check = CheckUtf8(bytes); check.valid && check.cutAtEnd == 0) {
        return std::string(bytes);
    }
    return CodePage::Running().ToUtf8(bytes);
}

std::string DisplayPath(std::string_view pathBytes) {
    return ReadStoredText(pathBytes);
}

std::string OneLineText(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return line;
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return line;
}

std::string_view FileNamePart(std::string_view path) {
    // Without a separator the whole path is the name; a path ending in one gives an empty name.
    const std::size_t cut = path.find_last_of("/|");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace vellumar
