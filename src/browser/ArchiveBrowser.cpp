#include "browser/ArchiveBrowser.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "browser/ArchivePath.h"
#include "browser/Converters.h"
#include "browser/PasswordPrompt.h"
#include "browser/RTdunRar.h"
#include "browser/SafeExtract.h"
#include "browser/ZipReader.h"
#include "platform/Dialogs.h"
#include "platform/PrivateFolder.h"

namespace vellumar {
namespace {

constexpr const char* kRegisterFile = "TmpFiles.dat";

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// Size and modification time of a file, so a listing notices an archive changed on disk.
std::string FileStamp(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    return std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

// The temporary archive folder must be this user's own folder. In a shared temporary folder
// another user may have put a link or a folder of theirs at its place first, and extracting
// there would write wherever that user chose.
bool IsOwnFolder(const std::string& folder) {
    struct stat place {};
    struct stat target {};
    return ::lstat(folder.c_str(), &place) == 0 && place.st_uid == ::geteuid() &&
           ::stat(folder.c_str(), &target) == 0 && S_ISDIR(target.st_mode) &&
           target.st_uid == ::geteuid();
}

// A RAR member stored under code-page bytes is extracted under those bytes; its copy is moved to
// the decoded name `key`, where a later read looks for it. Returns where the copy is.
std::string MoveToDecodedName(const std::string& folder, const std::string& stored,
                              const std::string& key) {
    const std::string extracted = folder + "/" + stored;
    if (stored == key) {
        return extracted;
    }
    const std::string inner = key.substr(0, key.rfind('/') + 1);
    if (!inner.empty() && !MakeFoldersBelow(folder, inner)) {
        return extracted;
    }
    std::error_code error;
    std::filesystem::rename(extracted, folder + "/" + key, error);
    return error ? extracted : folder + "/" + key;
}

struct MemberParts {
    std::string inner;  // folder inside the archive, "" or ending in "/"
    std::string name;
};

MemberParts SplitMember(const std::string& memberPath) {
    std::size_t bar = memberPath.find('|');
    std::string inside = bar == std::string::npos ? memberPath : memberPath.substr(bar + 1);
    std::size_t slash = inside.rfind('/');
    if (slash == std::string::npos) {
        return {{}, inside};
    }
    return {inside.substr(0, slash + 1), inside.substr(slash + 1)};
}

// Collects a folder's entries: members lying in it, and each sub-folder once, whether it has an
// entry of its own or is only implied by deeper members.
class FolderCollector {
public:
    FolderCollector(std::string archiveFile, std::string inner, std::string_view mask)
        : archiveFile_(std::move(archiveFile)), inner_(std::move(inner)), mask_(mask) {}

    void Add(const std::string& folder, const std::string& name, std::int64_t size,
             std::time_t modified, std::uint32_t attributes) {
        if (!IsSafeMemberName(folder + name)) {
            return;  // never extracted, so not offered: "..", ".", absolute names
        }
        if (folder == inner_) {
            if (!name.empty() && ArchiveMaskAccepts(name, mask_)) {
                items_.push_back({name, archiveFile_ + "|" + inner_ + name, false, size, modified,
                                  attributes & ~kArchiveFolder});
            }
            return;
        }
        if (folder.size() <= inner_.size() || folder.compare(0, inner_.size(), inner_) != 0) {
            return;
        }
        std::size_t end = folder.find('/', inner_.size());
        std::string sub = folder.substr(inner_.size(), end - inner_.size());
        if (sub.empty() || !seen_.insert(sub).second) {
            return;
        }
        items_.push_back(
            {sub, archiveFile_ + "|" + inner_ + sub + "/", true, 0, modified, kArchiveFolder});
    }

    ArchiveListing Take() { return {std::move(items_), {}}; }

private:
    std::string archiveFile_;
    std::string inner_;
    std::string_view mask_;
    std::set<std::string> seen_;
    std::vector<ArchiveItem> items_;
};

std::uint32_t RarAttributes(unsigned fileAttr) {
    return fileAttr &
           (kArchiveReadOnly | kArchiveHidden | kArchiveSystem | kArchiveFolder | kArchiveArchive);
}

}  // namespace

ArchiveKind ArchiveKindOf(std::string_view path) {
    std::size_t bar = path.find('|');
    if (bar == std::string_view::npos || bar == 0) {
        return ArchiveKind::None;
    }
    char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(path[bar - 1])));
    if (letter == 'p') {
        return ArchiveKind::Zip;
    }
    return letter == 'r' ? ArchiveKind::Rar : ArchiveKind::None;
}

