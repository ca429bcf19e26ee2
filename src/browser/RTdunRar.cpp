/*
 * Drives a dynamically loaded unrar library to list or extract a RAR archive, sending each step to
 * the optional callbacks. Run loads the library when none is loaded, opens the archive, registers
 * the volume-change and data callbacks, and lets LoopEntries walk the headers; the archive is then
 * closed and the library unloaded, so every List or Extract loads it again. The library's
 * callbacks take no context, so runningRar points at the running component for the length of the
 * walk. Listing fills entries_, which the Entry accessors read with a range check.
 */
#include "browser/RTdunRar.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include "browser/UnrarApi.h"

namespace vellumar {
namespace {

constexpr unsigned kCommentSize = 65535;

// The library's callbacks carry no context: they reach the component of the running operation.
TdRar* runningRar = nullptr;

// Compares byte by byte with std::tolower, so only the case of single-byte letters is ignored:
// "A.TXT" matches "a.txt".
bool SameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// The library's fixed-size name fields may fill their array without a terminator, so strnlen stops
// at the array's size.
std::string StoredText(const char* field, std::size_t capacity) {
    return std::string(field, strnlen(field, capacity));
}

template <typename Header>
TRARHeaderData CopyCommon(const Header& header, std::size_t nameCapacity) {
    TRARHeaderData copy;
    copy.ArcName = StoredText(header.ArcName, sizeof(header.ArcName));
    copy.FileName = StoredText(header.FileName, nameCapacity);
    copy.Flags = header.Flags;
    copy.HostOS = header.HostOS;
    copy.FileCRC = header.FileCRC;
    copy.FileTime = header.FileTime;
    copy.UnpVer = header.UnpVer;
    copy.Method = header.Method;
    copy.FileAttr = header.FileAttr;
    return copy;
}

}  // namespace

struct TdRar::Library {
    void* module = nullptr;
    RAROpenArchiveProc open = nullptr;
    RARCloseArchiveProc close = nullptr;
    RARReadHeaderProc readHeader = nullptr;
    RARReadHeaderExProc readHeaderEx = nullptr;  // optional: 64-bit sizes, longer names
    RARProcessFileProc processFile = nullptr;
    RARSetProcessDataProcProc setProcessData = nullptr;
    RARSetChangeVolProcProc setChangeVol = nullptr;
    RARSetPasswordProc setPassword = nullptr;
    void* archive = nullptr;

    template <typename T>
    bool Find(T& slot, const char* name) {
        slot = reinterpret_cast<T>(dlsym(module, name));
        return slot != nullptr;
    }

    bool Load(const std::string& path) {
        // RTLD_NOW resolves every symbol at load time, and RTLD_LOCAL keeps the library's symbols
        // out of later lookups by other libraries.
        module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            return false;
        }
        // Every export is looked up, so none is left dangling when one is missing.
        const bool found[] = {Find(open, "RAROpenArchive"),
                              Find(close, "RARCloseArchive"),
                              Find(readHeader, "RARReadHeader"),
                              Find(processFile, "RARProcessFile"),
                              Find(setProcessData, "RARSetProcessDataProc"),
                              Find(setChangeVol, "RARSetChangeVolProc"),
                              Find(setPassword, "RARSetPassword")};
        const bool complete =
            std::all_of(std::begin(found), std::end(found), [](bool one) { return one; });
        // RARReadHeaderEx is optional and takes no part in deciding whether the library is
        // complete.
        Find(readHeaderEx, "RARReadHeaderEx");
        if (!complete) {
            dlclose(module);
            module = nullptr;
        }
        return complete;
    }

    /// Closes the open archive, if any, then unloads the library.
    void Close() {
        // The archive is closed through the library's own function before the library is unloaded.
        if (archive != nullptr) {
            close(archive);
            archive = nullptr;
        }
        if (module != nullptr) {
            dlclose(module);
            module = nullptr;
        }
    }

    int ReadHeader(TRARHeaderData& out) {
        if (readHeaderEx != nullptr) {
            RARHeaderDataEx header{};
            int result = readHeaderEx(archive, &header);
            out = CopyCommon(header, sizeof(header.FileName));
            // The 64-bit size is put together from two 32-bit halves: a high half of 1 and a low
            // half of 0 give 4294967296.
            out.PackSize = (std::uint64_t{header.PackSizeHigh} << 32) | header.PackSize;
            out.UnpSize = (std::uint64_t{header.UnpSizeHigh} << 32) | header.UnpSize;
            return result;
        }
        RARHeaderData header{};
        int result = readHeader(archive, &header);
        out = CopyCommon(header, sizeof(header.FileName));
        out.PackSize = header.PackSize;
        out.UnpSize = header.UnpSize;
        return result;
    }
};

namespace {

int ChangeVolume(char* arcName, int mode) {
    // Without a handler 0 goes back to the library.
    if (runningRar == nullptr || !runningRar->OnVolumeChange) {
        return 0;
    }
    return runningRar->OnVolumeChange(*runningRar, arcName != nullptr ? arcName : "", mode);
}

}  // namespace

