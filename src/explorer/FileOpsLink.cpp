/*
 * Attaches the file-operation commands, drag and drop, and the folder-tree combo to the main
 * window's file list. It is a child QObject of the main window. The constructor creates the three
 * helpers, routes the command status text into a status panel, and registers one handler per tag
 * with the window. It then puts the combo on the toolbar that holds the path combo and links the
 * combo to the list.
 */
#include "explorer/FileOpsLink.h"

#include <QToolBar>

#include "browser/LsDirTreeCombo25.h"
#include "browser/LsFileListView25.h"
#include "explorer/MainCommands.h"
#include "explorer/PathBox.h"
#include "explorer/UnMain.h"
#include "fileops/FileListCommands.h"
#include "fileops/FileListDragDrop.h"
#include "platform/Dialogs.h"
#include "windows/StatusPanels.h"

namespace vellumar {

FileOpsLink::FileOpsLink(TFmMain& main, const std::string& dataDir)
    : QObject(&main),
      commands_(new FileListCommands(main.FileList(), Dialogs(), dataDir + "SendTo")),
      dragDrop_(new FileListDragDrop(main.FileList(), *commands_)),
      combo_(new TLsDirTreeCombo25(&main)) {
    TLsFileListView25& list = main.FileList();
    // Status text from the commands goes to status panel 5.
    commands_->onStatus = [&main](const QString& text) { main.Status().SetText(5, text); };
    main.RegisterCommand(tag::kNewFolder, [&list] { list.NewFolder(); });
    main.RegisterCommand(tag::kDelete, [&list] { list.DeleteItems(); });
    main.RegisterCommand(tag::kRename, [&list] { list.RenameItem(); });
    main.RegisterCommand(tag::kAttributes, [&list] { list.EditAttributes(); });
    main.RegisterCommand(tag::kCut, [&list] { list.CopyToClip(2); });
    main.RegisterCommand(tag::kCopy, [&list] { list.CopyToClip(0); });
    main.RegisterCommand(tag::kPaste, [&list] { list.PasteItems(); });

    combo_->setObjectName(QStringLiteral("LsDirTreeCombo251"));
    // The combo is placed only if the path combo sits directly in a toolbar. Otherwise it is
    // created but never added to a layout.
    if (auto* bar = qobject_cast<QToolBar*>(main.PathCombo().parentWidget())) {
        bar->addWidget(combo_);
    }
    list.SetDirTree(combo_);
    // The combo starts on the folder the list shows.
    combo_->SelectPath(list.Directory());
}

}  // namespace vellumar
