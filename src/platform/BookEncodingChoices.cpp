#include "platform/BookEncodingChoices.h"

#include <algorithm>

#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

std::vector<std::pair<std::string, BookEncoding>> Parse(const std::string& text) {
    std::vector<std::pair<std::string, BookEncoding>> entries;
    std::size_t pos = 0;
    while (pos < text.size() && entries.size() < BookEncodingChoices::kMaxEntries) {
        std::size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || tab + 1 == line.size()) {
            continue;
        }
        std::optional<BookEncoding> encoding = BookEncodingFromName(line.substr(0, tab));
        std::string path = line.substr(tab + 1);
        const bool seen = std::any_of(entries.begin(), entries.end(),
                                      [&](const auto& entry) { return entry.first == path; });
        if (encoding && !seen) {
            entries.emplace_back(std::move(path), *encoding);
        }
    }
    return entries;
}

}  // namespace

BookEncodingChoices::BookEncodingChoices(std::string file) : file_(std::move(file)) {
    if (std::optional<std::string> text = ReadWholeFile(file_)) {
        entries_ = Parse(*text);
    }
}

std::optional<BookEncoding> BookEncodingChoices::Find(const std::string& path) const {
    for (const auto& [book, encoding] : entries_) {
        if (book == path) {
            return encoding;
        }
    }
    return std::nullopt;
}

std::string BookEncodingChoices::Remember(const std::string& path,
                                          std::optional<BookEncoding> choice) {
    // A name with a line break cannot be stored in a line; such a book keeps its guess.
    if (path.empty() || path.find_first_of("\r\n") != std::string::npos) {
        return "a book path with a line break cannot be remembered";
    }
    std::erase_if(entries_, [&](const auto& entry) { return entry.first == path; });
    if (choice) {
        entries_.insert(entries_.begin(), {path, *choice});
        if (entries_.size() > kMaxEntries) {
            entries_.resize(kMaxEntries);
        }
    }
    return Save();
}

std::string BookEncodingChoices::Save() const {
    std::string text;
    for (const auto& [path, encoding] : entries_) {
        text += BookEncodingName(encoding);
        text += '\t';
        text += path;
        text += '\n';
    }
    return WriteFileAtomically(file_, text);
}

std::vector<EncodingMenuItem> EncodingMenu(std::optional<BookEncoding> remembered) {
    std::vector<EncodingMenuItem> items;
    items.push_back({"Auto", std::nullopt, !remembered});
    for (BookEncoding encoding : AllBookEncodings()) {
        items.push_back({BookEncodingName(encoding), encoding, remembered == encoding});
    }
    return items;
}

}  // namespace vellumar
