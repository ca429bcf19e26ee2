#include "browser/FileLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "browser/ArchiveBrowser.h"
#include "browser/Converters.h"

namespace vellumar {
namespace {

constexpr std::int64_t kCannotOpen = -2;
constexpr std::int64_t kUnknownType = -3;

std::string NamePart(const std::string& path) {
    std::size_t cut = path.find_last_of("/|");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

FileLoader::FileLoader(ArchiveBrowser& archives, TypeCodeLookup typeCodeOf, Converters* converters)
    : archives_(archives), typeCodeOf_(std::move(typeCodeOf)), converters_(converters) {}

void FileLoader::LoadFile(const std::string& path, std::int64_t limit, bool force) {
    loadedLength_ = 0;
    loadedText_.clear();
    if (path.find('|') == std::string::npos) {
        LoadDiskFile(path, limit);
        return;
    }
    std::optional<std::string> copy = archives_.ExtractMember(path, force);
    if (copy) {
        LoadDiskFile(*copy, limit);
    } else {
        loadedLength_ = kCannotOpen;
    }
}

void FileLoader::LoadDiskFile(const std::string& path, std::int64_t limit) {
    std::string code = typeCodeOf_ ? Upper(typeCodeOf_(NamePart(path))) : std::string("TXT");
    if (code == "TXT") {
        ReadPlainFile(path, limit);
        return;
    }
    if (code.empty()) {
        loadedLength_ = kUnknownType;
        return;
    }
    Converters& converters = converters_ != nullptr ? *converters_ : Converters::Instance();
    loadedLength_ = converters.ConvertFile(path, code, limit, loadedText_);
    if (loadedLength_ < 0) {
        loadedText_.clear();
    }
}

void FileLoader::ReadPlainFile(const std::string& path, std::int64_t limit) {
    // Non-blocking, so that opening a named pipe does not wait for a writer; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        archives_.ForgetPassword();
        loadedLength_ = kCannotOpen;
        return;
    }
    std::int64_t size = info.st_size;
    if (limit > 0 && limit < size) {
        size = limit;
    }
    loadedText_.resize(static_cast<std::size_t>(size));
    std::int64_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, loadedText_.data() + done, static_cast<std::size_t>(size - done));
        if (got <= 0) {
            break;
        }
        done += got;
    }
    ::close(fd);
    loadedText_.resize(static_cast<std::size_t>(done));
    loadedLength_ = done;
}

}  // namespace vellumar
