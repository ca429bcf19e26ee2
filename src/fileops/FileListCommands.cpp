/*
 * Carries out the file list's context-menu commands on the list view it is attached to. The
 * constructor registers this object as the list's operations and installs replaceable runners for
 * the attributes dialog, the send-to dialog, URL opening and program start. Commands read the
 * selection from the list's state and hand the work to engine_, the clipboard or the attribute
 * helpers. They then reload the list, resync the folder tree combo and report through dialogs_ and
 * onStatus. BuildContextMenu gives each action a name that RunMenuItem dispatches on, and
 * sendToEntries_ is filled at build time and read when an item runs.
 */
#include "fileops/FileListCommands.h"

#include <sys/stat.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QProcess>

#include "browser/ArchivePath.h"
#include "browser/FileEntry.h"
#include "browser/LsDirTreeCombo25.h"
#include "browser/LsFileListView25.h"
#include "fileops/FileClipboard.h"
#include "fileops/FileNames.h"
#include "fileops/FileOpProgressDialog.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/qt/PathText.h"
#include "textconv/BookDecoding.h"

namespace vellumar {
namespace {

// Object-name prefix of Send To items; RunMenuItem reads up to two digits after it, 0 to 2 for
// fixed entries and 4 and up for shortcuts.
const QString kSendToPrefix = QStringLiteral("Send_To");

// The row leading to the parent folder, alone or at the end of a path; commands skip it.
bool IsParentEntryPath(const QString& path) {
    return path == QStringLiteral("..") || path.endsWith(QStringLiteral("/.."));
}

void Message(IDialogs& dialogs, const std::string& caption, const std::string& text, MsgIcon icon) {
    dialogs.Message(caption, text, icon, MsgButtons::Ok);
}

}  // namespace

// The list is the QObject parent, so Qt deletes this object with the list. engine_ gets
// ownProgress_.get(), and members are built in declaration order, so ownProgress_ must be declared
// before engine_ for that pointer to be set.
FileListCommands::FileListCommands(TLsFileListView25& list, IDialogs& dialogs,
                                   std::string sendToFolder)
    : QObject(&list),
      list_(list),
      dialogs_(dialogs),
      sendToFolder_(std::move(sendToFolder)),
      ownProgress_(std::make_unique<FileOpProgressDialog>(&list)),
      engine_(dialogs, ownProgress_.get()) {
    // These defaults open modal dialogs over the list's window and use the desktop's handlers; the
    // public runners can be replaced.
    attributesRunner = [this](const QString& name, const AttributeBoxes& boxes) {
        return RunAttributesDialog(list_.window(), name, boxes);
    };
    sendToPathRunner = [this](const QString& initial) {
        return RunSendToPathDialog(list_.window(), initial);
    };
    openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    startProgram = [](const QString& program, const QStringList& arguments, const QString& folder) {
        return QProcess::startDetached(program, arguments, folder);
    };
    list_.SetOperations(this);
}

// Unregisters only while the list still points here, so a later holder of that slot is not
// cleared.
FileListCommands::~FileListCommands() {
    if (list_.Operations() == this) {
        list_.SetOperations(nullptr);
    }
}

void FileListCommands::SetProgress(IFileOpProgress* progress) {
    engine_.SetProgress(progress);
}

// Commands that touch files act only in a real folder: not the drive list and not inside an
// archive.
bool FileListCommands::InRealFolder() const {
    const std::string directory = PathBytes(list_.Directory());
    return !IsDriveList(directory) && !IsArchivePath(directory);
}

// Prefers the selected row whose path is the list's focused file, else the first selected row; -1
// when nothing is selected.
int FileListCommands::SelectedRow() const {
    const std::vector<int> rows = list_.SelectedRows();
    if (rows.empty()) {
        return -1;
    }
    const auto& entries = list_.State().Entries();
    for (int row : rows) {
        if (entries[static_cast<std::size_t>(row)].Path() == list_.SelectedFile()) {
            return row;
        }
    }
    return rows.front();
}

// The ".." row is dropped, so a selection of only ".." gives an empty list.
std::vector<std::string> FileListCommands::SelectedPaths() const {
    std::vector<std::string> paths;
    const auto& entries = list_.State().Entries();
    for (int row : list_.SelectedRows()) {
        const QString& path = entries[static_cast<std::size_t>(row)].Path();
        if (!IsParentEntryPath(path)) {
            paths.push_back(PathBytes(path));
        }
    }
    return paths;
}

void FileListCommands::Status(const QString& text) {
    if (onStatus) {
        onStatus(text);
    }
}

void FileListCommands::ShowError(const std::string& text) {
    Message(dialogs_, "Error", text, MsgIcon::Error);
}

// Failures and entries left alone go into separate dialogs, failures first.
void FileListCommands::Report(const FileOpResult& result) {
    if (!result.failures.empty()) {
        ShowError(result.FailureText());
    }
    if (!result.leftAlone.empty()) {
        Message(
            dialogs_, "Information",
            "Nothing is put onto itself; these were left as they are:\n" + result.LeftAloneText(),
            MsgIcon::Information);
    }
}

// The tree is rebuilt only when folders may have changed; the current directory is reselected
// whenever a combo is attached.
void FileListCommands::FollowInCombo(bool rebuild) {
    if (TLsDirTreeCombo25* combo = list_.DirTree()) {
        if (rebuild) {
            combo->RebuildTree();
        }
        combo->SelectPath(list_.Directory());
    }
}

// Selects the first row with that caption; nothing changes when none matches.
void FileListCommands::SelectCaption(const QString& caption) {
    const auto& entries = list_.State().Entries();
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (entries[row].caption == caption) {
            list_.SelectOnly(static_cast<int>(row));
            return;
        }
    }
}

