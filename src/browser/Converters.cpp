/*
 * Loads the document converter plug-ins from the plug-in folders and runs one conversion at a
 * time: it opens the document, fills a ConverterStream whose callbacks read that descriptor, and
 * pulls text from the plug-in's ReadConverter into a string. Converters keeps one Plugin per known
 * type code, loaded or not, so a lookup by code can tell an absent plug-in from an unknown code.
 * Each conversion calls CreateConverter, then ReadConverter until the plug-in stops or the limit
 * is met, then CloseConverter, and closes the descriptor only after that. The settings files the
 * plug-ins leave are deleted when the set is built and again when it is destroyed.
 */
#include "browser/Converters.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <new>

#include "browser/ConverterApi.h"
#include "platform/CodePage.h"
#include "platform/InstallLayout.h"

#ifndef VELLUMAR_PLUGIN_INSTALL_DIR
// Used as the last plug-in folder when the build does not define one.
#define VELLUMAR_PLUGIN_INSTALL_DIR "/usr/local/lib/vellumar"
#endif

namespace vellumar {
namespace {

// The stream record's callbacks. They read the descriptor through the record each time, as the
// plug-in may call them at any point between CreateConverter and CloseConverter.
int StreamHandle(ConverterStream* stream) {
    // A null record or a null handle pointer yields -1, which every callback treats as an invalid
    // handle.
    return stream != nullptr && stream->handle != nullptr ? *stream->handle : -1;
}

int GetSize(ConverterStream* stream, std::uint32_t* low, std::uint32_t* high) {
    int fd = StreamHandle(stream);
    if (fd < 0) {
        return 1;
    }
    // The size comes from seeking to the end, and the position is then set back to the start
    // rather than to where it was, so a plug-in that reads after GetSize resumes at offset 0.
    off_t size = ::lseek(fd, 0, SEEK_END);
    ::lseek(fd, 0, SEEK_SET);
    if (size < 0) {
        return 1;
    }
    // A 5 GiB file gives high 1 and low 0x40000000 (1 GiB).
    auto length = static_cast<std::uint64_t>(size);
    if (low != nullptr) {
        *low = static_cast<std::uint32_t>(length);
    }
    if (high != nullptr) {
        *high = static_cast<std::uint32_t>(length >> 32);
    }
    return 0;
}

int SeekFile(ConverterStream* stream, const std::int32_t* low, const std::int32_t* high,
             int origin) {
    int fd = StreamHandle(stream);
    if (fd < 0 || low == nullptr) {
        return 1;
    }
    // When high is given, the two halves join as an unsigned 64-bit value (high 1 and low 0 make 4
    // GiB); with low alone the value is sign-extended, so -10 with origin 2 seeks ten bytes before
    // the end.
    std::int64_t offset =
        high != nullptr ? static_cast<std::int64_t>((std::uint64_t(std::uint32_t(*high)) << 32) |
                                                    std::uint32_t(*low))
                        : std::int64_t{*low};
    // Any origin other than 1 or 2 counts as from the start.
    int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return ::lseek(fd, static_cast<off_t>(offset), whence) < 0 ? 1 : 0;
}

int ReadBytes(ConverterStream* stream, void* buffer, std::uint32_t count, std::uint32_t* read) {
    int fd = StreamHandle(stream);
    // The count is zeroed first, so a failing call still reports 0 bytes.
    if (read != nullptr) {
        *read = 0;
    }
    if (fd < 0 || buffer == nullptr) {
        return 1;
    }
    std::uint32_t done = 0;
    // A read may return fewer bytes than asked, so the loop keeps reading until count is met or
    // read returns 0 or an error; success is reported either way, and a short count is how the
    // plug-in sees the end of the data.
    while (done < count) {
        ssize_t got = ::read(fd, static_cast<char*>(buffer) + done, count - done);
        if (got <= 0) {
            break;
        }
        done += static_cast<std::uint32_t>(got);
    }
    if (read != nullptr) {
        *read = done;
    }
    return 0;
}

// Files the plug-ins leave in their folder; the program clears them at start and at the end.
void DeletePluginLeftovers(const std::vector<std::string>& folders) {
    for (const auto& folder : folders) {
        for (const char* name : {"vmrdoc.ini", "vmrppt.ini", "vmrxls.ini"}) {
            std::error_code ignored;
            std::filesystem::remove(folder + "/" + name, ignored);
        }
    }
}

// Opens a document for a converter; -1 for anything that is not a readable regular file. A
// named pipe is refused without waiting for a writer.
int OpenDocument(const std::string& path) {
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, and O_CLOEXEC keeps the
    // descriptor out of child processes.
    int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    // Directories, devices and pipes can open successfully, so the file type is checked on the
    // open descriptor itself.
    if (handle >= 0 && (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(handle);
        handle = -1;
    }
    return handle;
}

std::string ExecutableFolder() {
    std::error_code error;
    // This is the Linux link to the running executable; an error gives an empty string.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

}  // namespace

// Only a non-null module marks a usable plug-in. The function pointers may still hold values from
// a rejected file, and ConvertDocument checks module before it calls them.
struct Converters::Plugin {
    std::string typeCode;
    void* module = nullptr;
    CreateConverterProc create = nullptr;
    ReadConverterProc read = nullptr;
    CloseConverterProc close = nullptr;
};

const std::vector<ConverterPlugin>& KnownConverters() {
    static const std::vector<ConverterPlugin> known = {
        {"HTM", "vmrhtm.so"}, {"RTF", "vmrrtf.so"}, {"HLP", "vmrhlp.so"}, {"PPT", "vmrppt.so"},
        {"XLS", "vmrxls.so"}, {"PDF", "vmrpdf.so"}, {"DOC", "vmrdoc.so"}, {"EPU", "vmrepub.so"},
    };
    return known;
}

std::vector<std::string> PluginFolders() {
    // Beside the executable (a build tree), then relative to it (an install or an unpacked
    // package wherever it lies), then where this build was configured to be installed.
    std::vector<std::string> folders = InstallLayout{ExecutableFolder()}.PluginFolders();
    // Appended last, so the list always holds at least this folder.
    folders.emplace_back(VELLUMAR_PLUGIN_INSTALL_DIR);
    return folders;
}

std::string FindPlugin(const std::string& fileName) {
    std::vector<std::string> folders = PluginFolders();
    for (const auto& folder : folders) {
        std::error_code error;
        std::string path = folder + "/" + fileName;
        if (std::filesystem::is_regular_file(path, error)) {
            return path;
        }
    }
    // When no folder has the file, the path in the first folder is returned; front() exists
    // because PluginFolders always appends the install folder.
    return folders.front() + "/" + fileName;
}

Converters& Converters::Instance() {
    // Built on the first call and destroyed at process exit, when the destructor unloads the
    // modules and deletes the leftover files.
    static Converters instance(PluginFolders());
    return instance;
}

Converters::Converters(const std::string& folder) : Converters(std::vector<std::string>{folder}) {}

Converters::Converters(const std::vector<std::string>& folders) : folders_(folders) {
    DeletePluginLeftovers(folders_);
    for (const auto& known : KnownConverters()) {
        Plugin plugin;
        plugin.typeCode = known.typeCode;
        // Folders are tried in order. The first file that loads and exports all three entry points
        // wins, and later folders are not tried for that type.
        for (const auto& folder : folders) {
            std::string path = folder + "/" + known.fileName;
            // RTLD_NOW resolves every symbol at load time, so a plug-in with unresolved
            // dependencies fails here rather than during a conversion. RTLD_LOCAL keeps its
            // symbols from the other plug-ins.
            void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module == nullptr) {
                continue;
            }
            plugin.create = reinterpret_cast<CreateConverterProc>(dlsym(module, "CreateConverter"));
            plugin.read = reinterpret_cast<ReadConverterProc>(dlsym(module, "ReadConverter"));
            plugin.close = reinterpret_cast<CloseConverterProc>(dlsym(module, "CloseConverter"));
            if (plugin.create != nullptr && plugin.read != nullptr && plugin.close != nullptr) {
                plugin.module = module;
                break;
            }
            dlclose(module);  // lacking an export counts as not loaded
        }
        // Kept even when unloaded, so that IsLoaded answers false for it and ConvertFile returns
        // kConverterNotLoaded instead of 0.
        plugins_.push_back(std::move(plugin));
    }
}

Converters::~Converters() {
    for (auto& plugin : plugins_) {
        if (plugin.module != nullptr) {
            dlclose(plugin.module);
        }
    }
    DeletePluginLeftovers(folders_);
}

bool Converters::IsLoaded(const std::string& typeCode) const {
    return std::any_of(plugins_.begin(), plugins_.end(), [&](const Plugin& plugin) {
        return plugin.typeCode == typeCode && plugin.module != nullptr;
    });
}

std::int64_t Converters::ConvertFile(const std::string& path, const std::string& typeCode,
                                     std::int64_t limit, std::string& text, int* textCodePage) {
    text.clear();
    // Set before the lookup, so the caller gets the running code page even for an unknown code or
    // a failed open.
    if (textCodePage != nullptr) {
        *textCodePage = CodePage::Running().Number();
    }
    // The first plug-in whose code is exactly equal is used; the comparison is case-sensitive.
    for (const auto& plugin : plugins_) {
        if (plugin.typeCode == typeCode) {
            return ConvertDocument(plugin, path, limit, text, textCodePage);
        }
    }
    return 0;
}

std::int64_t Converters::ConvertDocument(const Plugin& plugin, const std::string& path,
                                         std::int64_t limit, std::string& text, int* textCodePage) {
    if (plugin.module == nullptr) {
        return kConverterNotLoaded;
    }
    int handle = OpenDocument(path);
    if (handle < 0) {
        return kConverterCannotOpen;
    }
    ConverterStream stream{};
    stream.size = sizeof(ConverterStream);
    // This is the address of the local descriptor. It stays valid because CloseConverter runs
    // before this function returns.
    stream.handle = &handle;
    stream.getSize = &GetSize;
    stream.seekFile = &SeekFile;
    stream.readBytes = &ReadBytes;
    stream.codePage = static_cast<std::uintptr_t>(CodePage::Running().Number());
    // Tells the plug-in how far a preview reads, so that it converts no more than that.
    stream.wanted = limit > 0 ? static_cast<std::uintptr_t>(limit) : 0;

    // One buffer of kConverterStep bytes, so no request ever asks for more than that.
    std::vector<char> buffer(kConverterStep);
    try {
        // When CreateConverter returns non-zero, nothing is read, but CloseConverter is still
        // called below.
        if (plugin.create(&stream) == 0) {
            // A preview asks once for its limit; a full read (or a limit beyond one buffer) goes
            // in steps of one buffer until the plug-in stops or the limit is reached.
            bool single = limit > 0 && limit <= std::int64_t{kConverterStep};
            for (;;) {
                std::uint32_t ask = kConverterStep;
                if (limit > 0) {
                    // Asks only for what the limit still allows. With limit 100000 the first read
                    // asks for 65536 bytes and the second for 34464, after which the text has
                    // reached the limit.
                    ask = static_cast<std::uint32_t>(std::min<std::int64_t>(
                        limit - static_cast<std::int64_t>(text.size()), kConverterStep));
                }
                std::uint32_t count = 0;
                if (plugin.read(&stream, buffer.data(), ask, &count) != 0 || count == 0) {
                    break;
                }
                // The min keeps a reported count larger than the request from appending more than
                // was asked.
                text.append(buffer.data(), std::min(count, ask));
                // A single preview read stops after one call, even when it returned fewer bytes
                // than the limit.
                if (single || (limit > 0 && static_cast<std::int64_t>(text.size()) >= limit)) {
                    break;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        // keep what was read; the plug-in is still closed below
    }
    // Read before CloseConverter. A code page the program has no table for is ignored, and the
    // running one stays.
    if (textCodePage != nullptr && stream.textCodePage != 0 &&
        CodePage::ForNumber(static_cast<int>(stream.textCodePage)) != nullptr) {
        *textCodePage = static_cast<int>(stream.textCodePage);
    }
    // The plug-in is closed before the descriptor it reads through.
    plugin.close(&stream);
    ::close(handle);
    // After an allocation failure this is the length of the text kept so far.
    return static_cast<std::int64_t>(text.size());
}

}  // namespace vellumar
