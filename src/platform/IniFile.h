#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"

namespace vellumar {

/// A text INI file kept in memory and written whole on every change.
///
/// The conventions follow the classic profile files: a new key goes to the end of its section, an
/// existing key is replaced where it stands, a new section goes to the end of the file. Section
/// names and keys compare without regard to the case of single-byte letters. Values are bytes of
/// the running code page and read back trimmed and cut to `kMaxValueLength` characters.
///
/// Every write rewrites the file through a temporary file and a rename. Before it does, the file
/// is read again when another process has changed it since, so instances sharing a file merge
/// their writes key by key instead of overwriting each other's sections. A write that would leave
/// the bytes as they are does not touch the file. A file holding lines that are no part of any
/// entry is kept as NAME.bak before this object first rewrites it.
class IniFile {
public:
    using Entry = std::pair<std::string, std::string>;

    /// The most bytes of a value a read gives back.
    static constexpr std::size_t kMaxValueLength = 2047;

    /// How section names are matched.
    enum class SectionMatch {
        /// Without regard to the case of single-byte letters, as the profile files do.
        IgnoreCase,
        /// Byte for byte: for sections named after file paths, which differ in case on Linux.
        Exact,
    };

    /// Opens `path`; a missing or unreadable file is an empty one, created by the first write.
    /// Temporary files that a killed write left beside it long ago are removed.
    explicit IniFile(std::string path, SectionMatch sectionMatch = SectionMatch::IgnoreCase);

    const std::string& Path() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    /// Decimal, or hexadecimal with "$" or "0x"; anything else (or a missing key) is `fallback`.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t fallback) const;
    /// Read as an integer; any non-zero integer is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    /// Section names in file order, each once.
    std::vector<std::string> SectionNames() const;
    /// Keys of a section in file order, each once.
    std::vector<std::string> SectionKeys(std::string_view section) const;
    /// Key and value of every entry of a section in file order (values as ReadString gives them).
    std::vector<Entry> SectionEntries(std::string_view section) const;
    /// Every entry line of a section in file order, repeated keys included, for sections that
    /// are lists rather than maps.
    std::vector<Entry> SectionList(std::string_view section) const;

    /// The write operations return false when the file could not be written; `LastError` then
    /// says why. The change is kept in memory and reaches the file with the next write that works.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    /// Written as "1" or "0".
    bool WriteBool(std::string_view section, std::string_view key, bool value);
    /// Removes every section of that name with all its lines.
    bool EraseSection(std::string_view section);
    /// Removes the key from its section.
    bool DeleteKey(std::string_view section, std::string_view key);
    /// Erases the section and writes it anew at the end of the file with `entries` in order;
    /// without entries the section is only erased.
    bool ReplaceSection(std::string_view section, const std::vector<Entry>& entries);

    /// Holds writes in memory until the matching `EndBatch`, which writes the file once; for
    /// callers that change many keys at a time. Batches nest.
    void BeginBatch();
    bool EndBatch();

    const std::string& LastError() const { return lastError_; }
    /// How the last write that reached the file system ended (`ReadOnly`: the file was left alone
    /// because the user made it read-only).
    WriteFailure LastFailure() const { return lastFailure_; }
    /// The file as last read held lines the program cannot read: text outside any entry, or a
    /// section repeated under the same name (only the first is read).
    bool HadUnreadableLines() const { return unreadable_; }

    /// Called with the file's path whenever a write reaches the file system and is refused,
    /// so that the owner of the file can tell the user; writes held by a batch are reported
    /// once, at its end.
    void OnRefusedWrite(std::function<void(const std::string& path)> handler) {
        onRefusedWrite_ = std::move(handler);
    }

    /// Parses an integer as the reads do: `fallback` when `text` is not a valid 32-bit integer.
    static std::int32_t ParseInteger(std::string_view text, std::int32_t fallback);
    /// Parses an integer as the reads do: nullopt when `text` is not a valid 32-bit integer.
    static std::optional<std::int32_t> TryParseInteger(std::string_view text);

private:
    void ReloadIfChanged() const;
    void Load() const;
    bool Flush();
    /// Writes the file unless `before`, its bytes before the change, are what it would hold.
    bool FlushIfChanged(const std::string& before);
    std::string Serialise() const;
    bool FindUnreadableLines() const;

    bool SameSection(std::string_view a, std::string_view b) const;
    /// Index of the header line of the first section of that name, or npos.
    std::size_t FindSection(std::string_view section) const;
    /// One past the last line of the section whose header is at `header`.
    std::size_t SectionEnd(std::size_t header) const;
    /// Index of the key's line inside the section at `header`, or npos.
    std::size_t FindKey(std::size_t header, std::string_view key) const;

    std::string path_;
    SectionMatch sectionMatch_ = SectionMatch::IgnoreCase;
    mutable std::vector<std::string> lines_;
    mutable std::filesystem::file_time_type loadedTime_{};
    mutable std::uintmax_t loadedSize_ = 0;
    mutable bool loadedExisting_ = false;
    mutable bool unreadable_ = false;
    /// The file was kept as NAME.bak by this object; once is enough.
    bool backedUp_ = false;
    int batchDepth_ = 0;
    /// Changes in memory that have not reached the file; the file is not re-read while set.
    bool pending_ = false;
    std::string lastError_;
    WriteFailure lastFailure_ = WriteFailure::None;
    std::function<void(const std::string&)> onRefusedWrite_;
};

}  // namespace vellumar