bool ArchiveMaskAccepts(std::string_view name, std::string_view mask) {
    if (mask.find("*.*") != std::string_view::npos) {
        return true;
    }
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    std::string extension = Upper(name.substr(dot));
    std::string accepted = Upper(mask) + ";*.HTML";
    return accepted.find(extension) != std::string::npos;
}

ArchiveBrowser::ArchiveBrowser(std::string tempFolder, std::string pluginFolder)
    : tempFolder_(std::move(tempFolder)),
      zip_(std::make_unique<ZipReader>()),
      rar_(std::make_unique<TdRar>()) {
    while (tempFolder_.size() > 1 && tempFolder_.back() == '/') {
        tempFolder_.pop_back();
    }
    folderError_ = PrepareFolder(tempFolder_);
    if (folderError_.empty()) {
        register_.Load(tempFolder_ + "/" + kRegisterFile);
    }

    zip_->SetDestDir(tempFolder_);
    zip_->OnBadPassword = [this](const ZipEntry&, std::string& password) {
        password = AnswerZipPassword(password);
    };
    if (pluginFolder.empty()) {
        pluginFolder = std::filesystem::path(FindPlugin("vmrrar.so")).parent_path().string();
    }
    rar_->Path2UnrarDll = pluginFolder;
    rar_->NameofUnrarDll = "vmrrar.so";
    rar_->TargetDirectory = tempFolder_;
    rar_->OnReqPassword = [this](TdRar&, const TRARHeaderData& file, std::string& password) {
        password = AnswerRarPassword(file.FileName);
    };
}

ArchiveBrowser::~ArchiveBrowser() {
    if (folderError_.empty() && IsOwnFolder(tempFolder_)) {
        register_.Save(tempFolder_ + "/" + kRegisterFile);
    }
}

std::string ArchiveBrowser::DefaultTempFolder() {
    return UserRuntimeFolder("vellumar") + "/LsFile";
}

std::string ArchiveBrowser::PrepareFolder(const std::string& folder) {
    const std::filesystem::path place(folder);
    std::error_code ignored;
    if (folder == DefaultTempFolder()) {
        // The folder above is the user's own too: in a shared temporary folder another user
        // could otherwise make it first and swap our folder for a link at any time.
        std::filesystem::create_directories(place.parent_path().parent_path(), ignored);
        if (std::string error = MakePrivateFolder(place.parent_path().string()); !error.empty()) {
            return error;
        }
    } else if (place.has_parent_path()) {
        std::filesystem::create_directories(place.parent_path(), ignored);
    }
    return MakePrivateFolder(folder);
}

std::string ArchiveBrowser::Enter(const std::string& archiveFile) {
    std::string probe = archiveFile + "|";
    if (ArchiveKindOf(probe) == ArchiveKind::Rar) {
        rar_->Archivefilename = archiveFile;
        rarListed_ = rar_->List() == kRarComplete;
        rarStamp_ = FileStamp(archiveFile);
        return {};
    }
    zip_->SetZipName(archiveFile);
    zipStamp_ = FileStamp(archiveFile);
    zipError_ = zip_->ReadZip();
    return zipError_;
}

bool ArchiveBrowser::EnsureZipRead(const std::string& archiveFile, std::string& error) {
    std::string stamp = FileStamp(archiveFile);
    if (zip_->ZipName() == archiveFile && zipStamp_ == stamp && !stamp.empty() &&
        zipError_.empty()) {
        return true;
    }
    zip_->SetZipName(archiveFile);
    zipStamp_ = stamp;
    zipError_ = stamp.empty() ? std::string("cannot open ") + archiveFile : zip_->ReadZip();
    error = zipError_;
    return error.empty();
}

void ArchiveBrowser::EnsureRarListed(const std::string& archiveFile) {
    std::string stamp = FileStamp(archiveFile);
    if (rar_->Archivefilename == archiveFile && rarStamp_ == stamp) {
        return;
    }
    rar_->Archivefilename = archiveFile;
    rarStamp_ = stamp;
    rarListed_ = rar_->List() == kRarComplete;
}