TdRar::TdRar() : library_(std::make_unique<Library>()) {}

TdRar::~TdRar() {
    library_->Close();
}

int TdRar::List() {
    return Run(Mode::List);
}

int TdRar::Extract() {
    return Run(Mode::Extract);
}

int TdRar::Run(Mode mode) {
    if (mode == Mode::List) {
        // Only a listing clears entries_; an extraction leaves the last listing in place.
        entries_.clear();  // a listing that fails later leaves no entries
    }
    if (library_->module == nullptr) {
        std::string folder = Path2UnrarDll;
        // A folder gets a trailing slash, and an empty folder leaves only the name, which dlopen
        // then searches for in its usual places.
        if (!folder.empty() && folder.back() != '/') {
            folder += '/';
        }
        std::string name = NameofUnrarDll.empty() ? std::string("vmrrar.so") : NameofUnrarDll;
        if (!library_->Load(folder + name)) {
            if (OnError) {
                OnError(*this, kRarLibraryMissing);
            }
            return kRarLibraryMissing;
        }
    }

    std::vector<char> comment(kCommentSize + 1, '\0');
    // The library takes a writable char pointer, and this copy gives it one that lives through the
    // open call.
    std::string arcName = Archivefilename;
    RAROpenArchiveData open{};
    open.ArcName = arcName.data();
    open.OpenMode = mode == Mode::List ? RAR_OM_LIST : RAR_OM_EXTRACT;
    open.CmtBuf = comment.data();
    open.CmtBufSize = kCommentSize;
    library_->archive = library_->open(&open);
    if (library_->archive == nullptr || open.OpenResult != 0) {
        int code = static_cast<int>(open.OpenResult);
        // A null handle with a zero result is counted as a failure to open.
        if (code == 0) {
            code = ERAR_EOPEN;
        }
        // Bad data and a bad archive are returned as they are; every other open failure is
        // returned as kRarOpenFailed. OnError hears first the library's code, then the returned
        // one.
        int returned = code == ERAR_BAD_DATA || code == ERAR_BAD_ARCHIVE ? code : kRarOpenFailed;
        if (OnError) {
            OnError(*this, code);
            OnError(*this, returned);
        }
        library_->Close();
        return returned;
    }

    // runningRar is set only after a successful open and cleared once the walk ends, so the
    // callbacks see it only while entries are being read.
    runningRar = this;
    dataPosition_ = 0;
    if (OnVolumeChange) {
        library_->setChangeVol(library_->archive, &ChangeVolume);
    }
    // The comment is passed on only when CmtState is 1, and never with more than kCommentSize
    // bytes.
    if (OnComment && open.CmtState == 1) {
        OnComment(*this,
                  std::string(comment.data(), std::min<std::size_t>(open.CmtSize, kCommentSize)));
    }
    if (OnProcessData) {
        // A lambda without captures converts to the plain function pointer the library needs and
        // reaches the component through runningRar.
        library_->setProcessData(library_->archive, [](unsigned char* addr, int size) -> int {
            if (runningRar == nullptr || !runningRar->OnProcessData) {
                return 1;
            }
            int answer =
                runningRar->OnProcessData(*runningRar, addr, size, runningRar->dataPosition_);
            // dataPosition_ is the offset of each block: blocks of 100 and 50 bytes arrive at
            // positions 0 and 100.
            runningRar->dataPosition_ += size;
            return answer;
        });
    }
    int result = LoopEntries(mode);
    runningRar = nullptr;
    library_->Close();
    return result;
}

int TdRar::LoopEntries(Mode mode) {
    for (;;) {
        TRARHeaderData header;
        int read = library_->ReadHeader(header);
        // Stop is checked after each header read and cleared, so the next run starts without a
        // pending stop.
        if (Stop) {
            Stop = false;
            return kRarStopped;
        }
        // Any nonzero read ends the walk, the end of the archive included; that code goes to
        // OnError and is returned.
        if (read != 0) {
            if (OnError) {
                OnError(*this, read);
            }
            return read;
        }
        if (mode == Mode::List && OnListing) {
            OnListing(*this, header);
        } else if (mode == Mode::Extract && OnExtracting) {
            OnExtracting(*this, header);
        }

        int processed = 0;
        if (mode == Mode::List) {
            AskPassword(header);
            processed = library_->processFile(library_->archive, RAR_SKIP, nullptr, nullptr);
            // A listed entry is recorded even when skipping it failed; OnList learns the outcome
            // through its last argument.
            entries_.push_back(header);
            if (OnList) {
                OnList(*this, header, processed == 0);
            }
        } else if (!WantsEntry(header.FileName)) {
            // Entries outside FilesToProcess are skipped without asking for a password.
            processed = library_->processFile(library_->archive, RAR_SKIP, nullptr, nullptr);
        } else {
            AskPassword(header);
            std::string target = TargetDirectory;
            processed =
                library_->processFile(library_->archive, RAR_EXTRACT, target.data(), nullptr);
            bool folder = (header.Flags & RHDF_DIRECTORY) == RHDF_DIRECTORY;
            // Failing to create a folder counts as success unless ErrorOnDirExists is set.
            if (processed == ERAR_ECREATE && folder && !ErrorOnDirExists) {
                processed = 0;
            }
            if (OnExtract) {
                OnExtract(*this, header, processed == 0);
            }
        }
        if (processed != 0) {
            if (OnError) {
                OnError(*this, processed);
            }
            // The end of the archive and kRarStopped both come back as kRarStopped; any other code
            // is returned as it is.
            return processed == ERAR_END_ARCHIVE || processed == kRarStopped ? kRarStopped
                                                                             : processed;
        }
    }
}

