// The RAR library the program loads at run time, offering the RAR programming interface on top
// of libarchive. Data of encrypted entries cannot be read (libarchive does not decrypt RAR): such
// an entry is skipped and reported, so later entries are still reached.

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "browser/ArchiveEntryName.h"
#include "browser/SafeExtract.h"
#include "browser/UnrarApi.h"

#define VMR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

struct RarHandle {
    archive* reader = nullptr;
    std::string arcName;
    archive_entry* entry = nullptr;  // the entry whose header was read last
    bool dataDone = true;
    PROCESSDATAPROC processData = nullptr;
    CHANGEVOLPROC changeVolume = nullptr;
    std::string password;
};

RarHandle* Handle(void* handle) {
    return static_cast<RarHandle*>(handle);
}

unsigned DosTime(std::time_t time) {
    std::tm parts{};
    if (localtime_r(&time, &parts) == nullptr || parts.tm_year < 80) {
        return (1u << 21) | (1u << 16);  // 1980-01-01, the first DOS date
    }
    return (static_cast<unsigned>(parts.tm_year - 80) << 25) |
           (static_cast<unsigned>(parts.tm_mon + 1) << 21) |
           (static_cast<unsigned>(parts.tm_mday) << 16) |
           (static_cast<unsigned>(parts.tm_hour) << 11) |
           (static_cast<unsigned>(parts.tm_min) << 5) | (static_cast<unsigned>(parts.tm_sec) / 2);
}

bool IsFolder(archive_entry* entry) {
    return archive_entry_filetype(entry) == AE_IFDIR;
}

bool IsEncrypted(archive_entry* entry) {
    return archive_entry_is_data_encrypted(entry) > 0 || archive_entry_is_encrypted(entry) > 0;
}

template <typename Header>
void FillCommon(RarHandle& rar, Header& header) {
    std::string name = vellumar::StoredEntryName(rar.entry);
    std::strncpy(header.ArcName, rar.arcName.c_str(), sizeof(header.ArcName) - 1);
    std::strncpy(header.FileName, name.c_str(), sizeof(header.FileName) - 1);
    header.Flags = (IsEncrypted(rar.entry) ? RHDF_ENCRYPTED : 0u) |
                   (IsFolder(rar.entry) ? RHDF_DIRECTORY : 0u);
    header.HostOS = 3;  // Unix
    header.FileTime = DosTime(archive_entry_mtime(rar.entry));
    header.UnpVer = 29;
    header.Method = 0x33;
    unsigned attributes = IsFolder(rar.entry) ? RAR_ATTR_DIRECTORY : 0x20u;
    if ((archive_entry_perm(rar.entry) & S_IWUSR) == 0) {
        attributes |= RAR_ATTR_READONLY;
    }
    header.FileAttr = attributes;
}

int NextHeader(RarHandle& rar) {
    int status = archive_read_next_header(rar.reader, &rar.entry);
    if (status == ARCHIVE_EOF) {
        rar.entry = nullptr;
        return ERAR_END_ARCHIVE;
    }
    if (status < ARCHIVE_WARN) {
        rar.entry = nullptr;
        return ERAR_BAD_DATA;
    }
    rar.dataDone = false;
    return ERAR_SUCCESS;
}

int SkipData(RarHandle& rar) {
    rar.dataDone = true;
    return archive_read_data_skip(rar.reader) < ARCHIVE_WARN ? ERAR_BAD_DATA : ERAR_SUCCESS;
}

// Reads the entry's data into `fd` (-1 only tests it), reporting each block to the host.
int CopyData(RarHandle& rar, int fd) {
    rar.dataDone = true;
    std::vector<char> block(kBlockSize);
    for (;;) {
        la_ssize_t count = archive_read_data(rar.reader, block.data(), block.size());
        if (count == 0) {
            return ERAR_SUCCESS;
        }
        if (count < 0) {
            return ERAR_BAD_DATA;
        }
        if (rar.processData != nullptr &&
            rar.processData(reinterpret_cast<unsigned char*>(block.data()),
                            static_cast<int>(count)) == -1) {
            return ERAR_UNKNOWN;  // the host cancelled
        }
        if (fd >= 0 && ::write(fd, block.data(), static_cast<std::size_t>(count)) != count) {
            return ERAR_EWRITE;
        }
    }
}

