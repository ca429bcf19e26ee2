#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser/TempRegister.h"

namespace vellumar {

class ZipReader;
class TdRar;

/// Which reader an archive path needs, by the letter before its first "|": "p" ZIP, "r" RAR.
enum class ArchiveKind { None, Zip, Rar };

/// One entry of an archive folder, ready for the file list. Names and paths are UTF-8: the stored
/// bytes are taken as UTF-8 when they are valid UTF-8, else as the running code page.
struct ArchiveItem {
    std::string name;  ///< caption: the member's name or the sub-folder's name
    /// archive file + "|" + inner folder + name; folders end in "/". A later ZIP member of a
    /// name already listed is reached by a name of its own, "x~2.txt", shown as "x.txt".
    std::string path;
    bool isFolder = false;
    std::int64_t size = 0;         ///< uncompressed bytes (0 for folders)
    std::time_t modified = 0;      ///< last-write time as stored in the archive; 0 when unknown
    std::uint32_t attributes = 0;  ///< kArchive* bits below
};

inline constexpr std::uint32_t kArchiveReadOnly = 0x01;
inline constexpr std::uint32_t kArchiveHidden = 0x02;
inline constexpr std::uint32_t kArchiveSystem = 0x04;
inline constexpr std::uint32_t kArchiveFolder = 0x10;
inline constexpr std::uint32_t kArchiveArchive = 0x20;

/// The entries of one archive folder, sub-folders first in archive order, then members. `error`
/// is set when the archive could not be read (a damaged or missing ZIP file); a RAR archive that
/// cannot be read (or a missing RAR plug-in) gives no entries and no error.
struct ArchiveListing {
    std::vector<ArchiveItem> items;
    std::string error;
};

/// The message shown when a member cannot be extracted.
inline constexpr const char* kUncompressFailMessage =
    "Uncompress fail! File bad or password error!";

ArchiveKind ArchiveKindOf(std::string_view path);

/// How much the temporary archive folder may take. A member larger than what may be unpacked
/// (the smaller of `largestMember` and the folder's free space) is refused with a message; the
/// copies kept in the folder are trimmed, oldest first, to `keptCopies` bytes.
struct ArchiveLimits {
    std::int64_t largestMember = std::int64_t{2} << 30;
    std::int64_t keptCopies = std::int64_t{1} << 30;
    /// Free bytes in the folder; empty means what the file system reports.
    std::function<std::int64_t(const std::string& folder)> freeSpace;
};

/// Whether a member name passes the file list's mask: everything when the mask holds "*.*";
/// otherwise the name needs an extension whose upper-cased form (with its dot) occurs in the
/// upper-cased text mask + ";*.html".
bool ArchiveMaskAccepts(std::string_view name, std::string_view mask);

/// Shows ZIP and RAR archives as folders and extracts their members into the temporary archive
/// folder, reusing an extracted copy while the register says it belongs to the same member.
/// Runs on the UI thread; one operation at a time.
class ArchiveBrowser {
public:
    /// `tempFolder` is created with its parents and made private to the user (0700); the default
    /// one's parent too. "TmpFiles.dat" in it is read now and written by the destructor, never
    /// through a link. A folder that is not the user's own (FolderError() says why) is left
    /// alone: nothing is read, extracted or written there. `pluginFolder` empty means the
    /// program's plug-in folders.
    explicit ArchiveBrowser(std::string tempFolder = DefaultTempFolder(),
                            std::string pluginFolder = {});
    ~ArchiveBrowser();
    ArchiveBrowser(const ArchiveBrowser&) = delete;
    ArchiveBrowser& operator=(const ArchiveBrowser&) = delete;

    /// "$XDG_RUNTIME_DIR/vellumar/LsFile", else "<temp>/vellumar-<uid>/LsFile".
    static std::string DefaultTempFolder();
    /// Why the temporary folder cannot be used, or empty.
    const std::string& FolderError() const { return folderError_; }

    /// Reads an archive's directory before the file list enters it ("a.zip" without "|").
    /// Returns an empty text on success, else the reason (a ZIP that cannot be read).
    std::string Enter(const std::string& archiveFile);