// Asks until a name is usable or the dialog is cancelled. A refused or existing name shows an
// error and asks again; an error from the engine ends the command.
void FileListCommands::NewFolder() {
    if (list_.ReadOnly()) {
        ShowError("File Readonly!");
        return;
    }
    if (!InRealFolder()) {
        return;
    }
    const std::string folder = PathBytes(list_.Directory());
    for (;;) {
        const std::optional<std::string> answer =
            dialogs_.AskText("New Folder", "Please input new folder name", "", false);
        if (!answer) {
            return;
        }
        if (std::string refusal = NameRefusal(*answer); !refusal.empty()) {
            ShowError(refusal);
            continue;
        }
        struct stat info {};
        // lstat, so a dangling link of that name also counts as taken.
        if (::lstat(ChildPath(folder, *answer).c_str(), &info) == 0) {
            ShowError("Folder " + *answer + " already exist!");
            continue;
        }
        if (std::string error = engine_.CreateFolder(folder, *answer); !error.empty()) {
            ShowError(error);
            return;
        }
        // The list is reloaded before the new folder is looked up by caption; the tree is rebuilt
        // so the folder shows there too.
        list_.UpdateFileList();
        SelectCaption(PathText(*answer));
        FollowInCombo(true);
        return;
    }
}

void FileListCommands::RenameItem() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const FileEntry& entry = list_.State().Entries()[static_cast<std::size_t>(row)];
    if (IsParentEntryPath(entry.Path()) || IsArchivePath(PathBytes(entry.Path()))) {
        return;
    }
    // An attributes column reading exactly "r" or "R" is refused like a read-only list.
    if (list_.ReadOnly() || entry.subItems[FileEntry::Attributes].toUpper() == u"R") {
        ShowError("File Readonly!");
        return;
    }
    if (entry.IsDrive()) {
        ShowError("Cannot rename drive!");
        return;
    }
    // Only starts in-place editing; the rename itself happens in CaptionEdited when editing ends.
    list_.EditCaption(row);
}

// Guards both the start of editing and its result; out-of-range rows are refused.
bool FileListCommands::CanEditCaption(int row) {
    const auto& entries = list_.State().Entries();
    if (row < 0 || row >= static_cast<int>(entries.size()) || list_.ReadOnly() || !InRealFolder()) {
        return false;
    }
    const FileEntry& entry = entries[static_cast<std::size_t>(row)];
    return !IsParentEntryPath(entry.Path()) && !entry.IsDrive();
}

void FileListCommands::CaptionEdited(int row, const QString& caption) {
    if (!CanEditCaption(row)) {
        return;
    }
    // A copy, because RenameEntry below changes this entry in the list's state before IsDir is
    // read.
    const FileEntry entry = list_.State().Entries()[static_cast<std::size_t>(row)];
    // Unchanged text ends the edit without touching the disk.
    if (caption == entry.caption) {
        return;
    }
    const std::string oldPath = PathBytes(entry.Path());
    if (std::string error = engine_.Rename(oldPath, PathBytes(caption)); !error.empty()) {
        ShowError(error);
        return;
    }
    // The row is updated in place instead of reloading the list; the new path is the old folder
    // joined with the caption's bytes.
    list_.State().RenameEntry(row, caption,
                              PathText(ChildPath(FolderOf(oldPath), PathBytes(caption))));
    if (entry.IsDir()) {
        FollowInCombo(true);
    }
}

