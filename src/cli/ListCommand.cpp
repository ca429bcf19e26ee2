/*
 * Implements the tool's list command. It parses a path with an optional mask and hidden flag, sets
 * up a file list state with the explorer's settings, points it at the path and prints each entry
 * as one tab-separated line. A QCoreApplication is created before the list state is used. When the
 * path given is not the drive list but the list's directory afterwards is, the path is reported as
 * not found.
 */
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/ArchivePath.h"
#include "browser/FileListState.h"
#include "cli/ToolCommand.h"
#include "platform/qt/PathText.h"

namespace vellumar::cli {
namespace {

struct ListArgs {
    std::string path;
    QString mask = QStringLiteral("*.*");
    bool hidden = false;
};

// Options may come anywhere; the first non-empty other argument becomes the path, and a second one
// fails the parse. Example: {"a.zip|", "--mask", "*.txt"} gives path a.zip| and mask *.txt.
bool ParseListArgs(const std::vector<std::string>& args, ListArgs& parsed) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--mask" && i + 1 < args.size()) {
            parsed.mask = QString::fromStdString(args[++i]);
        } else if (args[i] == "--hidden") {
            parsed.hidden = true;
        } else if (parsed.path.empty() && !args[i].empty()) {
            parsed.path = args[i];
        } else {
            return false;
        }
    }
    return !parsed.path.empty();
}

void PrintEntry(const FileEntry& entry) {
    // The caption as people read it; the full path as the file system's bytes, for scripts.
    std::string line = entry.caption.toStdString();
    for (std::size_t i = 0; i < entry.subItems.size(); ++i) {
        line += '\t';
        // Only the FullPath sub-item is written as raw path bytes; the caption and other sub-items
        // go through toStdString, which gives UTF-8.
        line += i == FileEntry::FullPath ? PathBytes(entry.subItems[i])
                                         : entry.subItems[i].toStdString();
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
}

int RunList(const std::vector<std::string>& args) {
    ListArgs parsed;
    if (!ParseListArgs(args, parsed)) {
        return Fail("usage: list PATH [--mask MASK] [--hidden]");
    }
    // QCoreApplication keeps a reference to argc and uses argv, so both are locals that outlive
    // app; argv ends in a null pointer.
    int argc = 1;
    char name[] = "vellumar-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    // The explorer's own settings: archives shown as folders, dates year first, hidden entries
    // only on request.
    FileListState list;
    list.SetDateFormat({TDTFormat::dfYMD});
    list.SetZipEnabled(true);
    list.SetMask(parsed.mask);
    std::set<TFileAttr> fileType = {TFileAttr::ftReadOnly, TFileAttr::ftArchive,
                                    TFileAttr::ftNormal};
    if (parsed.hidden) {
        fileType.insert(TFileAttr::ftHidden);
    }
    list.SetFileType(fileType);

    const QString path = PathText(parsed.path);
    list.SetDirectory(path);
    // For the drive list itself the entries are filled by an explicit UpdateFileList; for any
    // other path, a directory that turned into the drive list means the path did not resolve.
    if (IsDriveList(parsed.path)) {
        list.UpdateFileList();
    } else if (IsDriveList(PathBytes(list.Directory()))) {
        return Fail("list: no such folder or archive: " + parsed.path);
    }
    for (const FileEntry& entry : list.Entries()) {
        PrintEntry(entry);
    }
    // Entries already printed stay printed; a read error is reported after them and makes the exit
    // code 1.
    if (!list.LastError().isEmpty()) {
        Fail("list: " + list.LastError().toStdString());
        return 1;
    }
    return 0;
}

const CommandRegistration kRegistration(
    {"list",
     "PATH [--mask MASK] [--hidden]   print the entries of a folder, an archive folder "
     "(\"a.zip|\", \"a.zip|sub/\") or \"Drives\": caption and six sub-items, tab-separated",
     RunList});

}  // namespace
}  // namespace vellumar::cli
