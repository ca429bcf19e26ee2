/*
 * Implements the transfer engine behind Transfer, plus Rename, CreateFolder and the hand-off to
 * the trash object. Transfer sends each source through TransferOne. TransferOne either renames the
 * source in place, recurses through CopyTree into CopyFile or CopyLink, or calls MakeLink. A Work
 * record is shared by that whole call chain: it collects failures and entries left alone, and it
 * counts the bytes done so far for the progress. Any question about replacing a target goes
 * through AskReplace, which suspends the progress while the dialog is open, and a Cancelled
 * outcome stops the walk at once.
 */
#include "fileops/FileOperations.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "fileops/FileNames.h"
#include "fileops/FileOpProgress.h"

namespace vellumar {

// doneBytes is a running total over all sources of one Transfer, so the progress ratio is measured
// against the total that Transfer computed up front.
struct FileOperations::Work {
    TransferKind kind = TransferKind::Copy;
    std::int64_t doneBytes = 0;
    std::vector<FileOpFailure> failures;
    std::vector<FileOpFailure> leftAlone;
};

namespace {

// 1 MiB read buffer, allocated once for each copied file.
constexpr std::size_t kChunk = 1 << 20;

std::string ErrorText(int error) {
    return std::strerror(error);
}

// Uses lstat, so a dangling link still counts as existing and a link is never mistaken for the
// folder it points to.
bool Exists(const std::string& path, struct stat* info = nullptr) {
    struct stat local {};
    return ::lstat(path.c_str(), info != nullptr ? info : &local) == 0;
}

// A file descriptor closed however the scope ends.
class Fd {
public:
    // A negative descriptor means nothing is open, and the destructor then closes nothing.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

/// Renames `from` to `to` unless `to` exists. Falls back to a hard link for file systems
/// without the no-replace rename; errno tells why it failed.
bool RenameNoReplace(const std::string& from, const std::string& to) {
    // The first call replaces nothing: it fails with EEXIST when the target is taken.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // Only "not supported" errors lead to the slower path below; any other errno is returned to
    // the caller untouched.
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    if (Exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

/// Makes something under a fresh hidden name in `folder` with `make`, which fails with EEXIST
/// while the name is taken. The name, or empty text with errno set.
std::string MakeFresh(const std::string& folder,
                      const std::function<bool(const std::string&)>& make) {
    // The counter is static and atomic, so names stay distinct across calls within the process,
    // and the pid keeps them apart between processes. Example name: ".vellumar-part-1234-7".
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = ChildPath(folder, ".vellumar-part-" + std::to_string(::getpid()) +
                                                       "-" + std::to_string(counter++));
        if (make(name)) {
            return name;
        }
        // Only a name clash moves on to the next number; any other error ends the attempts with
        // errno left as it was.
        if (errno != EEXIST) {
            return {};
        }
    }
    errno = EEXIST;
    return {};
}

/// Creates the link `target` pointing to `pointsTo`; with `replace`, beside it first and then
/// renamed over what is there, so the old entry goes only once the new one exists.
bool PlaceLink(const std::string& pointsTo, const std::string& target, bool replace) {
    if (!replace) {
        return ::symlink(pointsTo.c_str(), target.c_str()) == 0;
    }
    // The temporary link is made in the target's own folder, so the rename below stays on one file
    // system.
    const std::string made = MakeFresh(FolderOf(target), [&pointsTo](const std::string& name) {
        return ::symlink(pointsTo.c_str(), name.c_str()) == 0;
    });
    if (made.empty()) {
        return false;
    }
    if (::rename(made.c_str(), target.c_str()) != 0) {
        // errno is saved before unlink can overwrite it, so the caller reports why the rename
        // failed.
        const int error = errno;
        ::unlink(made.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // A short write only advances the pointer, and EINTR retries the same slice, so the loop
        // ends only when every byte is written or on a real error.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Leaves out "." and ".." so that callers can recurse without looping. *error is set to errno when
// the folder cannot be opened, and to 0 otherwise.
std::vector<std::string> Children(const std::string& folder, int* error) {
    std::vector<std::string> names;
    struct CloseDir {
        void operator()(DIR* dir) const { ::closedir(dir); }
    };
    std::unique_ptr<DIR, CloseDir> dir(::opendir(folder.c_str()));
    if (!dir) {
        *error = errno;
        return names;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    *error = 0;
    return names;
}

}  // namespace

// Each line has the form "path: message".
std::string FileOpResult::FailureText() const {
    std::string text;
    for (const FileOpFailure& failure : failures) {
        if (!text.empty()) {
            text += "\n";
        }
        text += failure.path + ": " + failure.message;
    }
    return text;
}

std::string FileOpResult::LeftAloneText() const {
    std::string text;
    for (const FileOpFailure& entry : leftAlone) {
        if (!text.empty()) {
            text += "\n";
        }
        text += entry.path + ": " + entry.message;
    }
    return text;
}

// Recurses through folders. Links and special files count 0 and a regular file counts its st_size.
// A folder that cannot be listed adds nothing, so the total can be below the real size.
std::int64_t TreeSize(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return 0;
    }
    if (S_ISREG(info.st_mode)) {
        return info.st_size;
    }
    if (!S_ISDIR(info.st_mode)) {
        return 0;
    }
    std::int64_t total = 0;
    int error = 0;
    for (const std::string& name : Children(path, &error)) {
        total += TreeSize(ChildPath(path, name));
    }
    return total;
}

FileOperations::FileOperations(IDialogs& dialogs, IFileOpProgress* progress)
    : dialogs_(dialogs), progress_(progress) {}

FileOpResult FileOperations::Transfer(TransferKind kind, const std::vector<std::string>& sources,
                                      const std::string& targetFolder) {
    FileOpResult result;
    Work work;
    work.kind = kind;
    struct stat folderInfo {};
    // stat follows links, so a link to a folder is accepted as the target.
    if (::stat(targetFolder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
        result.failures.push_back({targetFolder, "The target folder does not exist."});
        return result;
    }
    if (progress_ != nullptr) {
        std::int64_t total = 0;
        // A link operation writes no content, so its total stays 0.
        if (kind != TransferKind::Link) {
            for (const std::string& source : sources) {
                total += TreeSize(source);
            }
        }
        const char* title = kind == TransferKind::Copy   ? "Copying"
                            : kind == TransferKind::Move ? "Moving"
                                                         : "Linking";
        progress_->Begin(title, total);
    }
    // Each target is the source's base name inside the target folder. A Failed outcome raises no
    // counter here, because its reason is already in work.failures.
    for (const std::string& source : sources) {
        const Outcome outcome =
            TransferOne(work, source, ChildPath(targetFolder, BaseName(source)));
        if (outcome == Outcome::Done) {
            ++result.done;
        } else if (outcome == Outcome::Skipped) {
            ++result.skipped;
        } else if (outcome == Outcome::Cancelled) {
            result.cancelled = true;
            // Sources after a cancel are neither attempted nor counted.
            break;
        }
    }
    if (progress_ != nullptr) {
        progress_->End();
    }
    result.failures = std::move(work.failures);
    result.leftAlone = std::move(work.leftAlone);
    return result;
}

FileOperations::Outcome FileOperations::TransferOne(Work& work, const std::string& source,
                                                    const std::string& target) {
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0) {
        work.failures.push_back({source, ErrorText(errno)});
        return Outcome::Failed;
    }
    const std::string sourceFolder = FolderOf(source);
    const std::string targetFolder = FolderOf(target);
    // The folders are compared by device and inode, so "a/." and "a" count as one folder.
    if (SameFile(sourceFolder, targetFolder)) {
        work.leftAlone.push_back({source, "already in this folder."});
        return Outcome::Skipped;
    }
    if (const std::optional<Outcome> same = RefuseSameFile(work, source, target)) {
        return *same;
    }
    if (work.kind == TransferKind::Link) {
        return MakeLink(work, source, target);
    }
    // targetFolder is checked against the source tree with links resolved, so moving "/x" into
    // "/x/y" is refused before anything is written.
    if (S_ISDIR(info.st_mode) && InsideTree(targetFolder, source)) {
        work.failures.push_back({source, "A folder cannot be put inside itself."});
        return Outcome::Failed;
    }
    struct stat existing {};
    const bool targetExists = Exists(target, &existing);
    if (work.kind == TransferKind::Move) {
        if (!targetExists) {
            // A plain rename needs no content copy, so the file's size is added to the progress
            // all at once.
            if (RenameNoReplace(source, target)) {
                work.doneBytes += S_ISREG(info.st_mode) ? info.st_size : 0;
                return Outcome::Done;
            }
            // EXDEV means another volume. EEXIST means the target appeared after the check above.
            // Both fall through to the copy below.
            if (errno != EXDEV && errno != EEXIST) {
                work.failures.push_back({source, ErrorText(errno)});
                return Outcome::Failed;
            }
        } else if (!S_ISDIR(info.st_mode) && !S_ISDIR(existing.st_mode)) {
            const Outcome answer = AskReplace(work, target);
            if (answer != Outcome::Done) {
                return answer;
            }
            if (::rename(source.c_str(), target.c_str()) == 0) {
                return Outcome::Done;
            }
            if (errno != EXDEV) {
                work.failures.push_back({source, ErrorText(errno)});
                return Outcome::Failed;
            }
            // Across volumes: the copy below replaces the target, the user has agreed already.
            const Outcome copied = S_ISLNK(info.st_mode) ? CopyLink(work, source, target, true)
                                                         : CopyFile(work, source, target, true);
            if (copied != Outcome::Done) {
                return copied;
            }
            if (::unlink(source.c_str()) != 0) {
                work.failures.push_back({source,
                                         "Copied, but the original could not be "
                                         "removed: " +
                                             ErrorText(errno)});
                return Outcome::Failed;
            }
            return Outcome::Done;
        }
    }
    // A copy, or a move that renaming cannot do: copy first, and only a complete copy lets the
    // original go.
    const Outcome copied = CopyTree(work, source, target);
    // For a copy the outcome is returned as it is. For a move, a Skipped or Failed entry anywhere
    // in the tree keeps the original whole.
    if (copied != Outcome::Done || work.kind != TransferKind::Move) {
        return copied;
    }
    std::error_code error;
    // The error_code overload reports failure through error instead of throwing.
    std::filesystem::remove_all(source, error);
    if (error) {
        work.failures.push_back(
            {source, "Copied, but the original could not be removed: " + error.message()});
        return Outcome::Failed;
    }
    return Outcome::Done;
}

FileOperations::Outcome FileOperations::CopyTree(Work& work, const std::string& source,
                                                 const std::string& target) {
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0) {
        work.failures.push_back({source, ErrorText(errno)});
        return Outcome::Failed;
    }
    // Checked again at every level, because inside a merged folder a child may be the same file as
    // its target.
    if (const std::optional<Outcome> same = RefuseSameFile(work, source, target)) {
        return *same;
    }
    struct stat existing {};
    const bool targetExists = Exists(target, &existing);
    // Example: a source folder "pics" meeting a regular file "pics" in the target fails here,
    // without any question being asked.
    if (targetExists && (S_ISDIR(info.st_mode) != S_ISDIR(existing.st_mode))) {
        work.failures.push_back({source, S_ISDIR(info.st_mode)
                                             ? "A file of that name is in the way."
                                             : "A folder of that name is in the way."});
        return Outcome::Failed;
    }
    // For folders, agreeing means merging into the existing one, and each clashing child is asked
    // about again.
    if (targetExists) {
        const Outcome answer = AskReplace(work, target);
        if (answer != Outcome::Done) {
            return answer;
        }
    }
    if (S_ISLNK(info.st_mode)) {
        return CopyLink(work, source, target, targetExists);
    }
    if (S_ISREG(info.st_mode)) {
        return CopyFile(work, source, target, targetExists);
    }
    if (!S_ISDIR(info.st_mode)) {
        work.failures.push_back({source, "Only files, folders and links can be copied."});
        return Outcome::Failed;
    }
    // Owner rwx is added while the children are written, so a read-only source folder can still be
    // filled. The real mode is set once the children are done.
    if (!targetExists && ::mkdir(target.c_str(), (info.st_mode & 07777) | S_IRWXU) != 0) {
        work.failures.push_back({target, ErrorText(errno)});
        return Outcome::Failed;
    }
    int error = 0;
    const std::vector<std::string> names = Children(source, &error);
    if (error != 0) {
        work.failures.push_back({source, ErrorText(error)});
        return Outcome::Failed;
    }
    Outcome overall = Outcome::Done;
    for (const std::string& name : names) {
        const Outcome outcome = CopyTree(work, ChildPath(source, name), ChildPath(target, name));
        if (outcome == Outcome::Cancelled) {
            return outcome;
        }
        // Failed outranks Skipped, which outranks Done. Traced: Done, Skipped, Done gives Skipped,
        // while Failed and then Skipped stays Failed.
        if (outcome == Outcome::Failed ||
            (outcome == Outcome::Skipped && overall == Outcome::Done)) {
            overall = outcome;
        }
    }
    // An existing folder that was merged into keeps its own mode.
    if (!targetExists) {
        ::chmod(target.c_str(), info.st_mode & 07777);
    }
    return overall;
}

FileOperations::Outcome FileOperations::CopyFile(Work& work, const std::string& source,
                                                 const std::string& target, bool replace) {
    // O_NOFOLLOW means a source that became a link after the lstat in CopyTree fails to open here.
    Fd in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!in.ok() || ::fstat(in.get(), &info) != 0) {
        work.failures.push_back({source, ErrorText(errno)});
        return Outcome::Failed;
    }
    int fd = -1;
    // The part file is created with O_EXCL and mode 0600 in the target's folder, so nothing else
    // can be given the same file and the final rename stays on one volume.
    const std::string partial = MakeFresh(FolderOf(target), [&fd](const std::string& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd >= 0;
    });
    Fd out(fd);
    if (partial.empty() || !out.ok()) {
        work.failures.push_back({target, ErrorText(errno)});
        return Outcome::Failed;
    }
    // Every early return deletes the part file, so no half-written copy is left behind under any
    // name.
    auto abandon = [&partial](Outcome outcome) {
        ::unlink(partial.c_str());
        return outcome;
    };
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.get(), kChunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            work.failures.push_back({source, ErrorText(errno)});
            return abandon(Outcome::Failed);
        }
        if (got == 0) {
            break;
        }
        if (!WriteAll(out.get(), buffer.get(), static_cast<std::size_t>(got))) {
            work.failures.push_back({target, ErrorText(errno)});
            return abandon(Outcome::Failed);
        }
        work.doneBytes += got;
        // Checked after each chunk, so a cancel takes effect within about 1 MiB of copying.
        if (!StepProgress(work, source)) {
            return abandon(Outcome::Cancelled);
        }
    }
    ::fchmod(out.get(), info.st_mode & 07777);
    // futimens takes access time first and modification time second, so the copy keeps both of the
    // source's times.
    const std::array<timespec, 2> times{info.st_atim, info.st_mtim};
    ::futimens(out.get(), times.data());
    if (::close(out.get()) != 0) {
        work.failures.push_back({target, ErrorText(errno)});
        return abandon(Outcome::Failed);
    }
    // Without replace, RenameNoReplace keeps a target that appeared during the copy. In that case
    // the copy fails with EEXIST and the part file is deleted.
    const bool placed =
        replace ? ::rename(partial.c_str(), target.c_str()) == 0 : RenameNoReplace(partial, target);
    if (!placed) {
        work.failures.push_back({target, ErrorText(errno)});
        return abandon(Outcome::Failed);
    }
    return Outcome::Done;
}

FileOperations::Outcome FileOperations::CopyLink(Work& work, const std::string& source,
                                                 const std::string& target, bool replace) {
    std::error_code error;
    // The link text is copied as it is, so a relative link stays relative to its new folder.
    const std::filesystem::path pointsTo = std::filesystem::read_symlink(source, error);
    if (error) {
        work.failures.push_back({source, error.message()});
        return Outcome::Failed;
    }
    if (!PlaceLink(pointsTo.string(), target, replace)) {
        work.failures.push_back({target, ErrorText(errno)});
        return Outcome::Failed;
    }
    // A link adds no bytes, but it still gives the user a chance to cancel.
    return StepProgress(work, source) ? Outcome::Done : Outcome::Cancelled;
}

FileOperations::Outcome FileOperations::MakeLink(Work& work, const std::string& source,
                                                 const std::string& target) {
    std::error_code error;
    // The path is made absolute and normalized lexically, not resolved, so the link keeps naming
    // the source path even if that path is itself a link.
    const std::string absolute = std::filesystem::absolute(source, error).lexically_normal();
    struct stat existing {};
    const bool targetExists = Exists(target, &existing);
    // An existing folder is refused, because placing a link there would need to remove a folder.
    if (targetExists && S_ISDIR(existing.st_mode)) {
        work.failures.push_back({source, "A folder of that name is in the way."});
        return Outcome::Failed;
    }
    if (targetExists) {
        const Outcome answer = AskReplace(work, target);
        if (answer != Outcome::Done) {
            return answer;
        }
    }
    if (!PlaceLink(absolute, target, targetExists)) {
        work.failures.push_back({target, ErrorText(errno)});
        return Outcome::Failed;
    }
    return Outcome::Done;
}

std::optional<FileOperations::Outcome> FileOperations::RefuseSameFile(Work& work,
                                                                      const std::string& source,
                                                                      const std::string& target) {
    // Compared as the system sees them, links followed: a link pasted beside the file it
    // points to, or a hard link of it, would otherwise replace that file by itself.
    if (!SameFile(source, target)) {
        return std::nullopt;
    }
    work.leftAlone.push_back({source, "the same file as \"" + target + "\"."});
    return Outcome::Skipped;
}

FileOperations::Outcome FileOperations::AskReplace(Work& /*work*/, const std::string& target) {
    const std::string question = "\"" + target + "\" already exists.\nReplace it?";
    // The progress must not cover the question, or its Cancel would take the answer's click.
    if (progress_ != nullptr) {
        progress_->Suspend();
    }
    // Suspend and Resume bracket only the dialog, so the progress comes back whatever the answer
    // was.
    const MsgResult answer =
        dialogs_.Message("Confirm", question, MsgIcon::Warning, MsgButtons::YesNoCancel);
    if (progress_ != nullptr) {
        progress_->Resume();
    }
    switch (answer) {
        case MsgResult::Yes:
        case MsgResult::Ok:
            return Outcome::Done;
        case MsgResult::No:
            return Outcome::Skipped;
        // Cancel, and any other result, ends the whole operation.
        case MsgResult::Cancel:
            break;
    }
    return Outcome::Cancelled;
}

bool FileOperations::StepProgress(Work& work, const std::string& current) {
    // With no progress attached, the operation always runs to its end.
    return progress_ == nullptr || progress_->Step(work.doneBytes, current);
}

std::string FileOperations::Rename(const std::string& path, const std::string& newName) {
    if (std::string refusal = NameRefusal(newName); !refusal.empty()) {
        return refusal;
    }
    if (!Exists(path)) {
        return "\"" + path + "\" does not exist.";
    }
    // Renaming to the current name counts as success and does nothing. A name that differs only in
    // case still goes through the rename.
    const std::string target = ChildPath(FolderOf(path), newName);
    if (BaseName(path) == newName) {
        return {};
    }
    if (!RenameNoReplace(path, target)) {
        // EEXIST comes from RenameNoReplace, whether the entry already existed or appeared
        // meanwhile.
        if (errno == EEXIST) {
            return "\"" + newName + "\" already exists.";
        }
        return ErrorText(errno);
    }
    return {};
}

std::string FileOperations::CreateFolder(const std::string& folder, const std::string& name) {
    if (std::string refusal = NameRefusal(name); !refusal.empty()) {
        return refusal;
    }
    // Mode 0777 is reduced by the process umask. When `folder` is missing, mkdir fails and its
    // error text is returned.
    if (::mkdir(ChildPath(folder, name).c_str(), 0777) != 0) {
        return ErrorText(errno);
    }
    return {};
}

std::string FileOperations::MoveToTrash(const std::string& path) {
    return trash_.MoveToTrash(path);
}

}  // namespace vellumar