void FileListCommands::DeleteItems() {
    // A "|" in the focused path is treated as an archive member, as in Facts; that, the ".." row
    // or a folder that is not real makes this do nothing.
    if (IsParentEntryPath(list_.SelectedFile()) || list_.SelectedFile().contains(u'|') ||
        !InRealFolder()) {
        return;
    }
    int trashed = 0;
    // One question per file: Cancel stops there, No skips the file, Yes or Ok moves it; a failure
    // is shown and the loop goes on.
    for (const std::string& path : SelectedPaths()) {
        const MsgResult answer = dialogs_.Message("Confirm", "Move " + path + " to the Trash?",
                                                  MsgIcon::Warning, MsgButtons::YesNoCancel);
        if (answer == MsgResult::Cancel) {
            break;
        }
        if (answer != MsgResult::Yes && answer != MsgResult::Ok) {
            continue;
        }
        if (std::string error = engine_.MoveToTrash(path); !error.empty()) {
            ShowError(error);
        } else {
            ++trashed;
        }
    }
    // List and tree are refreshed even when nothing was moved.
    list_.UpdateFileList();
    FollowInCombo(true);
    Status(QStringLiteral("%1 file(s) moved to the Trash").arg(trashed));
}

void FileListCommands::EditAttributes() {
    const int row = SelectedRow();
    if (row < 0 || !InRealFolder()) {
        return;
    }
    const std::string path =
        PathBytes(list_.State().Entries()[static_cast<std::size_t>(row)].Path());
    if (IsParentEntryPath(PathText(path))) {
        return;
    }
    // A file whose attributes cannot be read ends the command silently.
    const std::optional<AttributeBoxes> before = ReadAttributeBoxes(path);
    if (!before) {
        return;
    }
    const std::optional<AttributeBoxes> after = attributesRunner(PathText(BaseName(path)), *before);
    if (!after) {
        return;
    }
    // The list is reloaded even after a failed change, so it shows what the file now holds.
    if (std::string error = ApplyAttributeBoxes(path, *before, *after); !error.empty()) {
        ShowError(error);
    }
    list_.UpdateFileList();
}

// mode 2 is a cut and any other value is a copy; RunMenuItem passes 2 or 0.
void FileListCommands::CopyToClip(int mode) {
    if (!InRealFolder()) {
        return;
    }
    // clipMode_ is -1 while the selection is gathered. With an empty selection the clipboard is
    // left as it is, but the mode is still recorded.
    clipMode_ = -1;
    clipFiles_ = SelectedPaths();
    if (clipFiles_.empty()) {
        clipMode_ = mode;
        return;
    }
    const bool cut = mode == 2;
    PutFilesOnClipboard({clipFiles_, cut ? ClipEffect::Cut : ClipEffect::Copy});
    clipMode_ = mode;
    const int count = static_cast<int>(clipFiles_.size());
    Status(cut ? QStringLiteral("%1 file(s) cut to clipboard").arg(count)
               : QStringLiteral("%1 file(s) copied to clipboard").arg(count));
}

void FileListCommands::PasteItems() {
    if (!InRealFolder()) {
        return;
    }
    const ClipFileList files = FilesOnClipboard();
    if (files.paths.empty()) {
        return;
    }
    const bool cut = files.effect == ClipEffect::Cut;
    // A cut is pasted as a move, anything else as a copy.
    const FileOpResult result =
        TransferHere(cut ? DropEffect::Move : DropEffect::Copy, files.paths);
    // Only when every file has moved are none left where the clipboard says; a file kept back
    // (not replaced, failed, cancelled) can still be pasted again.
    const bool allMoved = result.done == static_cast<int>(files.paths.size()) &&
                          result.failures.empty() && !result.cancelled;
    // Example: three files cut, two moved and one not replaced; done is 2, so the clipboard keeps
    // all three paths.
    if (cut && allMoved) {
        ClearClipboard();
    }
}

FileOpResult FileListCommands::TransferHere(DropEffect effect,
                                            const std::vector<std::string>& paths) {
    // None, or a folder that is not real, gives an empty result with nothing done.
    if (!InRealFolder() || effect == DropEffect::None) {
        return {};
    }
    const TransferKind kind = effect == DropEffect::Move   ? TransferKind::Move
                              : effect == DropEffect::Link ? TransferKind::Link
                                                           : TransferKind::Copy;
    // All paths go to the list's current folder in one engine call, which returns the count done,
    // failures and whether it was cancelled.
    const FileOpResult result = engine_.Transfer(kind, paths, PathBytes(list_.Directory()));
    Report(result);
    list_.UpdateFileList();
    // Folders may have arrived: the tree reads them again.
    FollowInCombo(result.done > 0);
    // Example: cancelled after 3 of 10 copies, this reads "Copied 3 of 10 file(s); cancelled."
    Status(TransferDoneText(effect, result.done, static_cast<int>(paths.size()), result.cancelled));
    return result;
}

