#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/BookEncoding.h"

namespace vellumar {

class ArchiveBrowser;
class Converters;

/// The type code ("TXT", "HTM", ...) of a file given its path (on disk, or an archive path), as
/// the file-type table gives it for its name; empty when the file is not read. Given the path, a
/// lookup may look at the file itself.
using TypeCodeLookup = std::function<std::string(const std::string& path)>;
/// The bytes of memory the process may still take.
using MemoryBudget = std::function<std::int64_t()>;

/// Loads the text of a listed file: a disk file directly ("TXT") or through a converter plug-in,
/// an archive member ("a.zip|sub/x.txt") by extracting it first.
class FileLoader {
public:
    /// `converters` null means the process-wide Converters::Instance().
    FileLoader(ArchiveBrowser& archives, TypeCodeLookup typeCodeOf,
               Converters* converters = nullptr);

    /// Fills LoadedText()/LoadedLength(). `limit` 0 reads everything, else at most about
    /// `limit` bytes; `force` extracts an archive member again even when a copy is registered.
    /// A plain-text member's first `limit` bytes are read straight from the archive. A book
    /// that cannot fit in the memory left is refused with a message before it is read, and one
    /// whose memory runs out while it is read ends with a message too (kTooLarge both).
    void LoadFile(const std::string& path, std::int64_t limit, bool force);
    /// Like LoadFile reading everything, except that of a plain text file on disk only the first
    /// `headBytes` are read: TakeRest() then reads the remainder, so that a large book need not
    /// be read whole before its first screen.
    void LoadFileHead(const std::string& path, std::int64_t headBytes, bool force);
    /// Reads on in the file of the last LoadFileHead from where its head ended, keeping the
    /// file open while it lives; empty when that load read everything (or failed).
    std::function<std::size_t(char* into, std::size_t most)> TakeRest() {
        return std::exchange(rest_, nullptr);
    }

    /// The bytes of the last load; LoadedLength() of them are valid when it is positive.
    const std::string& LoadedText() const { return loadedText_; }
    /// Bytes loaded; 0 for an empty file. A failure is negative: -1 when the converter plug-in
    /// for the file's type is missing, -2 when the file (or the archive member) could not be
    /// opened, -3 when the program reads no file of its type, kTooLarge when it does not fit in
    /// memory.
    std::int64_t LoadedLength() const { return loadedLength_; }
    /// The form of a converted document's text (the running code page's, or UTF-8 when the
    /// plug-in handed that over); nothing for a plain file, whose form is to be detected.
    std::optional<BookEncoding> LoadedEncoding() const { return loadedEncoding_; }
    /// Hands the loaded bytes over, so that a large book is not held twice.
    std::string TakeLoadedText() { return std::exchange(loadedText_, std::string()); }

    static constexpr std::int64_t kTooLarge = -4;
    /// LoadedLength() of a file whose type the lookup gives no code.
    static constexpr std::int64_t kUnknownType = -3;
    /// Why the last load was refused for want of memory; empty otherwise.
    const std::string& MemoryError() const { return memoryError_; }
    /// How the memory left is found; by default from the system.
    void SetMemoryBudget(MemoryBudget budget) { memoryLeft_ = std::move(budget); }

private:
    void LoadAny(const std::string& path, std::int64_t limit, bool force);
    void LoadMember(const std::string& path, std::int64_t limit, bool force);
    std::string TypeCodeOf(const std::string& path) const;
    bool FitsInMemory(const std::string& path, std::int64_t size);
    void OutOfMemory(const std::string& path);
    void LoadDiskFile(const std::string& path, std::int64_t limit);
    void ReadPlainFile(const std::string& path, std::int64_t limit, bool keepOpen = false);

    ArchiveBrowser& archives_;
    TypeCodeLookup typeCodeOf_;
    Converters* converters_;
    std::string loadedText_;
    std::int64_t loadedLength_ = 0;
    std::optional<BookEncoding> loadedEncoding_;
    std::function<std::size_t(char*, std::size_t)> rest_;
    MemoryBudget memoryLeft_;
    std::string memoryError_;
};

}  // namespace vellumar
