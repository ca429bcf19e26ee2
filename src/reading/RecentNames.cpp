#include "reading/RecentNames.h"

#include <fstream>

#include "platform/Utf8.h"
#include "reader/BookName.h"
#include "textconv/EncodingDetection.h"

namespace vellumar {
namespace {

// Enough of a book to tell its encoding; the whole detection window is not needed for a name.
constexpr std::size_t kHeadBytes = 64 * 1024;

std::optional<std::string> ReadHead(const std::string& path) {
    // An archive member has no file of its own to look into.
    if (path.find('|') != std::string::npos) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string head(kHeadBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

}  // namespace

void RecentNames::Remember(const std::string& path, BookEncoding form) {
    forms_[path] = form;
}

std::string RecentNames::Text(const std::string& path, std::optional<BookEncoding> chosen) {
    const Utf8Check check = CheckUtf8(path);
    if (check.valid && check.cutAtEnd == 0) {
        return path;  // nothing to look up for the names that are most of them
    }
    return BookNameText(path, chosen ? chosen : FormOf(path), *running_);
}

std::optional<BookEncoding> RecentNames::FormOf(const std::string& path) {
    const auto known = forms_.find(path);
    if (known != forms_.end()) {
        return known->second;
    }
    std::optional<BookEncoding> form;
    if (const std::optional<std::string> head = ReadHead(path)) {
        form = DetectEncoding(*head, *running_);
    }
    forms_.emplace(path, form);
    return form;
}

}  // namespace vellumar
