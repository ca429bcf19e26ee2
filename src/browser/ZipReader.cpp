/*
 * Lists the members of a ZIP archive through libarchive and writes chosen members, or the head of
 * one, below destDir_. ReadZip reads every header once into entries_ sorted by folder path,
 * remembering each member's position in the archive. ExtractTo and ReadHead pass their bytes to a
 * DataSink that may stop the read with an Outcome, and go through ReadWithPassword, which retries
 * an encrypted member with passwords from OnBadPassword and keeps the one that worked in password_
 * for later members. Each attempt in TryRead reopens the archive and walks the headers up to the
 * member's position.
 */
#include "browser/ZipReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "browser/ArchiveEntryName.h"
#include "browser/SafeExtract.h"
#include "browser/ValidUtf8.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// Used both as libarchive's read block and as the size of the data buffer in TryRead.
constexpr std::size_t kBlockSize = 64 * 1024;
constexpr std::int64_t kNoLimit = INT64_MAX;

// Loops because write may take fewer bytes than given; EINTR is retried, and a write of zero bytes
// sets ENOSPC so callers report NoSpace.
bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            if (done == 0) {
                errno = ENOSPC;
            }
            return false;
        }
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

// Folder and file names as the list shows them: empty components ("sub//x.txt") dropped, so
// that such a member lies in a folder the user can enter. An absolute name keeps its leading
// "/" and stays refused.
std::string WithoutEmptyComponents(const std::string& name) {
    // Example: "sub//x.txt" gives "sub/x.txt", "a//" gives "a/", and "//a" gives "/a".
    std::string clean = name.starts_with('/') ? "/" : "";
    std::size_t pos = 0;
    while (pos < name.size()) {
        std::size_t end = name.find('/', pos);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (end > pos) {
            clean.append(name, pos, end - pos);
            if (end < name.size()) {
                clean += '/';
            }
        }
        pos = end + 1;
    }
    return clean;
}

// Only the seekable ZIP reader is enabled; on failure a null reader is returned and `error`
// carries libarchive's text.
ArchivePtr OpenZip(const std::string& name, const std::string& password, std::string& error) {
    ArchivePtr reader(archive_read_new(), &archive_read_free);
    archive_read_support_format_zip_seekable(reader.get());
    if (!password.empty()) {
        archive_read_add_passphrase(reader.get(), password.c_str());
    }
    if (archive_read_open_filename(reader.get(), name.c_str(), kBlockSize) != ARCHIVE_OK) {
        const char* why = archive_error_string(reader.get());
        error = why != nullptr ? why : "cannot open the archive";
        return ArchivePtr(nullptr, &archive_read_free);
    }
    return reader;
}

std::uint32_t AttributesOf(archive_entry* entry, const std::string& fileName, bool folder) {
    // 0x10 and 0x01 are the folder and read-only bits UnrarApi.h names; read-only means the owner
    // write permission is missing.
    std::uint32_t attributes = folder ? 0x10 : 0;
    if ((archive_entry_perm(entry) & S_IWUSR) == 0) {
        attributes |= 0x01;
    }
    // Folders reach here with an empty fileName, so they never get 0x02.
    if (!fileName.empty() && fileName.front() == '.') {
        attributes |= 0x02;
    }
    return attributes;
}

}  // namespace

std::string DecodeStoredName(const std::string& raw) {
    // Valid UTF-8 passes unchanged; anything else is converted from the running code page.
    if (IsValidUtf8(raw)) {
        return raw;
    }
    return CodePage::Running().ToUtf8(raw);
}

void ZipReader::SetZipName(std::string name) {
    zipName_ = std::move(name);
    // The old list is cleared, so ReadZip must run before entries of the new archive can be used.
    entries_.clear();
}

