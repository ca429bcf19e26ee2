#include "browser/ZipReader.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "browser/ArchiveEntryName.h"
#include "browser/SafeExtract.h"
#include "browser/ValidUtf8.h"
#include "platform/CodePage.h"

namespace vellumar {
namespace {

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

constexpr std::size_t kBlockSize = 64 * 1024;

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
    std::uint32_t attributes = folder ? 0x10 : 0;
    if ((archive_entry_perm(entry) & S_IWUSR) == 0) {
        attributes |= 0x01;
    }
    if (!fileName.empty() && fileName.front() == '.') {
        attributes |= 0x02;
    }
    return attributes;
}

}  // namespace

std::string DecodeStoredName(const std::string& raw) {
    if (IsValidUtf8(raw)) {
        return raw;
    }
    return CodePage::Running().ToUtf8(raw);
}

void ZipReader::SetZipName(std::string name) {
    zipName_ = std::move(name);
    entries_.clear();
}

std::string ZipReader::ReadZip() {
    entries_.clear();
    std::string error;
    ArchivePtr reader = OpenZip(zipName_, {}, error);
    if (!reader) {
        return error;
    }
    std::vector<ZipEntry> found;
    archive_entry* entry = nullptr;
    for (int index = 0;; ++index) {
        int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) {
            break;
        }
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
        std::string name = DecodeStoredName(item.rawName);
        bool folder =
            archive_entry_filetype(entry) == AE_IFDIR || (!name.empty() && name.back() == '/');
        if (folder) {
            if (!name.empty() && name.back() != '/') {
                name += '/';
            }
            item.PathName = name;
        } else {
            std::size_t slash = name.rfind('/');
            item.PathName = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
            item.FileName = name.substr(item.PathName.size());
        }
        item.DateTime = archive_entry_mtime_is_set(entry) ? archive_entry_mtime(entry) : 0;
        item.UnCompressedSize = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        item.ExternalAttributes = AttributesOf(entry, item.FileName, folder);
        item.encrypted = archive_entry_is_encrypted(entry) != 0;
        found.push_back(std::move(item));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const ZipEntry& a, const ZipEntry& b) { return a.PathName < b.PathName; });
    entries_ = std::move(found);
    return {};
}

void ZipReader::Select(int index, bool selected) {
    entries_.at(static_cast<std::size_t>(index)).selected = selected;
}

void ZipReader::ClearSelection() {
    for (auto& entry : entries_) {
        entry.selected = false;
    }
}

int ZipReader::UnZipSelected() {
    int written = 0;
    for (const auto& entry : entries_) {
        if (entry.selected && !entry.FileName.empty() && ExtractOne(entry)) {
            ++written;
        }
    }
    return written;
}

bool ZipReader::ExtractOne(const ZipEntry& entry) {
    if (!IsSafeMemberName(entry.PathName + entry.FileName)) {
        return false;
    }
    std::string password = password_;
    for (;;) {
        ExtractResult result = TryExtract(entry, password);
        if (result == ExtractResult::Written) {
            password_ = password;
            return true;
        }
        if (result != ExtractResult::BadPassword || !OnBadPassword) {
            return false;
        }
        std::string answer = password;
        OnBadPassword(entry, answer);
        if (answer == password) {
            return false;  // nothing new to try: the entry is skipped
        }
        password = answer;
    }
}

ZipReader::ExtractResult ZipReader::TryExtract(const ZipEntry& entry, const std::string& password) {
    std::string error;
    ArchivePtr reader = OpenZip(zipName_, password, error);
    if (!reader) {
        return ExtractResult::Failed;
    }
    archive_entry* header = nullptr;
    for (int index = 0;; ++index) {
        int status = archive_read_next_header(reader.get(), &header);
        if (status == ARCHIVE_EOF || status < ARCHIVE_WARN) {
            return ExtractResult::Failed;
        }
        if (index == entry.archiveIndex) {
            break;
        }
    }
    // Overwrite always, read-only copies included; links in the folder are never followed.
    const std::string relative = entry.PathName + entry.FileName;
    int fd = CreateFileBelow(destDir_, relative);
    if (fd < 0) {
        return ExtractResult::Failed;
    }
    ExtractResult result = ExtractResult::Written;
    std::vector<char> block(kBlockSize);
    for (;;) {
        la_ssize_t count = archive_read_data(reader.get(), block.data(), block.size());
        if (count == 0) {
            break;
        }
        if (count < 0) {
            result = entry.encrypted ? ExtractResult::BadPassword : ExtractResult::Failed;
            break;
        }
        if (::write(fd, block.data(), static_cast<std::size_t>(count)) != count) {
            result = ExtractResult::Failed;
            break;
        }
    }
    if (::close(fd) != 0) {
        result = ExtractResult::Failed;
    }
    if (result != ExtractResult::Written) {
        RemoveFileBelow(destDir_, relative);  // never leave a partial copy behind
    }
    return result;
}

}  // namespace vellumar
