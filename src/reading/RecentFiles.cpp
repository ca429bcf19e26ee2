#include "reading/RecentFiles.h"

#include <algorithm>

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
}

void RecentFiles::Load(const IniFile& file) {
    entries_.clear();
    const std::int32_t stored = file.ReadInteger(kSection, "filecnt", 0);
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int32_t>(stored, 0, static_cast<std::int32_t>(kMaxEntries)));
    for (std::size_t i = 0; i < count; ++i) {
        std::string path = file.ReadString(kSection, FileKey(i), "");
        if (!path.empty() && std::find(entries_.begin(), entries_.end(), path) == entries_.end()) {
            entries_.push_back(std::move(path));
        }
    }
}

bool RecentFiles::Save(IniFile& file) const {
    file.BeginBatch();
    file.WriteInteger(kSection, "filecnt", static_cast<std::int32_t>(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        file.WriteString(kSection, FileKey(i), entries_[i]);
    }
    return file.EndBatch();
}

}  // namespace vellumar
