#pragma once

#include <QObject>
#include <string>

namespace vellumar {

class FileListCommands;
class FileListDragDrop;
class TFmMain;
class TLsDirTreeCombo25;

/// Gives the explorer's file list its file operations: commands 13 to 16 and 31 to 33, the
/// list's keys and context menu, drag and drop with their results in status panel 5, and the
/// directory tree combo beside the path box. Owned by the window.
class FileOpsLink final : public QObject {
    Q_OBJECT
public:
    /// `dataDir` holds the `SendTo` folder.
    FileOpsLink(TFmMain& main, const std::string& dataDir);

    FileListCommands& Commands() { return *commands_; }
    TLsDirTreeCombo25& Combo() { return *combo_; }

private:
    FileListCommands* commands_;
    FileListDragDrop* dragDrop_;
    TLsDirTreeCombo25* combo_;
};

}  // namespace vellumar
