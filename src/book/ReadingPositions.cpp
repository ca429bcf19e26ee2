#include "book/ReadingPositions.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

/// File names on Linux differ in case: "Book.txt" and "book.txt" are two books.
bool SamePath(std::string_view a, std::string_view b) {
    return a == b;
}

std::optional<std::int64_t> ParseOffset(std::string_view text) {
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
        return std::nullopt;
    }
    return value;
}

/// "path=offset"; the path may itself hold "=", the offset never does. A value that is not an
/// offset keeps its line: the book opens at its start and the line is written back as it was.
std::optional<ReadingPositions::Entry> ParseLine(std::string_view line) {
    std::size_t equals = line.rfind('=');
    if (equals == std::string_view::npos || equals == 0) {
        return std::nullopt;
    }
    ReadingPositions::Entry entry{std::string(line.substr(0, equals)), 1, {}};
    const std::string_view value = line.substr(equals + 1);
    if (std::optional<std::int64_t> offset = ParseOffset(value)) {
        entry.offset = *offset;
    } else {
        entry.unparsed = std::string(value);
    }
    return entry;
}

}  // namespace

ReadingPositions ReadingPositions::Load(const std::string& file) {
    RemoveStaleTemporaries(file);
    ReadingPositions list;
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        return list;
    }
    std::string_view rest(*bytes);
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        // Every CR before the line break goes: one kept in a value would be written back
        // as a line end and read as something else next time.
        while (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        // Only readable lines count towards the cap, so a damaged line never pushes a book out;
        // what is not written back (a damaged or repeated line, one past the cap) is worth a copy.
        std::optional<Entry> entry = ParseLine(line);
        if (!entry || list.Find(entry->path) != list.entries_.end() ||
            list.entries_.size() == kMaxBooks) {
            list.unreadable_ = true;
            continue;
        }
        list.entries_.push_back(std::move(*entry));
    }
    return list;
}

std::string ReadingPositions::Save(const std::string& file) const {
    const ReadingPositions stored = Load(file);
    if (stored.unreadable_) {
        if (std::string error = KeepBackupCopy(file); !error.empty()) {
            return error;
        }
    }
    std::string bytes;
    for (const Entry& entry : Merged(stored)) {
        bytes += entry.path;
        bytes += '=';
        bytes += entry.unparsed ? *entry.unparsed : std::to_string(entry.offset);
        bytes += '\n';
    }
    return WriteFileAtomically(file, bytes);
}

std::vector<ReadingPositions::Entry> ReadingPositions::Merged(
    const ReadingPositions& stored) const {
    auto rememberedOf = [&](std::string_view path) {
        return std::ranges::find_if(remembered_,
                                    [&](const Entry& entry) { return SamePath(entry.path, path); });
    };
    std::vector<Entry> merged;
    for (const Entry& entry : entries_) {
        if (rememberedOf(entry.path) != remembered_.end() &&
            stored.Find(entry.path) == stored.entries_.end()) {
            merged.push_back(entry);
        }
    }
    for (const Entry& entry : stored.entries_) {
        auto remembered = rememberedOf(entry.path);
        auto own = Find(entry.path);
        if (remembered == remembered_.end()) {
            merged.push_back(entry);
        } else if (own != entries_.end()) {
            merged.push_back(*own);
        } else if (remembered->offset > 1) {
            merged.push_back(entry);  // fell out of this object's full list, not left at the start
        }
    }
    if (merged.size() > kMaxBooks) {
        merged.resize(kMaxBooks);
    }
    return merged;
}

std::int64_t ReadingPositions::OffsetOf(std::string_view bookPath) const {
    auto found = Find(bookPath);
    return found == entries_.end() ? 1 : found->offset;
}

bool ReadingPositions::Remember(std::string_view bookPath, std::int64_t offset) {
    if (bookPath.empty() || bookPath.find_first_of("\r\n") != std::string_view::npos) {
        return false;
    }
    auto remembered = std::ranges::find_if(
        remembered_, [&](const Entry& entry) { return SamePath(entry.path, bookPath); });
    if (remembered == remembered_.end()) {
        remembered_.push_back(Entry{std::string(bookPath), offset, {}});
    } else {
        remembered->offset = offset;
    }
    auto found = Find(bookPath);
    if (offset <= 1) {
        if (found != entries_.end()) {
            entries_.erase(found);
        }
        return true;
    }
    if (found != entries_.end()) {
        found->offset = offset;
        found->unparsed.reset();
        return true;
    }
    entries_.insert(entries_.begin(), Entry{std::string(bookPath), offset, {}});
    if (entries_.size() > kMaxBooks) {
        entries_.resize(kMaxBooks);
    }
    return true;
}

std::vector<ReadingPositions::Entry>::iterator ReadingPositions::Find(std::string_view bookPath) {
    return std::ranges::find_if(entries_,
                                [&](const Entry& entry) { return SamePath(entry.path, bookPath); });
}

std::vector<ReadingPositions::Entry>::const_iterator ReadingPositions::Find(
    std::string_view bookPath) const {
    return std::ranges::find_if(entries_,
                                [&](const Entry& entry) { return SamePath(entry.path, bookPath); });
}

}  // namespace vellumar
