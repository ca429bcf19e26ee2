#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>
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
/// or the drive list, and only local file:// URLs. A drag held near the top or the bottom of
/// the list scrolls it, so that a folder further down can be reached.
class FileListDragDrop final : public QObject {
    Q_OBJECT
public:
    FileListDragDrop(TLsFileListView25& list, FileListCommands& commands);

    /// The effect a drop of `files` would get now with these keys and offered effects.
    DropEffect EffectFor(const std::vector<std::string>& files, Qt::KeyboardModifiers keys,
                         Qt::DropActions offered) const;
    /// True while a drag started from the list is running.
    bool Dragging() const { return dragging_; }

    /// How near the top or bottom edge, in pixels, a drag scrolls the list.
    static constexpr int kScrollZone = 15;
    /// How often the list scrolls on while a drag rests in that zone.
    static constexpr int kScrollEveryMs = 60;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StartDragIfMoved(const QPoint& position, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers keys);
    DropEffect Effect(const std::vector<std::string>& files, bool singleProgram,
                      Qt::KeyboardModifiers keys, Qt::DropActions offered) const;
    bool Negotiate(QDropEvent* event);
    /// Scrolls one step towards the edge `position` is near and keeps scrolling while the drag
    /// stays there; anywhere else the scrolling stops.
    void ScrollNearEdge(const QPoint& position);
    void ScrollStep();
    void StopScrolling();
    /// Lists the folder again after files were moved out of it by a drag.
    void ShowMovedAway();

    TLsFileListView25& list_;
    FileListCommands& commands_;
    QPoint pressPoint_{-1, -1};
    bool dragging_ = false;
    std::vector<std::string> entering_;
    /// Whether `entering_` is one program; judged once on entering, not on every move.
    bool enteringProgram_ = false;
    /// -1 scrolls up, 1 down, 0 not at all.
    int scrollDirection_ = 0;
    QTimer scrollTimer_;
};

}  // namespace vellumar
