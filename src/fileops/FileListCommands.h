#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/FileListOperations.h"
#include "fileops/AttributesDialog.h"
#include "fileops/DropEffect.h"
#include "fileops/FileListMenu.h"
#include "fileops/FileOperations.h"
#include "fileops/SendTo.h"
#include "fileops/SendToPathDialog.h"
#include "platform/Dialogs.h"

class QMenu;

namespace vellumar {

class TLsFileListView25;

/// The file operations of one file list: new folder, rename in place, delete to the Trash,
/// attributes, the file clipboard, open with the desktop's program, open the folder in the file
/// manager, "Send to" and the context menu. Installs itself as the list's operations. Nothing
/// is created, pasted or dropped inside an archive listing or the drive list, and the ".."
/// entry never takes part.
class FileListCommands final : public QObject, public IFileListOperations {
    Q_OBJECT
public:
    /// `sendToFolder` holds the "Send to" entries (the data directory's `SendTo`).
    FileListCommands(TLsFileListView25& list, IDialogs& dialogs, std::string sendToFolder);
    ~FileListCommands() override;

    /// Texts for the status bar: what an operation did.
    std::function<void(const QString&)> onStatus;
    /// The attributes dialog; by default the real one.
    AttributesRunner attributesRunner;
    /// The "Send to other folder" dialog; by default the real one.
    SendToPathRunner sendToPathRunner;
    /// Opens a file or folder with the desktop's program; by default QDesktopServices.
    std::function<bool(const QUrl&)> openUrl;
    /// Starts a program with its arguments in a working folder, never through a shell.
    std::function<bool(const QString& program, const QStringList& arguments,
                       const QString& workingFolder)>
        startProgram;
    /// Where long operations show their progress; null shows nothing. By default a dialog.
    void SetProgress(IFileOpProgress* progress);

    void NewFolder() override;
    void RenameItem() override;
    void DeleteItems() override;
    void EditAttributes() override;
    void CopyToClip(int mode) override;
    void PasteItems() override;
    void ShellOpenItem() override;
    void FindInFolder() override;
    bool CanEditCaption(int row) override;
    void CaptionEdited(int row, const QString& caption) override;
    void ShowContextMenu(const QPoint& globalPos) override;

    /// 0 asks for a folder and copies there, 1 puts the selected file's content on the
    /// clipboard, 2 the selected entries' full paths, one per line.
    void SendToSpecial(int which);
    /// Sends the selection to a `SendTo` entry: copies into a folder, or starts a launcher or
    /// program with the selected file's full path as one argument.
    void SendToShortcut(const std::string& entryPath);
    /// Copies the selected entries into `folder`; the list is not listed again.
    void CopyItemsTo(const std::string& folder);
    /// Copies, moves or links `paths` into the list's folder, reports failures, lists again and
    /// shows the count of what was done. Returns what was done.
    FileOpResult TransferHere(DropEffect effect, const std::vector<std::string>& paths);

    /// The full paths put on the clipboard last, and 0 (copy) or 2 (cut); -1 while filling.
    const std::vector<std::string>& ClipFiles() const { return clipFiles_; }
    int ClipMode() const { return clipMode_; }
    /// The facts the context menu's rules read now.
    MenuFacts Facts() const;
    /// The context menu as it pops up now (items named as in ContextMenuItems(), send-to
    /// items "Send_To" + number).
    std::unique_ptr<QMenu> BuildContextMenu();
    /// Runs the menu item called `name`, as a click on it does.
    void RunMenuItem(const QString& name);
    /// The full paths of the selected entries in list order, without "..".
    std::vector<std::string> SelectedPaths() const;
    /// Whether the list shows a real folder (not the drive list, not inside an archive).
    bool InRealFolder() const;
    FileOperations& Engine() { return engine_; }

private:
    int SelectedRow() const;
    void Status(const QString& text);
    void Report(const FileOpResult& result);
    void ShowError(const std::string& text);
    void FollowInCombo(bool rebuild);
    void SelectCaption(const QString& caption);

    TLsFileListView25& list_;
    IDialogs& dialogs_;
    std::string sendToFolder_;
    std::unique_ptr<IFileOpProgress> ownProgress_;
    FileOperations engine_;
    std::vector<std::string> clipFiles_;
    int clipMode_ = 0;
    std::vector<SendToEntry> sendToEntries_;
};

}  // namespace vellumar