void TdRar::AskPassword(const TRARHeaderData& header) {
    // A password is asked for only for entries flagged as encrypted, and only when a handler is
    // set.
    if ((header.Flags & RHDF_ENCRYPTED) == 0 || !OnReqPassword) {
        return;
    }
    std::string password;
    OnReqPassword(*this, header, password);
    // An empty answer leaves the password the library already holds unchanged.
    if (!password.empty()) {
        library_->setPassword(library_->archive, password.data());
    }
}

bool TdRar::WantsEntry(const std::string& storedName) const {
    // An empty FilesToProcess selects every entry; otherwise a name must match one item, ignoring
    // case.
    return FilesToProcess.empty() ||
           std::any_of(FilesToProcess.begin(), FilesToProcess.end(),
                       [&](const std::string& wanted) { return SameName(wanted, storedName); });
}

const TRARHeaderData& TdRar::Checked(int index) const {
    // An index outside the listing throws std::out_of_range instead of returning an entry.
    if (index < 0 || index >= EntryCount()) {
        throw std::out_of_range("Index " + std::to_string(index) + " is out of range");
    }
    return entries_[static_cast<std::size_t>(index)];
}

const TRARHeaderData& TdRar::Entry(int index) const {
    return Checked(index);
}

std::string TdRar::EntryName(int index) const {
    const TRARHeaderData& entry = Checked(index);
    // A folder entry has no file name and gives an empty string.
    if ((entry.FileAttr & RAR_ATTR_DIRECTORY) != 0) {
        return {};
    }
    std::size_t slash = entry.FileName.rfind('/');
    // "docs/a.txt" gives "a.txt", and a name without a slash comes back whole.
    return slash == std::string::npos ? entry.FileName : entry.FileName.substr(slash + 1);
}

std::string TdRar::EntryPath(int index) const {
    const TRARHeaderData& entry = Checked(index);
    // A folder's path is its own name ending in "/": "docs" gives "docs/". A file's path is its
    // folder part: "docs/a.txt" gives "docs/", and "a.txt" gives "".
    if ((entry.FileAttr & RAR_ATTR_DIRECTORY) != 0) {
        std::string path = entry.FileName;
        if (path.empty() || path.back() != '/') {
            path += '/';
        }
        return path;
    }
    std::size_t slash = entry.FileName.rfind('/');
    return slash == std::string::npos ? std::string() : entry.FileName.substr(0, slash + 1);
}

std::int64_t TdRar::EntrySize(int index) const {
    return static_cast<std::int64_t>(Checked(index).UnpSize);
}

std::time_t TdRar::EntryTime(int index) const {
    return DosTimeToTime(Checked(index).FileTime);
}

unsigned TdRar::EntryAttr(int index) const {
    return Checked(index).FileAttr;
}

std::time_t DosTimeToTime(unsigned dosTime) {
    std::tm parts{};
    // The fields follow the DOS date and time layout: years count from 1980, which tm_year counts
    // from 1900, and months are stored from 1.
    parts.tm_year = static_cast<int>((dosTime >> 25) & 0x7F) + 80;
    parts.tm_mon = static_cast<int>((dosTime >> 21) & 0x0F) - 1;
    parts.tm_mday = static_cast<int>((dosTime >> 16) & 0x1F);
    parts.tm_hour = static_cast<int>((dosTime >> 11) & 0x1F);
    parts.tm_min = static_cast<int>((dosTime >> 5) & 0x3F);
    // Seconds are stored in two-second steps, so a field of 29 gives 58.
    parts.tm_sec = static_cast<int>(dosTime & 0x1F) * 2;
    // -1 lets mktime decide whether daylight saving applies; mktime reads the fields as local
    // time.
    parts.tm_isdst = -1;
    // A month of 0 or above 12, or a day of 0, gives 0 instead of a normalized time.
    if (parts.tm_mon < 0 || parts.tm_mon > 11 || parts.tm_mday < 1) {
        return 0;
    }
    std::time_t time = std::mktime(&parts);
    return time == static_cast<std::time_t>(-1) ? 0 : time;
}

}  // namespace vellumar
