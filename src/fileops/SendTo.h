#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

namespace vellumar {

/// One entry of the user's `SendTo` folder (in the data directory): a folder (or a link to
/// one) that receives copies, or a `.desktop` launcher (or a link to a program) that is started
/// with the file.
struct SendToEntry {
    QString caption;
    std::string path;
};

/// The entries of `folder` in name order: folders, links to folders or programs, and
/// `.desktop` files. Empty when the folder does not exist.
std::vector<SendToEntry> ListSendTo(const std::string& folder);

/// What sending to an entry means.
struct SendToTarget {
    enum class Kind { None, Folder, Program } kind = Kind::None;
    /// The folder to copy into, or the program to start.
    std::string target;
    /// For a launcher: the arguments of its command line, the file's place marked by
    /// `kFileArgument`.
    QStringList arguments;
};

/// Marks where the file goes in SendToTarget::arguments.
inline const QString kFileArgument = QStringLiteral("\x01file\x01");

SendToTarget ResolveSendTo(const std::string& entryPath);

/// The program and arguments of a desktop entry's "Exec" line with `file` put in as one
/// argument: %f, %F, %u and %U stand for it (appended when none is there), %% is a "%", and
/// the other field codes are dropped. Nothing when the entry has no usable Exec line.
std::optional<QStringList> LauncherCommand(const std::string& desktopEntry);
/// The command with the marker replaced by `file`.
QStringList WithFile(const QStringList& command, const QString& file);

}  // namespace vellumar
