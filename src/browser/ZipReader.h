#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vellumar {

/// One ZIP entry. Names are UTF-8, decoded from the stored bytes (valid UTF-8, else the running
/// code page); `rawName` keeps the stored bytes.
struct ZipEntry {
    std::string rawName;
    std::string FileName;  ///< name after the last "/"; empty for a folder entry
    std::string PathName;  ///< folder part with trailing "/" (empty at the top level)
    std::time_t DateTime = 0;
    std::int64_t UnCompressedSize = 0;
    std::uint32_t ExternalAttributes = 0;  ///< DOS bits: 0x01 read-only, 0x02 hidden, 0x10 folder
    bool encrypted = false;
    bool selected = false;
    int archiveIndex = 0;  ///< position in the archive's own order
};

/// The ZIP reading the file list needs: the directory of one archive, sorted by folder, and the
/// extraction of selected entries into a folder. Encrypted entries ask OnBadPassword.
class ZipReader {
public:
    /// The entry's password was missing or wrong; `password` holds the one tried and may be
    /// changed. The entry is tried again when the password handed back differs, else skipped.
    std::function<void(const ZipEntry& entry, std::string& password)> OnBadPassword;

    void SetZipName(std::string name);
    const std::string& ZipName() const { return zipName_; }

    /// Reads the directory of ZipName(). Returns an empty text, or why it could not be read
    /// (then the entry list is empty).
    std::string ReadZip();

    int Count() const { return static_cast<int>(entries_.size()); }
    const ZipEntry& Entry(int index) const { return entries_.at(static_cast<std::size_t>(index)); }
    void Select(int index, bool selected = true);
    void ClearSelection();

    /// The folder entries are extracted into; folders are re-created, files overwritten.
    void SetDestDir(std::string folder) { destDir_ = std::move(folder); }
    const std::string& DestDir() const { return destDir_; }

    /// Extracts the selected entries and returns how many files were written. Entries whose
    /// names are absolute or contain ".." are refused; a failed entry leaves no file behind.
    int UnZipSelected();

    /// How an extraction or a read of one entry ended.
    enum class Outcome { Done, Skipped, Failed, TooLarge, NoSpace };
    /// Extracts the entry at `index` to DestDir() + "/" + `relative` (a safe member name),
    /// writing at most `most` bytes: a larger entry, whatever its header says, is stopped there
    /// and TooLarge returned. A failed entry leaves no file behind. Skipped: no password fitted.
    Outcome ExtractTo(int index, const std::string& relative, std::int64_t most);
    /// Reads the first `most` bytes of the entry at `index` into `head`, without writing
    /// anything to disk and without unpacking more than that.
    Outcome ReadHead(int index, std::size_t most, std::string& head);

private:
    // Takes each block of an entry's data in turn; an outcome stops the reading with it.
    using DataSink = std::function<std::optional<Outcome>(const char* data, std::size_t size)>;
    enum class ReadResult { Done, Stopped, BadPassword, Failed };
    // Reads the entry, asking OnBadPassword while the password does not fit; `restart` is called
    // before each new try, so that the sink starts afresh.
    Outcome ReadWithPassword(const ZipEntry& entry, const std::function<void()>& restart,
                             const DataSink& sink);
    ReadResult TryRead(const ZipEntry& entry, const std::string& password, const DataSink& sink,
                       Outcome& stoppedWith);

    std::string zipName_;
    std::string destDir_;
    std::vector<ZipEntry> entries_;
    std::string password_;  // the last password that opened an entry
};

/// Decodes stored name bytes: kept when they are valid UTF-8, else read in the running code page.
std::string DecodeStoredName(const std::string& raw);

}  // namespace vellumar