int ExtractEntry(RarHandle& rar, const char* destPath, const char* destName) {
    std::string name = vellumar::StoredEntryName(rar.entry);
    if (!vellumar::IsSafeMemberName(name)) {
        SkipData(rar);
        return ERAR_ECREATE;  // never write outside the destination folder
    }
    // Below the destination folder no symbolic link is followed; a destination name chosen by
    // the host is taken as given.
    const std::string folder = destPath != nullptr && *destPath != 0 ? destPath : ".";
    std::error_code error;
    if (IsFolder(rar.entry)) {
        SkipData(rar);
        if (destName != nullptr) {
            std::filesystem::create_directories(destName, error);
            return std::filesystem::is_directory(destName, error) ? ERAR_SUCCESS : ERAR_ECREATE;
        }
        return vellumar::MakeFoldersBelow(folder, name) ? ERAR_SUCCESS : ERAR_ECREATE;
    }
    if (archive_entry_filetype(rar.entry) != AE_IFREG) {
        SkipData(rar);
        return ERAR_ECREATE;  // links and devices are not recreated
    }
    int fd = -1;
    if (destName != nullptr) {
        std::filesystem::remove(destName, error);
        fd = ::open(destName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    } else {
        fd = vellumar::CreateFileBelow(folder, name);
    }
    if (fd < 0) {
        SkipData(rar);
        return ERAR_ECREATE;
    }
    int result = CopyData(rar, fd);
    if (::close(fd) != 0 && result == ERAR_SUCCESS) {
        result = ERAR_EWRITE;
    }
    if (result != ERAR_SUCCESS) {  // no partial copy is left behind
        if (destName != nullptr) {
            std::filesystem::remove(destName, error);
        } else {
            vellumar::RemoveFileBelow(folder, name);
        }
    }
    return result;
}

/// Moves to the next entry and fills `header` with it, keeping the caller's comment buffer;
/// `size` receives the unpacked size for the caller's own size fields.
template <typename Header>
int ReadNextHeader(void* handle, Header* header, std::uint64_t& size) {
    RarHandle* rar = Handle(handle);
    if (rar == nullptr || header == nullptr) {
        return ERAR_UNKNOWN;
    }
    int result = NextHeader(*rar);
    if (result != ERAR_SUCCESS) {
        return result;
    }
    char* comment = header->CmtBuf;
    unsigned commentSize = header->CmtBufSize;
    *header = Header{};
    header->CmtBuf = comment;
    header->CmtBufSize = commentSize;
    FillCommon(*rar, *header);
    size = static_cast<std::uint64_t>(std::max<la_int64_t>(archive_entry_size(rar->entry), 0));
    return ERAR_SUCCESS;
}

}  // namespace

VMR_EXPORT void* RAROpenArchive(RAROpenArchiveData* data) {
    if (data == nullptr) {
        return nullptr;
    }
    data->CmtSize = 0;
    data->CmtState = 0;
    if (data->ArcName == nullptr) {
        data->OpenResult = ERAR_EOPEN;
        return nullptr;
    }
    struct stat info {};
    if (::stat(data->ArcName, &info) != 0 || !S_ISREG(info.st_mode)) {
        data->OpenResult = ERAR_EOPEN;
        return nullptr;
    }
    auto* rar = new RarHandle;
    rar->arcName = data->ArcName;
    rar->reader = archive_read_new();
    archive_read_support_format_rar(rar->reader);
    archive_read_support_format_rar5(rar->reader);
    if (archive_read_open_filename(rar->reader, data->ArcName, kBlockSize) != ARCHIVE_OK) {
        archive_read_free(rar->reader);
        delete rar;
        data->OpenResult = ERAR_BAD_ARCHIVE;
        return nullptr;
    }
    data->OpenResult = ERAR_SUCCESS;
    return rar;
}

VMR_EXPORT int RARCloseArchive(void* handle) {
    RarHandle* rar = Handle(handle);
    if (rar == nullptr) {
        return ERAR_ECLOSE;
    }
    archive_read_free(rar->reader);
    delete rar;
    return ERAR_SUCCESS;
}

VMR_EXPORT int RARReadHeader(void* handle, RARHeaderData* header) {
    std::uint64_t size = 0;
    int result = ReadNextHeader(handle, header, size);
    if (result == ERAR_SUCCESS) {
        header->UnpSize = static_cast<unsigned>(std::min<std::uint64_t>(size, 0xFFFFFFFFu));
    }
    return result;
}

VMR_EXPORT int RARReadHeaderEx(void* handle, RARHeaderDataEx* header) {
    std::uint64_t size = 0;
    int result = ReadNextHeader(handle, header, size);
    if (result == ERAR_SUCCESS) {
        header->UnpSize = static_cast<unsigned>(size);
        header->UnpSizeHigh = static_cast<unsigned>(size >> 32);
    }
    return result;
}

VMR_EXPORT int RARProcessFile(void* handle, int operation, char* destPath, char* destName) {
    RarHandle* rar = Handle(handle);
    if (rar == nullptr || rar->entry == nullptr) {
        return ERAR_UNKNOWN;
    }
    if (rar->dataDone) {
        return ERAR_SUCCESS;
    }
    if (operation == RAR_SKIP) {
        return SkipData(*rar);
    }
    if (IsEncrypted(rar->entry) && !IsFolder(rar->entry)) {
        // Reading encrypted RAR data would end the whole archive; skip it and report the entry.
        SkipData(*rar);
        return ERAR_MISSING_PASSWORD;
    }
    if (operation == RAR_TEST) {
        return CopyData(*rar, -1);
    }
    if (operation == RAR_EXTRACT) {
        return ExtractEntry(*rar, destPath, destName);
    }
    SkipData(*rar);
    return ERAR_UNKNOWN;
}

VMR_EXPORT void RARSetChangeVolProc(void* handle, CHANGEVOLPROC proc) {
    if (RarHandle* rar = Handle(handle)) {
        rar->changeVolume = proc;  // single-volume archives only: never called
    }
}

VMR_EXPORT void RARSetProcessDataProc(void* handle, PROCESSDATAPROC proc) {
    if (RarHandle* rar = Handle(handle)) {
        rar->processData = proc;
    }
}

VMR_EXPORT void RARSetPassword(void* handle, char* password) {
    // Kept only: libarchive cannot decrypt RAR data, and handing it a passphrase makes it try,
    // which ends the archive at that entry instead of skipping it.
    RarHandle* rar = Handle(handle);
    if (rar != nullptr && password != nullptr) {
        rar->password = password;
    }
}
