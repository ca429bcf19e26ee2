#include "reading/BookSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "browser/ArchivePath.h"
#include "options/FileTypes.h"
#include "textconv/EncodingDetection.h"

namespace vellumar {
namespace {

// The first bytes of a regular file; nothing for anything else (a folder, a pipe, which would
// wait for a writer, a file that cannot be read).
std::string FileHead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return {};
    }
    std::string head;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        head.resize(kTextSniffBytes);
        std::size_t done = 0;
        while (done < head.size()) {
            const ssize_t got = ::read(fd, head.data() + done, head.size() - done);
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        head.resize(done);
    }
    ::close(fd);
    return head;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool EndsWithArchiveExtension(std::string_view text) {
    const std::string upper = UpperAscii(text.substr(text.size() < 4 ? 0 : text.size() - 4));
    return upper == ".ZIP" || upper == ".RAR";
}

// Where a book's path parts its archive from the member: the "|" after an existing archive, or,
// when neither the archive nor a file of that name is there any more, the first "|" after a
// .zip or .rar name. A file on disk may have a "|" in its name, which parts nothing.
std::size_t MemberBar(std::string_view path) {
    const std::string whole(path);
    if (IsRegularFile(whole)) {
        return std::string_view::npos;
    }
    if (const std::size_t bar = ArchiveBar(path); bar != std::string_view::npos) {
        return bar;
    }
    for (std::size_t bar = path.find('|'); bar != std::string_view::npos;
         bar = path.find('|', bar + 1)) {
        if (EndsWithArchiveExtension(path.substr(0, bar))) {
            return bar;
        }
    }
    return std::string_view::npos;
}

}  // namespace

BookSource ClassifyBook(std::string_view path, std::string_view typeCode, bool clipboard) {
    if (clipboard) {
        return BookSource::Clipboard;
    }
    if (MemberBar(path) != std::string_view::npos) {
        return BookSource::ArchiveMember;
    }
    return typeCode == kTextTypeCode || typeCode.empty() ? BookSource::TextFile
                                                         : BookSource::ConvertedFile;
}

std::string ReadingTypeCode(const std::string& path, std::string_view tableCode) {
    if (!tableCode.empty()) {
        return std::string(tableCode);
    }
    // An archive member is judged by the copy it is extracted to.
    if (IsArchivePath(path) || !IsRegularFile(path)) {
        return {};
    }
    return LooksLikeText(FileHead(path)) ? std::string(kTextTypeCode) : std::string();
}

std::string NotTextMessage(std::string_view path) {
    return std::string(path) + " is not a text file.";
}

std::string ProposedSaveName(std::string_view path) {
    const std::size_t bar = MemberBar(path);
    const std::string_view disk = bar == std::string_view::npos ? path : path.substr(0, bar);
    const std::string_view name = bar == std::string_view::npos ? path : path.substr(bar + 1);
    const std::size_t folderEnd = disk.rfind('/');
    const std::string folder = folderEnd == std::string_view::npos
                                   ? std::string()
                                   : std::string(disk.substr(0, folderEnd + 1));
    const std::size_t slash = name.rfind('/');
    std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        base.erase(dot);
    }
    if (base.empty()) {
        base = "noname";
    }
    return folder + base + ".txt";
}

}  // namespace vellumar
