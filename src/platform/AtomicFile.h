#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vellumar {

/// What a symbolic link standing at a data file's path means. `Follow`: the file it leads to (a
/// settings file linked from a folder of dotfiles). `Refuse`: nothing; a read finds no file and a
/// write replaces the link itself, for folders where a link may have been planted.
enum class LinkUse { Follow, Refuse };

/// How a write ended.
enum class WriteFailure {
    None,
    /// The file is there and its owner took away the right to write it; it was left alone.
    ReadOnly,
    /// Anything else: no room, no folder, no temporary file, a failed rename.
    Failed,
};

/// A write's end and, unless it worked, a description of the failure for the user.
struct WriteOutcome {
    WriteFailure failure = WriteFailure::None;
    std::string error;

    bool Ok() const { return failure == WriteFailure::None; }
};

/// Writes `bytes` to a temporary file beside `path` and renames it over `path`, so a crash never
/// leaves a half-written file; the folder is synced after the rename so that the new name
/// survives a power cut. A file without write permission for its owner (or one this process may
/// not write) is refused as `ReadOnly` instead of being replaced behind the user's back. On any
/// failure the old file, if any, is untouched.
WriteOutcome ReplaceFile(const std::string& path, std::string_view bytes,
                         LinkUse links = LinkUse::Follow);

/// `ReplaceFile` for callers that keep only the text: an empty string on success, else a
/// description of the failure (`IsReadOnlyError` tells a refused read-only file apart).
std::string WriteFileAtomically(const std::string& path, std::string_view bytes,
                                LinkUse links = LinkUse::Follow);

/// True when `error`, as `WriteFileAtomically` or a data file's writer returned it, says the file
/// was left alone because it is read-only.
bool IsReadOnlyError(std::string_view error);

/// Keeps a copy of the file at `path` as `path + ".bak"` (written atomically, replacing an older
/// copy), before a file that held lines the program could not read is first rewritten. Returns an
/// empty string on success or when there is no file to keep, else a description of the failure.
std::string KeepBackupCopy(const std::string& path);

/// The whole content of a file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path, LinkUse links = LinkUse::Follow);

/// A temporary file younger than this may belong to another instance writing at this moment.
inline constexpr std::chrono::minutes kStaleTemporaryAge{10};

/// Removes the temporary files that a killed write of `path` left beside it: regular files named
/// "." + the file's name + "." + six letters or digits, last changed at least `minAge` ago.
/// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path,
                           std::chrono::seconds minAge = kStaleTemporaryAge);

/// The points of a write where a test may step in (a kill, a failure).
enum class WriteStage {
    /// The temporary file exists and is still empty.
    BeforeTemporary,
    /// Half the bytes are in the temporary file.
    HalfWritten,
    /// The temporary file is complete, synced and closed; the old file still stands.
    BeforeRename,
    /// The new file stands under the name; the folder is not synced yet.
    AfterRename,
};

/// Called at each stage of every write; a test seam, nullptr (the default) does nothing.
using WriteStageHook = void (*)(WriteStage stage);
void SetWriteStageHook(WriteStageHook hook);

}  // namespace vellumar