void FileListCommands::ShellOpenItem() {
    const int row = SelectedRow();
    if (row < 0) {
        return;
    }
    const QString path = list_.State().Entries()[static_cast<std::size_t>(row)].Path();
    if (path.isEmpty() || IsArchivePath(PathBytes(path)) || IsParentEntryPath(path)) {
        return;
    }
    // The desktop's handler opens the file; unlike FindInFolder, a failure is not reported.
    openUrl(QUrl::fromLocalFile(path));
}

void FileListCommands::FindInFolder() {
    if (!InRealFolder()) {
        return;
    }
    // Opens the current folder itself with the desktop's handler, not the selected file.
    if (!openUrl(QUrl::fromLocalFile(list_.Directory()))) {
        ShowError("ERROR - Can't Find file: " + PathBytes(list_.Directory()));
    }
}

void FileListCommands::SendToSpecial(int which) {
    if (!InRealFolder()) {
        return;
    }
    // 0 asks for a folder and copies the selection there; 2 puts the selected paths on the
    // clipboard, one per line; 1 puts the focused file's content there.
    if (which == 0) {
        const QString folder = sendToPathRunner(QString());
        if (!folder.isEmpty()) {
            CopyItemsTo(PathBytes(folder));
        }
        return;
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (which == 2) {
        QStringList lines;
        for (const std::string& path : SelectedPaths()) {
            lines.append(PathText(path));
        }
        clipboard->setText(lines.join(u'\n'));
        return;
    }
    const int row = SelectedRow();
    // Any other number, or no selection, does nothing.
    if (which != 1 || row < 0) {
        return;
    }
    const std::string path =
        PathBytes(list_.State().Entries()[static_cast<std::size_t>(row)].Path());
    if (IsParentEntryPath(PathText(path))) {
        return;
    }
    // Read by its bytes, then judged: a picture named in GBK is still a picture.
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        ShowError("Cannot read " + path);
        return;
    }
    const QByteArray data = QByteArray::fromStdString(*bytes);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    // The format is guessed from the bytes. Only a picture that also decodes goes out as an image;
    // otherwise the file falls through to text.
    if (!QImageReader::imageFormat(&buffer).isEmpty()) {
        const QImage image = QImage::fromData(data);
        if (!image.isNull()) {
            clipboard->setImage(image);
            return;
        }
    }
    // A text goes out in the form the reader would read it in (UTF-16, GBK, ...).
    const DecodedBook text = DecodeBookFile(*bytes, std::nullopt, CodePage::Running());
    clipboard->setText(QString::fromStdString(text.Page().ToUtf8(text.text)));
}

void FileListCommands::SendToShortcut(const std::string& entryPath) {
    const int row = SelectedRow();
    if (row < 0 || !InRealFolder()) {
        return;
    }
    const SendToTarget target = ResolveSendTo(entryPath);
    // A folder target gets a copy of the selection; a program target opens only the focused file;
    // any other kind does nothing.
    if (target.kind == SendToTarget::Kind::Folder) {
        CopyItemsTo(target.target);
        return;
    }
    if (target.kind != SendToTarget::Kind::Program) {
        return;
    }
    const QString file = list_.State().Entries()[static_cast<std::size_t>(row)].Path();
    if (IsParentEntryPath(file)) {
        return;
    }
    const QString program = PathText(target.target);
    const QString folder = PathText(FolderOf(PathBytes(file)));
    // The program starts detached, with the file's own folder as working directory and the file
    // placed into its arguments by WithFile.
    if (!startProgram(program, WithFile(target.arguments, file), folder)) {
        ShowError("ERROR - Can't Open file: " + target.target);
    }
}

void FileListCommands::CopyItemsTo(const std::string& folder) {
    if (!InRealFolder()) {
        return;
    }
    const std::vector<std::string> paths = SelectedPaths();
    if (paths.empty()) {
        return;
    }
    // Unlike TransferHere, the list is not reloaded, since the copies go to `folder`.
    const FileOpResult result = engine_.Transfer(TransferKind::Copy, paths, folder);
    Report(result);
    Status(TransferDoneText(DropEffect::Copy, result.done, static_cast<int>(paths.size()),
                            result.cancelled));
}

