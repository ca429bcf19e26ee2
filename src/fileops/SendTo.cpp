/*
 * Builds the Send To menu's entries from a folder and turns a chosen entry into something to do
 * with a file. ListSendTo keeps subfolders, executable files and `.desktop` launchers that have an
 * Exec value. ResolveSendTo classifies one entry as a folder to copy into or as a program to
 * start. For launchers, ReadDesktopEntry pulls out Name and Exec, SplitExec cuts Exec into
 * arguments, and LauncherCommand expands the field codes, leaving kFileArgument where the file
 * belongs. WithFile later swaps the real file path in for that marker, and paths cross between
 * std::string bytes and QString through Qt's file-name encoding.
 */
#include "fileops/SendTo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/AtomicFile.h"

namespace vellumar {
namespace {

// Byte path to QString through QFile's local file-name decoding; ToPath is the reverse step.
QString FromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

/// Splits an Exec value into its arguments by the quoting rules of desktop entries: double
/// quotes group, a backslash inside them escapes the next character.
QStringList SplitExec(const QString& exec) {
    QStringList parts;
    QString current;
    // `any` records that a quote opened in the current argument, so `""` still yields an empty
    // argument: `prog "" x` splits into prog, an empty string and x.
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            // A backslash that is the last character inside quotes has nothing to escape and is
            // kept as text; outside quotes a backslash is always literal.
            if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u' ' || c == u'\t') {
            if (any || !current.isEmpty()) {
                parts.append(current);
            }
            current.clear();
            any = false;
        } else {
            current += c;
        }
    }
    // An unclosed quote runs to the end, and its text becomes the last argument.
    if (any || !current.isEmpty()) {
        parts.append(current);
    }
    return parts;
}

/// The "Name" and "Exec" values of the [Desktop Entry] group.
struct DesktopValues {
    QString name;
    QString exec;
};

DesktopValues ReadDesktopEntry(const std::string& text) {
    DesktopValues values;
    bool inGroup = false;
    for (const QString& raw :
         QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split(u'\n')) {
        // Lines are trimmed, so indented keys and headers still match. A key given twice keeps its
        // last value, and localized keys such as Name[xx] never match the exact comparison.
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // Each header opens or closes the group, so keys under other groups are ignored.
            inGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        if (!inGroup) {
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QStringLiteral("Name")) {
            values.name = value;
        } else if (key == QStringLiteral("Exec")) {
            values.exec = value;
        }
    }
    return values;
}

bool IsDesktopFile(const QString& path) {
    // The check is case-sensitive: a file ending ".DESKTOP" is treated as a plain file.
    return path.endsWith(QStringLiteral(".desktop"));
}

}  // namespace

std::vector<SendToEntry> ListSendTo(const std::string& folder) {
    std::vector<SendToEntry> entries;
    const QDir dir(FromPath(folder));
    if (!dir.exists()) {
        return entries;
    }
    // Hidden includes dot-files, and sorting ignores case, so "b" comes between "A" and "C".
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                            QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // QFileInfo follows symbolic links, so a link counts as the folder or program it points
        // to.
        const QFileInfo info(path);
        QString caption = name;
        if (IsDesktopFile(path)) {
            // An unreadable launcher yields empty text, hence no Exec, and is skipped like one
            // without Exec.
            const auto text = ReadWholeFile(ToPath(path));
            const DesktopValues values = ReadDesktopEntry(text.value_or(std::string()));
            if (values.exec.isEmpty()) {
                continue;
            }
            // Without a Name, the caption is the file name minus its last suffix:
            // "my.editor.desktop" shows as "my.editor".
            caption = values.name.isEmpty() ? info.completeBaseName() : values.name;
        } else if (!info.isDir() && !(info.isFile() && info.isExecutable())) {
            continue;
        }
        entries.push_back({caption, ToPath(path)});
    }
    return entries;
}

SendToTarget ResolveSendTo(const std::string& entryPath) {
    // Kind stays None when the entry is neither a usable launcher, a folder nor an executable, for
    // example a launcher whose Exec is only "%i".
    SendToTarget target;
    const QString path = FromPath(entryPath);
    const QFileInfo info(path);
    if (IsDesktopFile(path)) {
        const auto text = ReadWholeFile(entryPath);
        const std::optional<QStringList> command = LauncherCommand(text.value_or(std::string()));
        if (command && !command->isEmpty()) {
            target.kind = SendToTarget::Kind::Program;
            target.target = ToPath(command->first());
            target.arguments = command->mid(1);
        }
    } else if (info.isDir()) {
        target.kind = SendToTarget::Kind::Folder;
        // The canonical path resolves links, so copies go into the real folder.
        target.target = ToPath(info.canonicalFilePath());
    } else if (info.isFile() && info.isExecutable()) {
        target.kind = SendToTarget::Kind::Program;
        target.target = ToPath(info.canonicalFilePath());
        // A plain program receives the file as its only argument.
        target.arguments = {kFileArgument};
    }
    return target;
}

std::optional<QStringList> LauncherCommand(const std::string& desktopEntry) {
    const DesktopValues values = ReadDesktopEntry(desktopEntry);
    if (values.exec.isEmpty()) {
        return std::nullopt;
    }
    QStringList command;
    bool filePlaced = false;
    for (const QString& part : SplitExec(values.exec)) {
        QString argument;
        bool dropped = false;
        for (qsizetype i = 0; i < part.size(); ++i) {
            // A "%" that is the last character of an argument is kept as text.
            if (part[i] != u'%' || i + 1 >= part.size()) {
                argument += part[i];
                continue;
            }
            const QChar code = part[++i];
            if (code == u'%') {
                argument += u'%';
            } else if (code == u'f' || code == u'F' || code == u'u' || code == u'U') {
                argument += kFileArgument;
                filePlaced = true;
            } else if (part.size() == 2) {
                dropped = true;  // a field code standing alone goes with its argument
            }
        }
        if (!dropped) {
            command.append(argument);
        }
    }
    if (command.isEmpty()) {
        return std::nullopt;
    }
    // Without %f, %F, %u or %U the file goes last: Exec "viewer --fit" gives viewer, --fit, then
    // the marker.
    if (!filePlaced) {
        command.append(kFileArgument);
    }
    return command;
}

QStringList WithFile(const QStringList& command, const QString& file) {
    QStringList result;
    // `part` is a copy, so replace leaves `command` intact. Every marker in it is replaced,
    // including one inside a longer argument such as "--file=" followed by the marker.
    for (QString part : command) {
        result.append(part.replace(kFileArgument, file));
    }
    return result;
}

}  // namespace vellumar
