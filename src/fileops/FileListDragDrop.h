#pragma once

#include <QObject>
#include <QPoint>
#include <string>
#include <vector>

#include "fileops/DropEffect.h"

class QDropEvent;
class QMimeData;

namespace vellumar {

class FileListCommands;
class TLsFileListView25;

/// Drag and drop of files on a file list: the selection is dragged out (copy, move or link),
/// and local files dropped on the list go into its folder with the effect the keys and
/// volumes choose. The list accepts nothing while its own drag runs, nothing inside an archive
/// or the drive list, and only local file:// URLs.
class FileListDragDrop final : public QObject {
    Q_OBJECT
public:
    FileListDragDrop(TLsFileListView25& list, FileListCommands& commands);

    /// The effect a drop of `files` would get now with these keys and offered effects.
    DropEffect EffectFor(const std::vector<std::string>& files, Qt::KeyboardModifiers keys,
                         Qt::DropActions offered) const;
    /// True while a drag started from the list is running.
    bool Dragging() const { return dragging_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StartDragIfMoved(const QPoint& position, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers keys);
    bool Negotiate(QDropEvent* event);
    /// Lists the folder again after files were moved out of it by a drag.
    void ShowMovedAway();

    TLsFileListView25& list_;
    FileListCommands& commands_;
    QPoint pressPoint_{-1, -1};
    bool dragging_ = false;
    std::vector<std::string> entering_;
};

}  // namespace vellumar
