/*
 * Keeps every book's mark entries in an IniFile whose sections match names exactly, turning each
 * section line into a "key=value" string and back.
 */
#include "book/MarkFile.h"

#include <utility>

namespace vellumar {

MarkFile::MarkFile(std::string path) : ini_(std::move(path), IniFile::SectionMatch::Exact) {}

std::vector<std::string> MarkFile::EntriesOf(std::string_view bookPath) const {
    std::vector<std::string> entries;
    for (const IniFile::Entry& line : ini_.SectionList(bookPath)) {
        entries.push_back(line.first + "=" + line.second);
    }
    return entries;
}

bool MarkFile::Store(std::string_view bookPath, const std::vector<std::string>& entries) {
    std::vector<IniFile::Entry> lines;
    lines.reserve(entries.size());
    for (const std::string& entry : entries) {
        // Split at the first "=", so any later "=" stays in the value.
        std::size_t equals = entry.find('=');
        if (equals != std::string::npos) {
            lines.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
        }
    }
    return ini_.ReplaceSection(bookPath, lines);
}

bool MarkFile::Trim(std::size_t keep) {
    std::vector<std::string> books = ini_.SectionNames();
    // Nothing is erased when keep covers every section; keep 0 erases them all.
    if (books.size() <= keep) {
        return true;
    }
    // Sections stand oldest first, so the first size - keep go: 103 sections with keep 100 erase
    // sections 0 to 2, in one batch whose EndBatch result is returned.
    ini_.BeginBatch();
    for (std::size_t i = 0; i < books.size() - keep; ++i) {
        ini_.EraseSection(books[i]);
    }
    return ini_.EndBatch();
}

std::vector<std::string> MarkFile::Books() const {
    return ini_.SectionNames();
}

}  // namespace vellumar
