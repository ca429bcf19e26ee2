/*
 * Loads one file's bytes into loadedText_ and reports the outcome through loadedLength_, which
 * holds either the byte count or a negative failure code. LoadFile and LoadFileHead reset that
 * state and turn a failing allocation into the out-of-memory result. LoadAny sends archive paths
 * to LoadMember and disk paths to LoadDiskFile, which picks between ReadPlainFile and a converter
 * by type code. A member is either read head-only straight from the archive or extracted to a disk
 * copy that takes the disk path and is discarded afterwards. ReadPlainFile can leave rest_ holding
 * the open file, so that TakeRest reads on where a head read stopped.
 */
#include "browser/FileLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <new>

#include "browser/ArchiveBrowser.h"
#include "browser/ArchivePath.h"
#include "browser/Converters.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/FreeMemory.h"

namespace vellumar {
namespace {

// LoadedLength() for a file or member that cannot be opened, and for anything on disk that is not
// a regular file.
constexpr std::int64_t kCannotOpen = -2;

// What a book's text takes in memory besides its bytes: the end of each line, and room for a
// decoded form longer than the stored one.
std::int64_t MemoryNeededFor(std::int64_t fileSize) {
    // Adds a quarter to the size: a 40 MB file is taken to need 50 MB.
    return fileSize + fileSize / 4;
}

std::int64_t Megabytes(std::int64_t bytes) {
    // Rounds up to whole MB: 1 byte gives 1, and 1048577 bytes give 2.
    return (bytes + (1 << 20) - 1) >> 20;
}

std::string Upper(std::string text) {
    // Going through unsigned char keeps bytes above 127 from reaching toupper as negative values;
    // codes are compared as "TXT", so a lookup answering "txt" still counts as plain text.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

FileLoader::FileLoader(ArchiveBrowser& archives, TypeCodeLookup typeCodeOf, Converters* converters)
    : archives_(archives), typeCodeOf_(std::move(typeCodeOf)), converters_(converters) {}

void FileLoader::LoadFile(const std::string& path, std::int64_t limit, bool force) {
    // Releases this loader's hold on a file that an earlier LoadFileHead left open.
    rest_ = nullptr;
    memoryError_.clear();
    try {
        LoadAny(path, limit, force);
    } catch (const std::bad_alloc&) {
        OutOfMemory(path);
    }
}

void FileLoader::LoadAny(const std::string& path, std::int64_t limit, bool force) {
    // Cleared first so that a path failing early reports its own code, with no bytes left over
    // from the previous file.
    loadedLength_ = 0;
    loadedText_.clear();
    loadedEncoding_.reset();
    if (!IsArchivePath(path)) {
        LoadDiskFile(path, limit);
        return;
    }
    LoadMember(path, limit, force);
}

void FileLoader::LoadMember(const std::string& path, std::int64_t limit, bool force) {
    // A head read straight from the archive is done only with a limit and a plain-text type; a
    // converted type or a full read needs the member on disk.
    if (limit > 0 && TypeCodeOf(path) == "TXT") {
        // A preview needs only the first bytes: a member that unpacks to gigabytes is not
        // unpacked for them.
        std::optional<std::string> head =
            archives_.ReadMemberHead(path, static_cast<std::size_t>(limit));
        if (head) {
            loadedText_ = std::move(*head);
            loadedLength_ = static_cast<std::int64_t>(loadedText_.size());
        } else {
            loadedLength_ = kCannotOpen;
        }
        return;
    }
    std::optional<std::string> copy = archives_.ExtractMember(path, force);
    if (copy) {
        // The extracted copy is read like any disk file, with its own type lookup, and removed as
        // soon as it has been read.
        LoadDiskFile(*copy, limit);
        archives_.DiscardSecretCopy();
    } else {
        loadedLength_ = kCannotOpen;
    }
}

void FileLoader::LoadFileHead(const std::string& path, std::int64_t headBytes, bool force) {
    rest_ = nullptr;
    // A member or a converted document is always read whole: only a plain disk file can be read on
    // later from an open descriptor.
    const bool plain = !IsArchivePath(path) && TypeCodeOf(path) == "TXT";
    if (!plain) {
        LoadFile(path, 0, force);
        return;
    }
    loadedLength_ = 0;
    loadedText_.clear();
    loadedEncoding_.reset();
    memoryError_.clear();
    try {
        ReadPlainFile(path, headBytes, true);
    } catch (const std::bad_alloc&) {
        OutOfMemory(path);
    }
}

std::string FileLoader::TypeCodeOf(const std::string& path) const {
    // Without a lookup, every file counts as plain text.
    return typeCodeOf_ ? Upper(typeCodeOf_(path)) : std::string("TXT");
}

bool FileLoader::FitsInMemory(const std::string& path, std::int64_t size) {
    const std::int64_t needed = MemoryNeededFor(size);
    // A budget set by SetMemoryBudget takes the place of the system's figure.
    const std::int64_t left = memoryLeft_ ? memoryLeft_() : MemoryLeftForProcess();
    if (needed <= left) {
        return true;
    }
    loadedLength_ = kTooLarge;
    // The need is rounded up and the free memory rounded down to whole MB.
    memoryError_ = path + " is too large to open: it needs about " +
                   std::to_string(Megabytes(needed)) + " MB and " + std::to_string(left >> 20) +
                   " MB are free.";
    Dialogs().Message("Information", memoryError_, MsgIcon::Warning, MsgButtons::Ok);
    return false;
}

void FileLoader::OutOfMemory(const std::string& path) {
    rest_ = nullptr;
    // Swapping with an empty string gives the capacity back, which clear() would keep.
    std::string().swap(loadedText_);
    loadedLength_ = kTooLarge;
    memoryError_ = "Not enough memory to open " + path + ".";
    Dialogs().Message("Information", memoryError_, MsgIcon::Warning, MsgButtons::Ok);
}

void FileLoader::LoadDiskFile(const std::string& path, std::int64_t limit) {
    std::string code = TypeCodeOf(path);
    if (code == "TXT") {
        ReadPlainFile(path, limit);
        return;
    }
    // An empty code means the program reads no file of this type, so nothing is converted.
    if (code.empty()) {
        loadedLength_ = kUnknownType;
        return;
    }
    Converters& converters = converters_ != nullptr ? *converters_ : Converters::Instance();
    int textCodePage = 0;
    // The converter's return is taken as the length as it stands, so its negative codes pass
    // straight to LoadedLength().
    loadedLength_ = converters.ConvertFile(path, code, limit, loadedText_, &textCodePage);
    if (loadedLength_ < 0) {
        loadedText_.clear();
    }
    // The code page the converter reports decides the encoding; an unknown number leaves it unset,
    // as for a plain file.
    if (const CodePage* page = CodePage::ForNumber(textCodePage)) {
        loadedEncoding_ = PlainEncodingOf(*page);
    }
}

void FileLoader::ReadPlainFile(const std::string& path, std::int64_t limit, bool keepOpen) {
    // Non-blocking, so that opening a named pipe does not wait for a writer; it is refused below.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    // Anything but a regular file, such as a pipe, device or folder, is refused like a file that
    // will not open, and the archive's password is forgotten.
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (fd >= 0) {
            ::close(fd);
        }
        archives_.ForgetPassword();
        loadedLength_ = kCannotOpen;
        return;
    }
    // Closed however the reading ends, a failing allocation included, unless the rest is read on.
    auto file = std::shared_ptr<int>(new int(fd), [](int* open) {
        ::close(*open);
        delete open;
    });
    // Whatever is not read now is read on by the book afterwards: all of it must fit.
    const bool whole = limit <= 0 || keepOpen;
    if (whole && !FitsInMemory(path, info.st_size)) {
        return;
    }
    std::int64_t size = info.st_size;
    // A limit only ever shortens the read; a limit larger than the file reads the whole file.
    if (limit > 0 && limit < size) {
        size = limit;
    }
    loadedText_.resize(static_cast<std::size_t>(size));
    std::int64_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, loadedText_.data() + done, static_cast<std::size_t>(size - done));
        // End of file or an error ends the read early; what was read so far is kept and counted.
        if (got <= 0) {
            break;
        }
        done += got;
    }
    loadedText_.resize(static_cast<std::size_t>(done));
    loadedLength_ = done;
    // No reader is left when none was asked for, when the read ended short, or when the head was
    // already the whole file (always so with limit 0).
    if (!keepOpen || done < size || size == info.st_size) {
        return;
    }
    // The reader shares the descriptor, so the file stays open as long as any copy of it lives. It
    // returns 0 at the end of the file or on an error, and tries again when interrupted or told to
    // wait.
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
