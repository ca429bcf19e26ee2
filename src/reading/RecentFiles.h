#pragma once

#include <string>
#include <vector>

namespace vellumar {

class IniFile;

/// The paths last opened for reading, newest first, as the "Reopen" submenu lists them and
/// section "mru" of the settings file keeps them.
///
/// Instances share the section: a save puts the paths this object opened first, newest first,
/// then the other paths the section holds by then, so another instance's books are not lost.
class RecentFiles {
public:
    static constexpr std::size_t kMaxEntries = 10;
    static constexpr const char* kSection = "mru";

    const std::vector<std::string>& Entries() const { return entries_; }
    std::size_t Count() const { return entries_.size(); }

    /// Puts `path` at the top. A path already listed (compared exactly, letter case included)
    /// moves up; a new one pushes the oldest out of a full list.
    void Add(const std::string& path);

    /// Replaces the list by the stored one and forgets what was opened before. A count that is
    /// not one of 0..10 reads every path stored under "file0" to "file9", so a damaged count
    /// loses none; empty paths are skipped, so a damaged section never gives blank entries.
    void Load(const IniFile& file);
    /// Merges the list with the section as it is now (see the class) and writes the count and
    /// the paths in one write; false when the file refused it. The merged list is kept.
    bool Save(IniFile& file);

private:
    static std::vector<std::string> Stored(const IniFile& file);

    std::vector<std::string> entries_;
    /// The paths added since the last load, newest first.
    std::vector<std::string> added_;
};

}  // namespace vellumar
