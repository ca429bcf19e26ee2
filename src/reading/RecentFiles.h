#pragma once

#include <string>
#include <vector>

namespace vellumar {

class IniFile;

/// The paths last opened for reading, newest first, as the "Reopen" submenu lists them and
/// section "mru" of the settings file keeps them.
class RecentFiles {
public:
    static constexpr std::size_t kMaxEntries = 10;
    static constexpr const char* kSection = "mru";

    const std::vector<std::string>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

    /// Puts `path` at the top. A path already listed (compared exactly, letter case included)
    /// moves up; a new one pushes the oldest out of a full list.
    void Add(const std::string& path);

    /// Replaces the list by the stored one. A count outside 0..10 is clamped and empty paths are
    /// skipped, so a damaged section never gives blank or phantom entries.
    void Load(const IniFile& file);
    /// Writes the count and the paths in one write; false when the file refused it.
    bool Save(IniFile& file) const;

private:
    std::vector<std::string> entries_;
};

}  // namespace vellumar