// The selection facts from which MenuItemEnabled and SendToItemEnabled decide which items are
// enabled.
MenuFacts FileListCommands::Facts() const {
    MenuFacts facts;
    const std::vector<int> rows = list_.SelectedRows();
    facts.selected = !rows.empty();
    facts.exactlyOne = rows.size() == 1;
    facts.driveList = IsDriveList(PathBytes(list_.Directory()));
    // Counts as an archive when the focused file carries "|" or the list shows an archive path.
    facts.archive =
        list_.SelectedFile().contains(u'|') || IsArchivePath(PathBytes(list_.Directory()));
    facts.parentEntry = IsParentEntryPath(list_.SelectedFile());
    const int row = SelectedRow();
    facts.folder = row >= 0 && list_.State().Entries()[static_cast<std::size_t>(row)].IsDir();
    return facts;
}

// Each action's object name is its item name, which RunMenuItem dispatches on; an item with an
// empty name becomes a separator.
std::unique_ptr<QMenu> FileListCommands::BuildContextMenu() {
    auto menu = std::make_unique<QMenu>(&list_);
    const MenuFacts facts = Facts();
    auto run = [this](QAction* action) { RunMenuItem(action->objectName()); };
    for (const MenuItemSpec& item : ContextMenuItems()) {
        const QString name = QString::fromLatin1(item.name);
        if (name.isEmpty()) {
            QAction* separator = menu->addSeparator();
            separator->setVisible(!item.hidden);
            continue;
        }
        if (name == u"SubMenuSend") {
            QMenu* send = menu->addMenu(QString::fromLatin1(item.caption));
            send->menuAction()->setObjectName(name);
            send->setEnabled(MenuItemEnabled(item.name, facts));
            const auto& fixed = SendToFixedCaptions();
            for (std::size_t i = 0; i < fixed.size(); ++i) {
                QAction* action = send->addAction(fixed[i]);
                action->setObjectName(kSendToPrefix + QString::number(i));
                action->setEnabled(SendToItemEnabled(static_cast<int>(i), facts));
            }
            send->addSeparator();
            // Read again at each build and kept, since RunMenuItem maps a chosen action back to
            // this list by index.
            sendToEntries_ = ListSendTo(sendToFolder_);
            // Menu names carry two digits, so entries 4 to 99.
            const std::size_t shown = std::min<std::size_t>(sendToEntries_.size(), 96);
            for (std::size_t i = 0; i < shown; ++i) {
                QAction* action = send->addAction(sendToEntries_[i].caption);
                action->setObjectName(kSendToPrefix + QString::number(i + 4));
                action->setEnabled(SendToItemEnabled(static_cast<int>(i + 4), facts));
            }
            // The whole submenu reports through one triggered signal that passes the chosen
            // action.
            connect(send, &QMenu::triggered, this, run);
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(name);
        action->setVisible(!item.hidden);
        action->setEnabled(MenuItemEnabled(item.name, facts));
        // Each top-level action has its own connection, which hands that action to run.
        connect(action, &QAction::triggered, this, [run, action] { run(action); });
    }
    return menu;
}

void FileListCommands::ShowContextMenu(const QPoint& globalPos) {
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    // exec blocks until the menu closes, and the menu is deleted on return.
    menu->exec(globalPos);
}

void FileListCommands::RunMenuItem(const QString& name) {
    if (name.startsWith(kSendToPrefix)) {
        bool ok = false;
        // At most two digits are read, so "Send_To12" gives 12, which selects entry 8 of
        // sendToEntries_.
        const int number = name.mid(kSendToPrefix.size(), 2).toInt(&ok);
        if (!ok) {
            return;
        }
        if (number >= 0 && number <= 2) {
            SendToSpecial(number);
        } else if (number >= 4 && number - 4 < static_cast<int>(sendToEntries_.size())) {
            SendToShortcut(sendToEntries_[static_cast<std::size_t>(number - 4)].path);
        }
        return;
    }
    // Names not listed here do nothing.
    if (name == u"ItemOpen") {
        list_.OpenItem();
    } else if (name == u"ItemView") {
        ShellOpenItem();
    } else if (name == u"ItemOpCut") {
        CopyToClip(2);
    } else if (name == u"ItemOpCopy") {
        CopyToClip(0);
    } else if (name == u"ItemOpPaste") {
        PasteItems();
    } else if (name == u"ItemRename") {
        RenameItem();
    } else if (name == u"ItemDelete") {
        DeleteItems();
    } else if (name == u"ItemFileAttr") {
        EditAttributes();
    } else if (name == u"ItemFolder") {
        NewFolder();
    }
}

}  // namespace vellumar
