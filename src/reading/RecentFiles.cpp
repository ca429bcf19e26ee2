/*
 * Keeps the reopen list both in memory and in the "mru" section. Add puts a path first in the
 * shown list and in this instance's added list. Load reads the section back through Stored. Save
 * re-reads the section and puts this instance's additions before what it finds there.
 */
#include "reading/RecentFiles.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/IniFile.h"

namespace vellumar {
namespace {

std::string FileKey(std::size_t index) {
    return "file" + std::to_string(index);
}

}  // namespace

void RecentFiles::Add(const std::string& path) {
    auto found = std::find(entries_.begin(), entries_.end(), path);
    if (found != entries_.end()) {
        entries_.erase(found);
    } else if (entries_.size() == kMaxEntries) {
        entries_.pop_back();
    }
    entries_.insert(entries_.begin(), path);
    std::erase(added_, path);
    added_.insert(added_.begin(), path);
    if (added_.size() > kMaxEntries) {
        added_.pop_back();
    }
}

std::vector<std::string> RecentFiles::Stored(const IniFile& file) {
    const std::optional<std::int32_t> stored =
        IniFile::TryParseInteger(file.ReadString(kSection, "filecnt", ""));
    const bool countValid =
        stored && *stored >= 0 && *stored <= static_cast<std::int32_t>(kMaxEntries);
    // A missing, unparsable, negative or over-ten count falls back to reading all ten keys. For
    // example, filecnt "-3" still reads file0 to file9.
    const std::size_t count = countValid ? static_cast<std::size_t>(*stored) : kMaxEntries;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < count; ++i) {
        std::string path = file.ReadString(kSection, FileKey(i), "");
        if (!path.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

void RecentFiles::Load(const IniFile& file) {
    entries_ = Stored(file);
    added_.clear();
}

bool RecentFiles::Save(IniFile& file) {
    file.BeginBatch();
    std::vector<std::string> merged = added_;
    for (std::string& path : Stored(file)) {
        // Stored paths fill the list after the added ones, up to ten, skipping any already
        // present.
        if (merged.size() < kMaxEntries &&
            std::find(merged.begin(), merged.end(), path) == merged.end()) {
            merged.push_back(std::move(path));
        }
    }
    entries_ = std::move(merged);
    file.WriteInteger(kSection, "filecnt", static_cast<std::int32_t>(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        file.WriteString(kSection, FileKey(i), entries_[i]);
    }
    return file.EndBatch();
}

}  // namespace vellumar