    /// The sub-folders and members directly inside `directory` ("a.zip|" or "a.zip|sub/"), the
    /// ".." entry excluded. Sub-folders implied by deeper members are included, each once.
    /// Members are filtered with ArchiveMaskAccepts(name, mask).
    ArchiveListing ListFolder(const std::string& directory, std::string_view mask = "*.*");

    /// Extracts the member at `memberPath` ("a.zip|sub/x.txt") into TempFolder(), unless the
    /// register shows an existing copy of that very member, made from the archive as it is now,
    /// and `force` is false. Returns the copy's path on disk, or nullopt when nothing could be
    /// extracted (a RAR failure shows kUncompressFailMessage and forgets the password; a member
    /// too large for the folder is refused with a message).
    std::optional<std::string> ExtractMember(const std::string& memberPath, bool force);
    /// Reads the first `most` bytes of a member straight from the archive, unpacking no more
    /// than that and writing nothing into the folder. nullopt when it cannot be read.
    std::optional<std::string> ReadMemberHead(const std::string& memberPath, std::size_t most);
    /// Removes the copy ExtractMember made last when that member was encrypted: its decrypted
    /// text is not left lying in the folder once it has been read.
    void DiscardSecretCopy();

    void SetLimits(ArchiveLimits limits) { limits_ = std::move(limits); }

    const std::string& TempFolder() const { return tempFolder_; }
    TempRegister& Register() { return register_; }

    /// The password remembered for encrypted members, asked for once and kept until forgotten.
    const std::string& ArchivePassword() const { return password_; }
    void SetArchivePassword(std::string password) { password_ = std::move(password); }
    void ForgetPassword() { password_.clear(); }

    /// How many members were really extracted (not reused) since creation.
    int ExtractionCount() const { return extractions_; }

    ZipReader& Zip() { return *zip_; }
    TdRar& Rar() { return *rar_; }

private:
    struct Unpacking;  // what the RAR data callback counts or collects
    static std::string PrepareFolder(const std::string& folder);
    void ForgetStaleCopies();
    void TrimCopies(const std::string& keep);
    std::int64_t UnpackableBytes() const;
    void RefuseTooLarge(const std::string& name, std::int64_t most) const;
    void ReportNoSpace(const std::string& name) const;
    int FindZipEntry(const std::string& address) const;
    void AddressZipEntries();
    std::string IdentityOf(ArchiveKind kind, const std::string& archiveFile,
                           const std::string& key) const;
    bool EnsureZipRead(const std::string& archiveFile, std::string& error);
    void EnsureRarListed(const std::string& archiveFile);
    void FailExtraction();
    std::optional<std::string> ExtractZipMember(const std::string& memberPath,
                                                const std::string& inner, const std::string& name);
    std::optional<std::string> ExtractRarMember(const std::string& memberPath,
                                                const std::string& inner, const std::string& name);
    int FindRarEntry(const std::string& inner, const std::string& name) const;
    std::optional<std::string> ReadRarHead(const std::string& memberPath, std::size_t most);
    std::string AnswerZipPassword(const std::string& tried);
    std::string AnswerRarPassword(const std::string& storedName);

    std::string tempFolder_;
    std::string folderError_;
    TempRegister register_;
    std::string password_;
    std::string memberInWork_;  // name part of the member being extracted
    int extractions_ = 0;
    ArchiveLimits limits_;
    std::string secretCopy_;  // the last copy made of an encrypted member
    std::unique_ptr<Unpacking> unpacking_;
    // Where each ZIP entry is reached from the list: its folder and name, and for a later
    // entry of the same name a name of its own, so that each member is shown as itself.
    std::vector<std::string> zipAddresses_;
    std::unique_ptr<ZipReader> zip_;
    std::unique_ptr<TdRar> rar_;
    // Size and time of the archive files read last, to notice an archive changed on disk.
    std::string zipStamp_;
    std::string zipError_;
    std::string rarStamp_;
    bool rarListed_ = false;  // the last RAR listing went through to the archive's end
};

}  // namespace vellumar
