#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fileops/ByteNameTrash.h"
#include "platform/Dialogs.h"

namespace vellumar {

class IFileOpProgress;

/// What a transfer makes of each source in the target folder.
enum class TransferKind { Copy, Move, Link };

struct FileOpFailure {
    std::string path;
    std::string message;
};

/// What an operation really did: `done` counts the sources handled in full; every source that
/// failed has a failure. Skipped sources (the user kept the existing file, or the source
/// already lies in the target folder) are in neither. An entry that is the very file it would
/// replace (the same folder, a link to it, a hard link) is never put onto itself: it is in
/// `leftAlone`, and counted as skipped when it is a source.
struct FileOpResult {
    int done = 0;
    int skipped = 0;
    bool cancelled = false;
    std::vector<FileOpFailure> failures;
    std::vector<FileOpFailure> leftAlone;

    bool Ok() const { return failures.empty() && !cancelled; }
    /// The failures, one per line, as the user is told of them.
    std::string FailureText() const;
    /// The entries left alone and why, one per line.
    std::string LeftAloneText() const;
};

/// The program's one engine of file operations: copy, move, symbolic link, rename, new folder
/// and the Trash. Nothing is ever deleted for good except a move's source after its copy
/// succeeded. An existing target is replaced only after the user agreed (through `dialogs`);
/// a copy is written beside its target and renamed into place, so a stopped or failed copy
/// never leaves a half-written file.
class FileOperations {
public:
    /// `progress` may be null: nothing is shown and nothing can stop the operation.
    explicit FileOperations(IDialogs& dialogs, IFileOpProgress* progress = nullptr);
    void SetProgress(IFileOpProgress* progress) { progress_ = progress; }
    /// Where deleted entries go; by default the Trash folders of the environment.
    void SetTrashPlaces(TrashPlaces places) { trash_.SetPlaces(std::move(places)); }

    /// Copies, moves or links every source into `targetFolder` under its own name. A source
    /// already in the target folder, or the same file as its target, is left alone; a folder
    /// is never put into itself.
    FileOpResult Transfer(TransferKind kind, const std::vector<std::string>& sources,
                          const std::string& targetFolder);
    /// Gives `path` the name `newName` in its folder; never replaces an existing entry. Empty
    /// text on success, else what went wrong.
    std::string Rename(const std::string& path, const std::string& newName);
    /// Creates the folder `name` inside `folder` (one level). Empty text on success.
    std::string CreateFolder(const std::string& folder, const std::string& name);
    /// Moves `path` to the Trash of the home or of its own volume. Empty text on success; when
    /// no Trash takes it, the file stays where it is and the text says why.
    std::string MoveToTrash(const std::string& path);

private:
    struct Work;
    enum class Outcome { Done, Skipped, Failed, Cancelled };

    /// Skipped, noted in `work`, when `target` exists and is `source` itself (links followed),
    /// so that replacing it would destroy the very content being put there.
    std::optional<Outcome> RefuseSameFile(Work& work, const std::string& source,
                                          const std::string& target);
    Outcome TransferOne(Work& work, const std::string& source, const std::string& target);
    Outcome CopyTree(Work& work, const std::string& source, const std::string& target);
    Outcome CopyFile(Work& work, const std::string& source, const std::string& target,
                     bool replace);
    Outcome CopyLink(Work& work, const std::string& source, const std::string& target,
                     bool replace);
    Outcome MakeLink(Work& work, const std::string& source, const std::string& target);
    /// Asks before `target`, which exists, is replaced; Done means "replace".
    Outcome AskReplace(Work& work, const std::string& target);
    bool StepProgress(Work& work, const std::string& current);

    IDialogs& dialogs_;
    IFileOpProgress* progress_;
    ByteNameTrash trash_;
};

/// The total size in bytes of the files below `path` (links not followed).
std::int64_t TreeSize(const std::string& path);

}  // namespace vellumar