std::string ZipReader::ReadZip() {
    entries_.clear();
    std::string error;
    // The listing opens with no password.
    ArchivePtr reader = OpenZip(zipName_, {}, error);
    if (!reader) {
        return error;
    }
    std::vector<ZipEntry> found;
    archive_entry* entry = nullptr;
    // index counts every header, skipped ones included, so archiveIndex matches the count TryRead
    // walks.
    for (int index = 0;; ++index) {
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) {
            break;
        }
        // Warnings are tolerated; anything worse returns the error with entries_ left empty and
        // the collected entries dropped.
        if (status < ARCHIVE_WARN) {
            const char* why = archive_error_string(reader.get());
            return why != nullptr ? why : "the archive is damaged";
        }
        ZipEntry item;
        item.archiveIndex = index;
        item.rawName = StoredEntryName(entry);
        if (item.rawName.empty()) {
            continue;  // a name flagged UTF-8 that is not: libarchive hands over nothing to show
        }
        std::string name = WithoutEmptyComponents(DecodeStoredName(item.rawName));
        if (name.empty()) {
            continue;  // only slashes: nothing to show
        }
        bool folder =
            archive_entry_filetype(entry) == AE_IFDIR || (!name.empty() && name.back() == '/');
        if (folder) {
            if (!name.empty() && name.back() != '/') {
                name += '/';
            }
            item.PathName = name;
        } else {
            // Example: "docs/a.txt" gives PathName "docs/" and FileName "a.txt"; a folder keeps an
            // empty FileName, which UnZipSelected, ExtractTo and ReadHead refuse.
            std::size_t slash = name.rfind('/');
            item.PathName = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
            item.FileName = name.substr(item.PathName.size());
        }
        // Unset time or size is stored as 0, so a size check against the header then passes and
        // only the byte count limits.
        item.DateTime = archive_entry_mtime_is_set(entry) ? archive_entry_mtime(entry) : 0;
        item.UnCompressedSize = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        item.ExternalAttributes = AttributesOf(entry, item.FileName, folder);
        item.encrypted = archive_entry_is_encrypted(entry) != 0;
        found.push_back(std::move(item));
    }
    // A stable sort keeps archive order within a folder; positions in entries_ then differ from
    // archive positions, hence archiveIndex.
    std::stable_sort(found.begin(), found.end(),
                     [](const ZipEntry& a, const ZipEntry& b) { return a.PathName < b.PathName; });
    entries_ = std::move(found);
    return {};
}

void ZipReader::Select(int index, bool selected) {
    // at throws std::out_of_range for an index outside the list.
    entries_.at(static_cast<std::size_t>(index)).selected = selected;
}

void ZipReader::ClearSelection() {
    for (auto& entry : entries_) {
        entry.selected = false;
    }
}

int ZipReader::UnZipSelected() {
    int written = 0;
    for (int i = 0; i < Count(); ++i) {
        const ZipEntry& entry = entries_[static_cast<std::size_t>(i)];
        // Each selected file goes to its own archive path below destDir_ with no size limit;
        // failed ones are not counted.
        if (entry.selected && !entry.FileName.empty() &&
            ExtractTo(i, entry.PathName + entry.FileName, kNoLimit) == Outcome::Done) {
            ++written;
        }
    }
    return written;
}

ZipReader::Outcome ZipReader::ExtractTo(int index, const std::string& relative, std::int64_t most) {
    const ZipEntry& entry = Entry(index);
    // Both the member's archive path and the target name must pass IsSafeMemberName.
    if (entry.FileName.empty() || !IsSafeMemberName(entry.PathName + entry.FileName) ||
        !IsSafeMemberName(relative)) {
        return Outcome::Failed;
    }
    if (entry.UnCompressedSize > most) {
        return Outcome::TooLarge;  // the header says so: nothing is unpacked
    }
    // Overwrite always, read-only copies included; links in the folder are never followed.
    int fd = CreateFileBelow(destDir_, relative);
    if (fd < 0) {
        return errno == ENOSPC ? Outcome::NoSpace : Outcome::Failed;
    }
    std::int64_t written = 0;
    const auto restart = [&] {
        written = 0;
        if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
            written = most + 1;  // cannot start afresh: the next block fails
        }
    };
    // Bytes are counted as they come: a header that understates the size is not believed.
    const DataSink sink = [&](const char* data, std::size_t size) -> std::optional<Outcome> {
        // Bytes are counted before writing: with most 100 and two 64 KiB blocks, the first block
        // already exceeds the limit and is never written.
        written += static_cast<std::int64_t>(size);
        if (written > most) {
            return Outcome::TooLarge;
        }
        if (!WriteAll(fd, data, size)) {
            return errno == ENOSPC ? Outcome::NoSpace : Outcome::Failed;
        }
        return std::nullopt;
    };
    Outcome outcome = ReadWithPassword(entry, restart, sink);
    // A failed close only turns a success into NoSpace or Failed; an earlier outcome is kept.
    if (::close(fd) != 0 && outcome == Outcome::Done) {
        outcome = errno == ENOSPC ? Outcome::NoSpace : Outcome::Failed;
    }
    if (outcome != Outcome::Done) {
        RemoveFileBelow(destDir_, relative);  // never leave a partial copy behind
    }
    return outcome;
}

