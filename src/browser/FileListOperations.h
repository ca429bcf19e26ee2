#pragma once

#include <QPoint>
#include <QString>

namespace vellumar {

/// The file operations of the file list, supplied by the program's file-operation layer so
/// that the list itself never touches the disk beyond listing it. The list forwards its keys,
/// its context menu and the end of a caption edit here.
class IFileListOperations {
public:
    virtual ~IFileListOperations() = default;
    virtual void NewFolder() = 0;
    virtual void RenameItem() = 0;
    virtual void DeleteItems() = 0;
    virtual void EditAttributes() = 0;
    /// `mode` 0 copies, 2 cuts.
    virtual void CopyToClip(int mode) = 0;
    virtual void PasteItems() = 0;
    virtual void ShellOpenItem() = 0;
    virtual void FindInFolder() = 0;
    /// Whether the caption of the entry at `row` may be edited in place now.
    virtual bool CanEditCaption(int row) = 0;
    /// An edit of the caption of the entry at `row` ended with `caption`.
    virtual void CaptionEdited(int row, const QString& caption) = 0;
    /// Pops the context menu up at `globalPos`.
    virtual void ShowContextMenu(const QPoint& globalPos) = 0;
};

}  // namespace vellumar
