#include "browser/ArchiveBrowser.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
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
#include "browser/UnrarApi.h"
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
    std::size_t bar = ArchiveBar(memberPath);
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

    /// `address` is the name the member is reached by, `name` the one it is shown with; they
    /// differ only for a later member of the same name.
    void Add(const std::string& folder, const std::string& name, std::int64_t size,
             std::time_t modified, std::uint32_t attributes, const std::string& address = {}) {
        const std::string& pathName = address.empty() ? name : address;
        if (!IsSafeMemberName(folder + pathName)) {
            return;  // never extracted, so not offered: "..", ".", absolute names
        }
        if (folder == inner_) {
            if (!name.empty() && ArchiveMaskAccepts(name, mask_)) {
                items_.push_back({name, archiveFile_ + "|" + inner_ + pathName, false, size,
                                  modified, attributes & ~kArchiveFolder});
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

// The name after the last "/" of an address.
std::string AddressName(const std::string& address) {
    return address.substr(address.rfind('/') + 1);
}

// A name for the `ordinal`-th member of the same name: "x~2.txt", the extension kept so that
// the member is still read as its type.
std::string OrdinalName(const std::string& name, int ordinal) {
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    return stem + "~" + std::to_string(ordinal) + extension;
}

std::int64_t WholeMegabytes(std::int64_t bytes) {
    constexpr std::int64_t kMegabyte = 1 << 20;
    return (bytes + kMegabyte - 1) / kMegabyte;
}

// The free bytes of the file system holding `folder`, as this user may use them.
std::int64_t FreeBytesIn(const std::string& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

bool SameKeyIgnoringCase(const std::string& a, const std::string& b) {
    return Upper(a) == Upper(b);
}

std::uint32_t RarAttributes(unsigned fileAttr) {
    return fileAttr &
           (kArchiveReadOnly | kArchiveHidden | kArchiveSystem | kArchiveFolder | kArchiveArchive);
}

}  // namespace

// What the RAR data callback does with the data of the member being unpacked: count it against
// the most that may be unpacked, or collect its first bytes and stop.
struct ArchiveBrowser::Unpacking {
    enum class Mode { Count, Head };
    Mode mode = Mode::Count;
    std::int64_t most = INT64_MAX;
    std::int64_t seen = 0;
    std::string head;
    bool stopped = false;  // the data was ended on purpose, not by a failure
};

ArchiveKind ArchiveKindOf(std::string_view path) {
    std::size_t bar = ArchiveBar(path);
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
      unpacking_(std::make_unique<Unpacking>()),
      zip_(std::make_unique<ZipReader>()),
      rar_(std::make_unique<TdRar>()) {
    while (tempFolder_.size() > 1 && tempFolder_.back() == '/') {
        tempFolder_.pop_back();
    }
    folderError_ = PrepareFolder(tempFolder_);
    if (folderError_.empty()) {
        register_.Load(tempFolder_ + "/" + kRegisterFile);
        ForgetStaleCopies();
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
    rar_->OnProcessData = [this](TdRar&, unsigned char* data, int size, std::int64_t) {
        Unpacking& unpacking = *unpacking_;
        unpacking.seen += size;
        if (unpacking.mode == Unpacking::Mode::Head) {
            const std::size_t wanted =
                static_cast<std::size_t>(unpacking.most) - unpacking.head.size();
            unpacking.head.append(reinterpret_cast<const char*>(data),
                                  std::min(wanted, static_cast<std::size_t>(size)));
            unpacking.stopped = unpacking.head.size() >= static_cast<std::size_t>(unpacking.most);
        } else {
            // Counted as it comes: the size in the header is not believed.
            unpacking.stopped = unpacking.seen > unpacking.most;
        }
        return unpacking.stopped ? -1 : 1;
    };
}

void ArchiveBrowser::ForgetStaleCopies() {
    // A line of the older register form does not tell which archive its copy came from.
    for (const std::string& key : register_.TakeStaleKeys()) {
        if (IsSafeMemberName(key) && register_.FindLine(key) == nullptr) {
            RemoveFileBelow(tempFolder_, key);
        }
    }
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
    AddressZipEntries();
    return zipError_;
}

void ArchiveBrowser::AddressZipEntries() {
    zipAddresses_.clear();
    std::set<std::string> names;
    for (int i = 0; i < zip_->Count(); ++i) {
        names.insert(zip_->Entry(i).PathName + zip_->Entry(i).FileName);
    }
    std::set<std::string> given;
    for (int i = 0; i < zip_->Count(); ++i) {
        const ZipEntry& entry = zip_->Entry(i);
        std::string address = entry.PathName + entry.FileName;
        if (!entry.FileName.empty() && given.count(address) != 0) {
            // A later member of the same name: a name of its own, taken by no other member.
            int ordinal = 2;
            do {
                address = entry.PathName + OrdinalName(entry.FileName, ordinal++);
            } while (given.count(address) != 0 || names.count(address) != 0);
        }
        given.insert(address);
        zipAddresses_.push_back(address);
    }
}

int ArchiveBrowser::FindZipEntry(const std::string& address) const {
    for (int i = 0; i < zip_->Count() && i < static_cast<int>(zipAddresses_.size()); ++i) {
        if (!zip_->Entry(i).FileName.empty() &&
            zipAddresses_[static_cast<std::size_t>(i)] == address) {
            return i;
        }
    }
    return -1;
}

int ArchiveBrowser::FindRarEntry(const std::string& inner, const std::string& name) const {
    for (int i = 0; i < rar_->EntryCount(); ++i) {
        if (DecodeStoredName(rar_->EntryName(i)) == name &&
            DecodeStoredName(rar_->EntryPath(i)) == inner) {
            return i;
        }
    }
    return -1;
}

std::string ArchiveBrowser::IdentityOf(ArchiveKind kind, const std::string& archiveFile,
                                       const std::string& key) const {
    std::string identity = FileStamp(archiveFile);
    if (kind == ArchiveKind::Zip && !identity.empty()) {
        // The position too: two members of one name are two copies.
        const int index = FindZipEntry(key);
        if (index >= 0) {
            identity += "@" + std::to_string(zip_->Entry(index).archiveIndex);
        }
    }
    return identity;
}

std::int64_t ArchiveBrowser::UnpackableBytes() const {
    const std::int64_t free =
        limits_.freeSpace ? limits_.freeSpace(tempFolder_) : FreeBytesIn(tempFolder_);
    return std::max<std::int64_t>(0, std::min(limits_.largestMember, free));
}

void ArchiveBrowser::RefuseTooLarge(const std::string& name, std::int64_t most) const {
    const std::string why = most < limits_.largestMember
                                ? "it needs more than the " + std::to_string(WholeMegabytes(most)) +
                                      " MB free in " + tempFolder_ + "."
                                : "it is larger than " + std::to_string(WholeMegabytes(most)) +
                                      " MB, the most unpacked for reading.";
    Dialogs().Message("Information", "Cannot unpack " + name + ": " + why, MsgIcon::Warning,
                      MsgButtons::Ok);
}

void ArchiveBrowser::ReportNoSpace(const std::string& name) const {
    Dialogs().Message("Information",
                      "Cannot unpack " + name + ": " + tempFolder_ + " has no room left for it.",
                      MsgIcon::Warning, MsgButtons::Ok);
}

void ArchiveBrowser::TrimCopies(const std::string& keep) {
    struct Copy {
        std::string key;
        std::int64_t size;
        std::int64_t age;  // modification time in nanoseconds
    };
    std::vector<Copy> copies;
    std::int64_t total = 0;
    for (const TempRegister::Line& line : register_.Lines()) {
        struct stat info {};
        const std::string copy = tempFolder_ + "/" + line.key;
        if (IsSafeMemberName(line.key) && ::lstat(copy.c_str(), &info) == 0 &&
            S_ISREG(info.st_mode)) {
            copies.push_back({line.key, info.st_size,
                              info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec});
            total += info.st_size;
        }
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const Copy& a, const Copy& b) { return a.age < b.age; });
    for (const Copy& copy : copies) {
        if (total <= limits_.keptCopies) {
            break;
        }
        if (SameKeyIgnoringCase(copy.key, keep)) {
            continue;  // the copy just made is the one being read
        }
        RemoveFileBelow(tempFolder_, copy.key);
        register_.Remove(copy.key);
        total -= copy.size;
    }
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
    AddressZipEntries();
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
    std::string inner = InsideArchive(directory);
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
                const std::string& address = zipAddresses_.at(static_cast<std::size_t>(i));
                collector.Add(entry.PathName, entry.FileName, entry.UnCompressedSize,
                              entry.DateTime, entry.ExternalAttributes,
                              entry.FileName.empty() ? std::string() : AddressName(address));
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
    const std::string archiveFile = ArchivePart(memberPath);
    if (kind == ArchiveKind::Zip) {
        std::string error;
        EnsureZipRead(archiveFile, error);
    }
    // What the archive is now: a copy made from an earlier state of it is not this member's.
    const std::string identity = IdentityOf(kind, archiveFile, key);
    std::string copy = tempFolder_ + "/" + key;
    if (!force && !identity.empty()) {
        const TempRegister::Line* owner = register_.FindLine(key);
        std::error_code ignored;
        // symlink_status: a link standing at the copy's place is never taken for the copy.
        if (owner != nullptr && owner->value == memberPath && owner->identity == identity &&
            std::filesystem::is_regular_file(std::filesystem::symlink_status(copy, ignored))) {
            return copy;
        }
    }
    memberInWork_ = parts.name;
    secretCopy_.clear();
    std::optional<std::string> extracted =
        kind == ArchiveKind::Zip ? ExtractZipMember(memberPath, parts.inner, parts.name)
                                 : ExtractRarMember(memberPath, parts.inner, parts.name);
    memberInWork_.clear();
    if (extracted) {
        if (secretCopy_.empty()) {
            register_.Record(key, memberPath, identity);
        } else {
            register_.Remove(key);  // a decrypted copy is never reused, nor left behind
        }
        ++extractions_;
        TrimCopies(key);
    }
    return extracted;
}

void ArchiveBrowser::DiscardSecretCopy() {
    if (!secretCopy_.empty()) {
        RemoveFileBelow(tempFolder_, std::exchange(secretCopy_, std::string()));
    }
}

std::optional<std::string> ArchiveBrowser::ReadMemberHead(const std::string& memberPath,
                                                          std::size_t most) {
    const ArchiveKind kind = ArchiveKindOf(memberPath);
    const MemberParts parts = SplitMember(memberPath);
    if (kind == ArchiveKind::None || parts.name.empty()) {
        return std::nullopt;
    }
    if (kind == ArchiveKind::Rar) {
        memberInWork_ = parts.name;
        std::optional<std::string> head = ReadRarHead(memberPath, most);
        memberInWork_.clear();
        return head;
    }
    std::string error;
    if (!EnsureZipRead(ArchivePart(memberPath), error)) {
        return std::nullopt;
    }
    const int index = FindZipEntry(parts.inner + parts.name);
    if (index < 0) {
        return std::nullopt;
    }
    std::string head;
    switch (zip_->ReadHead(index, most, head)) {
        case ZipReader::Outcome::Done:
            return head;
        case ZipReader::Outcome::Skipped:
            ForgetPassword();  // a wrong password is asked for again on the next read
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::optional<std::string> ArchiveBrowser::ReadRarHead(const std::string& memberPath,
                                                       std::size_t most) {
    EnsureRarListed(ArchivePart(memberPath));
    const MemberParts parts = SplitMember(memberPath);
    const int index = FindRarEntry(parts.inner, parts.name);
    if (index < 0) {
        if (!rarListed_) {
            FailExtraction();  // the archive or the RAR library could not be read
        }
        return std::nullopt;
    }
    const std::string stored = rar_->Entry(index).FileName;
    *unpacking_ = Unpacking{Unpacking::Mode::Head, static_cast<std::int64_t>(most), 0, {}, false};
    rar_->FilesToProcess = {stored};
    const int result = rar_->Extract();
    rar_->FilesToProcess.clear();
    Unpacking done = std::exchange(*unpacking_, Unpacking{});
    if (done.stopped) {
        return std::move(done.head);  // the library removed the file it had begun
    }
    if (result == kRarComplete || result == 100) {
        // A member no longer than the head was unpacked whole; the preview needs no copy.
        RemoveFileBelow(rar_->TargetDirectory, stored);
        return std::move(done.head);
    }
    FailExtraction();
    return std::nullopt;
}

std::optional<std::string> ArchiveBrowser::ExtractZipMember(const std::string& memberPath,
                                                            const std::string& inner,
                                                            const std::string& name) {
    std::string error;
    if (!EnsureZipRead(ArchivePart(memberPath), error)) {
        return std::nullopt;
    }
    const int index = FindZipEntry(inner + name);
    if (index < 0) {
        return std::nullopt;
    }
    const bool encrypted = zip_->Entry(index).encrypted;
    const std::int64_t most = UnpackableBytes();
    switch (zip_->ExtractTo(index, inner + name, most)) {
        case ZipReader::Outcome::Done:
            if (encrypted) {
                secretCopy_ = inner + name;
            }
            return zip_->DestDir() + "/" + inner + name;
        case ZipReader::Outcome::TooLarge:
            RefuseTooLarge(name, most);
            return std::nullopt;
        case ZipReader::Outcome::NoSpace:
            ReportNoSpace(name);
            return std::nullopt;
        case ZipReader::Outcome::Skipped:
        case ZipReader::Outcome::Failed:
            if (encrypted) {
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
    const int index = FindRarEntry(inner, name);
    if (index < 0) {
        if (!rarListed_) {
            FailExtraction();  // the archive or the RAR library could not be read
        }
        return std::nullopt;
    }
    const std::int64_t most = UnpackableBytes();
    if (rar_->EntrySize(index) > most) {
        RefuseTooLarge(name, most);
        return std::nullopt;
    }
    const std::string stored = rar_->Entry(index).FileName;
    const bool encrypted = (rar_->Entry(index).Flags & RHDF_ENCRYPTED) != 0;
    *unpacking_ = Unpacking{Unpacking::Mode::Count, most, 0, {}, false};
    rar_->FilesToProcess = {stored};
    const int result = rar_->Extract();
    rar_->FilesToProcess.clear();
    const bool stopped = std::exchange(*unpacking_, Unpacking{}).stopped;
    if (stopped) {
        RefuseTooLarge(name, most);  // the library removed what it had written
        return std::nullopt;
    }
    if (result == kRarComplete || result == 100) {
        if (encrypted) {
            secretCopy_ = inner + name;
        }
        return MoveToDecodedName(rar_->TargetDirectory, stored, inner + name);
    }
    if (result == ERAR_EWRITE) {
        ReportNoSpace(name);
        return std::nullopt;
    }
    FailExtraction();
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