ArchiveListing ArchiveBrowser::ListFolder(const std::string& directory, std::string_view mask) {
    std::string archiveFile = ArchivePart(directory);
    std::string inner = directory.substr(directory.find('|') + 1);
    if (!inner.empty() && inner.back() != '/') {
        inner += '/';
    }
    FolderCollector collector(archiveFile, inner, mask);
    switch (ArchiveKindOf(directory)) {
        case ArchiveKind::Zip: {
            std::string error;
            if (!EnsureZipRead(archiveFile, error)) {
                return {{}, error};
            }
            for (int i = 0; i < zip_->Count(); ++i) {
                const ZipEntry& entry = zip_->Entry(i);
                collector.Add(entry.PathName, entry.FileName, entry.UnCompressedSize,
                              entry.DateTime, entry.ExternalAttributes);
            }
            break;
        }
        case ArchiveKind::Rar:
            EnsureRarListed(archiveFile);
            for (int i = 0; i < rar_->EntryCount(); ++i) {
                collector.Add(DecodeStoredName(rar_->EntryPath(i)),
                              DecodeStoredName(rar_->EntryName(i)), rar_->EntrySize(i),
                              rar_->EntryTime(i), RarAttributes(rar_->EntryAttr(i)));
            }
            break;
        case ArchiveKind::None:
            return {{}, "not an archive path: " + directory};
    }
    return collector.Take();
}

std::optional<std::string> ArchiveBrowser::ExtractMember(const std::string& memberPath,
                                                         bool force) {
    ArchiveKind kind = ArchiveKindOf(memberPath);
    if (kind == ArchiveKind::None) {
        return std::nullopt;
    }
    MemberParts parts = SplitMember(memberPath);
    std::string key = parts.inner + parts.name;
    if (parts.name.empty() || !IsSafeMemberName(key) || !folderError_.empty() ||
        !IsOwnFolder(tempFolder_)) {
        FailExtraction();  // never extract outside the temporary folder
        return std::nullopt;
    }
    std::string copy = tempFolder_ + "/" + key;
    if (!force) {
        const std::string* owner = register_.Find(key);
        std::error_code ignored;
        // symlink_status: a link standing at the copy's place is never taken for the copy.
        if (owner != nullptr && *owner == memberPath &&
            std::filesystem::is_regular_file(std::filesystem::symlink_status(copy, ignored))) {
            return copy;
        }
    }
    memberInWork_ = parts.name;
    std::optional<std::string> extracted =
        kind == ArchiveKind::Zip ? ExtractZipMember(memberPath, parts.inner, parts.name)
                                 : ExtractRarMember(memberPath, parts.inner, parts.name);
    memberInWork_.clear();
    if (extracted) {
        register_.Record(key, memberPath);
        ++extractions_;
    }
    return extracted;
}

std::optional<std::string> ArchiveBrowser::ExtractZipMember(const std::string& memberPath,
                                                            const std::string& inner,
                                                            const std::string& name) {
    std::string error;
    if (!EnsureZipRead(ArchivePart(memberPath), error)) {
        return std::nullopt;
    }
    for (int i = 0; i < zip_->Count(); ++i) {
        const ZipEntry& entry = zip_->Entry(i);
        if (entry.FileName != name || entry.PathName != inner) {
            continue;
        }
        zip_->ClearSelection();
        zip_->Select(i);
        int written = zip_->UnZipSelected();
        zip_->ClearSelection();
        if (written > 0) {
            return zip_->DestDir() + "/" + inner + name;
        }
        if (entry.encrypted) {
            ForgetPassword();  // a wrong password is asked for again on the next read
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ArchiveBrowser::ExtractRarMember(const std::string& memberPath,
                                                            const std::string& inner,
                                                            const std::string& name) {
    EnsureRarListed(ArchivePart(memberPath));
    for (int i = 0; i < rar_->EntryCount(); ++i) {
        if (DecodeStoredName(rar_->EntryName(i)) != name ||
            DecodeStoredName(rar_->EntryPath(i)) != inner) {
            continue;
        }
        std::string stored = rar_->Entry(i).FileName;
        rar_->FilesToProcess = {stored};
        int result = rar_->Extract();
        rar_->FilesToProcess.clear();
        if (result == kRarComplete || result == 100) {
            return MoveToDecodedName(rar_->TargetDirectory, stored, inner + name);
        }
        FailExtraction();
        return std::nullopt;
    }
    if (!rarListed_) {
        FailExtraction();  // the archive or the RAR library could not be read
    }
    return std::nullopt;
}

void ArchiveBrowser::FailExtraction() {
    ForgetPassword();
    Dialogs().Message("Information", kUncompressFailMessage, MsgIcon::Warning, MsgButtons::Ok);
}

std::string ArchiveBrowser::AnswerZipPassword(const std::string&) {
    if (password_.empty()) {
        password_ = AskArchivePassword("");
    }
    return password_;
}

std::string ArchiveBrowser::AnswerRarPassword(const std::string& storedName) {
    // Only the member being read is offered a password, compared with its whole stored name.
    if (memberInWork_.empty() || storedName != memberInWork_) {
        return {};
    }
    if (password_.empty()) {
        password_ = AskArchivePassword("");
    }
    return password_;
}

}  // namespace vellumar
