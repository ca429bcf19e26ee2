#include "browser/FileLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>

#include "browser/ArchiveBrowser.h"
#include "browser/Converters.h"
#include "platform/CodePage.h"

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
    loadedEncoding_.reset();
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

void FileLoader::LoadFileHead(const std::string& path, std::int64_t headBytes, bool force) {
    rest_ = nullptr;
    const bool plain = path.find('|') == std::string::npos &&
                       (!typeCodeOf_ || Upper(typeCodeOf_(NamePart(path))) == "TXT");
    if (!plain) {
        LoadFile(path, 0, force);
        return;
    }
    loadedLength_ = 0;
    loadedText_.clear();
    loadedEncoding_.reset();
    ReadPlainFile(path, headBytes, true);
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
    int textCodePage = 0;
    loadedLength_ = converters.ConvertFile(path, code, limit, loadedText_, &textCodePage);
    if (loadedLength_ < 0) {
        loadedText_.clear();
    }
    if (const CodePage* page = CodePage::ForNumber(textCodePage)) {
        loadedEncoding_ = PlainEncodingOf(*page);
    }
}

void FileLoader::ReadPlainFile(const std::string& path, std::int64_t limit, bool keepOpen) {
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
    loadedText_.resize(static_cast<std::size_t>(done));
    loadedLength_ = done;
    if (!keepOpen || done < size || size == info.st_size) {
        ::close(fd);
        return;
    }
    auto file = std::shared_ptr<int>(new int(fd), [](int* open) {
        ::close(*open);
        delete open;
    });
    rest_ = [file](char* into, std::size_t most) -> std::size_t {
        for (;;) {
            const ssize_t got = ::read(*file, into, most);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR && errno != EAGAIN) {
                return 0;
            }
        }
    };
}

}  // namespace vellumar
