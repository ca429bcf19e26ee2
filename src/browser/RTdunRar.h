#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vellumar {

/// One archive entry as the RAR library reports it (names are the stored bytes).
struct TRARHeaderData {
    std::string ArcName;
    std::string FileName;  ///< the whole stored name, folder part included, "/"-separated
    unsigned Flags = 0;
    std::uint64_t PackSize = 0;
    std::uint64_t UnpSize = 0;
    unsigned HostOS = 0;
    unsigned FileCRC = 0;
    unsigned FileTime = 0;  ///< DOS date and time
    unsigned UnpVer = 0;
    unsigned Method = 0;
    unsigned FileAttr = 0;
};

/// Result codes of List and Extract besides the library's own.
inline constexpr int kRarLibraryMissing = -101;
inline constexpr int kRarOpenFailed = 101;
inline constexpr int kRarStopped = 255;
inline constexpr int kRarComplete = 10;

/// Reads RAR archives through the RAR library loaded at run time. The library is loaded for
/// each operation and unloaded at its end; one operation at a time in the process.
class TdRar {
public:
    TdRar();
    ~TdRar();
    TdRar(const TdRar&) = delete;
    TdRar& operator=(const TdRar&) = delete;

    std::string Archivefilename;
    std::string TargetDirectory;
    std::string Path2UnrarDll;   ///< folder of the library
    std::string NameofUnrarDll;  ///< file name of the library; empty means "vmrrar.so"
    bool Stop = false;           ///< set by a handler to abort the running operation
    bool ErrorOnDirExists = false;
    std::string Password;  ///< kept for hosts; operations ask OnReqPassword
    /// Stored names to extract; empty means all. Compared without regard to ASCII case.
    std::vector<std::string> FilesToProcess;

    std::function<void(TdRar& sender, int error)> OnError;
    std::function<void(TdRar& sender, const TRARHeaderData& file)> OnListing;
    std::function<void(TdRar& sender, const TRARHeaderData& file)> OnExtracting;
    std::function<void(TdRar& sender, const TRARHeaderData& file, bool result)> OnList;
    std::function<void(TdRar& sender, const TRARHeaderData& file, bool result)> OnExtract;
    /// An encrypted entry is about to be processed; a non-empty `password` is handed on.
    std::function<void(TdRar& sender, const TRARHeaderData& file, std::string& password)>
        OnReqPassword;
    std::function<int(TdRar& sender, unsigned char* addr, int blockSize, std::int64_t position)>
        OnProcessData;
    std::function<int(TdRar& sender, const std::string& arcName, int mode)> OnVolumeChange;
    std::function<void(TdRar& sender, const std::string& comment)> OnComment;
    std::function<void(TdRar& sender, const TRARHeaderData& file)> OnTesting;
    std::function<void(TdRar& sender, const TRARHeaderData& file, bool result)> OnTest;

    /// Lists every entry into the entry list; returns kRarComplete after a complete pass.
    int List();
    /// Extracts the entries named in FilesToProcess (all when empty) into TargetDirectory.
    int Extract();

    /// Accessors of the entry list; an index out of range throws std::out_of_range
    /// ("Index %d is out of range").
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    std::string EntryName(int index) const;
    std::string EntryPath(int index) const;
    std::int64_t EntrySize(int index) const;
    std::time_t EntryTime(int index) const;
    unsigned EntryAttr(int index) const;
    const TRARHeaderData& Entry(int index) const;

private:
    struct Library;
    enum class Mode { List, Extract };
    int Run(Mode mode);
    int LoopEntries(Mode mode);
    void AskPassword(const TRARHeaderData& header);
    bool WantsEntry(const std::string& storedName) const;
    const TRARHeaderData& Checked(int index) const;

    std::vector<TRARHeaderData> entries_;
    std::unique_ptr<Library> library_;
    std::int64_t dataPosition_ = 0;
};

/// A DOS date and time (local) as calendar time; 0 when it is not a valid date.
std::time_t DosTimeToTime(unsigned dosTime);

}  // namespace vellumar