ZipReader::Outcome ZipReader::ReadHead(int index, std::size_t most, std::string& head) {
    const ZipEntry& entry = Entry(index);
    head.clear();
    if (entry.FileName.empty()) {
        return Outcome::Failed;
    }
    const DataSink sink = [&](const char* data, std::size_t size) -> std::optional<Outcome> {
        // At most the missing bytes are appended: with most 10 and a 64 KiB block, 10 bytes are
        // taken and Done stops the read early.
        head.append(data, std::min(size, most - head.size()));
        return head.size() >= most ? std::optional<Outcome>(Outcome::Done) : std::nullopt;
    };
    // The restart empties head so that a retry with another password starts from the first byte.
    return ReadWithPassword(
        entry, [&] { head.clear(); }, sink);
}

ZipReader::Outcome ZipReader::ReadWithPassword(const ZipEntry& entry,
                                               const std::function<void()>& restart,
                                               const DataSink& sink) {
    // Each member starts from the last password that worked.
    std::string password = password_;
    for (;;) {
        Outcome stoppedWith = Outcome::Done;
        const ReadResult result = TryRead(entry, password, sink, stoppedWith);
        // A sink stopping with Done, as ReadHead does when full, counts as success and keeps the
        // password.
        if (result == ReadResult::Done ||
            (result == ReadResult::Stopped && stoppedWith == Outcome::Done)) {
            password_ = password;
            return Outcome::Done;
        }
        if (result == ReadResult::Stopped) {
            return stoppedWith;
        }
        // Without a handler a wrong password skips the entry; every other failure is Failed.
        if (result != ReadResult::BadPassword || !OnBadPassword) {
            return result == ReadResult::BadPassword ? Outcome::Skipped : Outcome::Failed;
        }
        std::string answer = password;
        OnBadPassword(entry, answer);
        // The handler gets the last password tried; leaving it unchanged ends the loop.
        if (answer == password) {
            return Outcome::Skipped;  // nothing new to try: the entry is skipped
        }
        password = answer;
        // Output of the failed attempt is discarded before the next try refills the sink from the
        // start.
        restart();
    }
}

ZipReader::ReadResult ZipReader::TryRead(const ZipEntry& entry, const std::string& password,
                                         const DataSink& sink, Outcome& stoppedWith) {
    std::string error;
    ArchivePtr reader = OpenZip(zipName_, password, error);
    if (!reader) {
        return ReadResult::Failed;
    }
    archive_entry* header = nullptr;
    for (int index = 0;; ++index) {
        int status = archive_read_next_header(reader.get(), &header);
        // A member missing at its recorded position, as when the archive has fewer entries than
        // listed, gives Failed.
        if (status == ARCHIVE_EOF || status < ARCHIVE_WARN) {
            return ReadResult::Failed;
        }
        if (index == entry.archiveIndex) {
            break;
        }
    }
    std::vector<char> block(kBlockSize);
    for (;;) {
        la_ssize_t count = archive_read_data(reader.get(), block.data(), block.size());
        // A count of 0 is the end of the member's data.
        if (count == 0) {
            return ReadResult::Done;
        }
        if (count < 0) {
            // Any read error on an encrypted member is taken as a wrong password, so a damaged
            // encrypted member also leads to OnBadPassword.
            return entry.encrypted ? ReadResult::BadPassword : ReadResult::Failed;
        }
        if (std::optional<Outcome> stop = sink(block.data(), static_cast<std::size_t>(count))) {
            stoppedWith = *stop;
            return ReadResult::Stopped;
        }
    }
}

}  // namespace vellumar
