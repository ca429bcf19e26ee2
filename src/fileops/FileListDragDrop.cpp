/*
 * Lets the files selected in a list be dragged out, and takes local files dropped on the list into
 * its folder, all through an event filter on the list's viewport. A mouse press records where it
 * happened, and a later move may start a drag that blocks until it ends, then lists the folder
 * again if the files were moved away. On a drag entering, the dropped paths and whether they are
 * one program are read once, and every later move renegotiates the effect from that stored state.
 * A drop reads the paths again and hands them to FileListCommands::TransferHere. Scroll direction
 * and a timer scroll the list while a drag rests near its top or bottom edge.
 */
#include "fileops/FileListDragDrop.h"

#include <sys/stat.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>

#include "browser/ArchivePath.h"
#include "browser/LsDirTreeCombo25.h"
#include "browser/LsFileListView25.h"
#include "fileops/FileClipboard.h"
#include "fileops/FileListCommands.h"
#include "fileops/FileNames.h"
#include "platform/qt/PathText.h"

namespace vellumar {
namespace {

// After a drag ends in a move, how long to wait before looking once more whether the files are
// gone from their folder.
constexpr int kSettleMs = 400;

// None maps to IgnoreAction; Effect uses this both to test the offered flags and Negotiate to set
// the drop action.
Qt::DropAction ToQt(DropEffect effect) {
    switch (effect) {
        case DropEffect::Copy:
            return Qt::CopyAction;
        case DropEffect::Move:
            return Qt::MoveAction;
        case DropEffect::Link:
            return Qt::LinkAction;
        case DropEffect::None:
            break;
    }
    return Qt::IgnoreAction;
}

// Any other action, such as the IgnoreAction of a cancelled drag, becomes None.
DropEffect FromQt(Qt::DropAction action) {
    switch (action) {
        case Qt::CopyAction:
            return DropEffect::Copy;
        case Qt::MoveAction:
            return DropEffect::Move;
        case Qt::LinkAction:
            return DropEffect::Link;
        default:
            return DropEffect::None;
    }
}

}  // namespace

// Parented to the list, so it is deleted with it; the filter sits on the viewport because a scroll
// area's mouse and drag events arrive there. The timer only runs once ScrollNearEdge starts it.
FileListDragDrop::FileListDragDrop(TLsFileListView25& list, FileListCommands& commands)
    : QObject(&list), list_(list), commands_(commands) {
    list_.viewport()->setAcceptDrops(true);
    list_.viewport()->installEventFilter(this);
    scrollTimer_.setInterval(kScrollEveryMs);
    connect(&scrollTimer_, &QTimer::timeout, this, &FileListDragDrop::ScrollStep);
}

// Judges program-ness of `files` on every call, whereas Negotiate uses the flag stored on
// entering.
DropEffect FileListDragDrop::EffectFor(const std::vector<std::string>& files,
                                       Qt::KeyboardModifiers keys, Qt::DropActions offered) const {
    return Effect(files, IsSingleProgram(files), keys, offered);
}

DropEffect FileListDragDrop::Effect(const std::vector<std::string>& files, bool singleProgram,
                                    Qt::KeyboardModifiers keys, Qt::DropActions offered) const {
    // While the list's own drag runs, dropping its selection back onto it gives None.
    if (files.empty() || dragging_ || !commands_.InRealFolder()) {
        return DropEffect::None;
    }
    const std::string folder = PathBytes(list_.Directory());
    // Only the first file's folder decides sameFolder and sameVolume.
    const std::string source = FolderOf(files.front());
    DropSituation situation;
    situation.shift = keys.testFlag(Qt::ShiftModifier);
    situation.ctrl = keys.testFlag(Qt::ControlModifier);
    // Of Copy, Move and Link, `allowed` ends up holding exactly those the source offers; e.g.
    // Copy|Move gives {Copy, Move}.
    situation.allowed.clear();
    for (DropEffect effect : {DropEffect::Copy, DropEffect::Move, DropEffect::Link}) {
        if (offered.testFlag(ToQt(effect))) {
            situation.allowed.insert(effect);
        }
    }
    situation.sameFolder = SameFile(source, folder);
    // A negative volume counts as unknown; without the >= 0 test two unknown volumes (-1 == -1)
    // would count as the same one.
    situation.sameVolume = VolumeOf(source) >= 0 && VolumeOf(source) == VolumeOf(folder);
    situation.singleProgram = singleProgram;
    return ChooseDropEffect(situation);
}

// Ignoring the event tells Qt the drop is refused here; the return value lets the Drop case go on
// only when accepted.
bool FileListDragDrop::Negotiate(QDropEvent* event) {
    const DropEffect effect =
        Effect(entering_, enteringProgram_, event->modifiers(), event->possibleActions());
    if (effect == DropEffect::None) {
        event->ignore();
        return false;
    }
    event->setDropAction(ToQt(effect));
    event->accept();
    return true;
}

bool FileListDragDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Arms drag detection; a started drag resets it to (-1, -1).
            pressPoint_ = static_cast<QMouseEvent*>(event)->position().toPoint();
            break;
        case QEvent::MouseMove: {
            auto* move = static_cast<QMouseEvent*>(event);
            // When a drag ran, the move is consumed and not passed on to the view.
            if (StartDragIfMoved(move->position().toPoint(), move->buttons(), move->modifiers())) {
                return true;
            }
            break;
        }
        case QEvent::DragEnter: {
            auto* enter = static_cast<QDragEnterEvent*>(event);
            // Read once on entering; remote and non-file URLs never count.
            entering_ = enter->mimeData() != nullptr ? ReadFileClipData(*enter->mimeData()).paths
                                                     : std::vector<std::string>();
            enteringProgram_ = IsSingleProgram(entering_);
            Negotiate(enter);
            ScrollNearEdge(enter->position().toPoint());
            // Drag events are consumed here and never reach the view's own drop handling.
            return true;
        }
        case QEvent::DragMove: {
            auto* move = static_cast<QDragMoveEvent*>(event);
            Negotiate(move);
            ScrollNearEdge(move->position().toPoint());
            return true;
        }
        case QEvent::DragLeave:
            StopScrolling();
            entering_.clear();
            return true;
        case QEvent::Drop: {
            StopScrolling();
            auto* drop = static_cast<QDropEvent*>(event);
            // Without mime data the paths stored on entering stay in use.
            if (drop->mimeData() != nullptr) {
                entering_ = ReadFileClipData(*drop->mimeData()).paths;
                enteringProgram_ = IsSingleProgram(entering_);
            }
            if (Negotiate(drop)) {
                // entering_ is cleared afterwards whether or not the drop was accepted.
                const std::vector<std::string> files = std::move(entering_);
                commands_.TransferHere(FromQt(drop->dropAction()), files);
            }
            entering_.clear();
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

bool FileListDragDrop::StartDragIfMoved(const QPoint& position, Qt::MouseButtons buttons,
                                        Qt::KeyboardModifiers keys) {
    // Nothing to do without a recorded press or while a drag already runs.
    if (pressPoint_ == QPoint(-1, -1) || dragging_) {
        return false;
    }
    const QPoint delta = position - pressPoint_;
    const std::vector<std::string> files = commands_.SelectedPaths();
    const bool insideArchive = !commands_.InRealFolder();
    // The button tests are exact, so a press with both buttons held counts as neither.
    if (!DragStarts(delta.x(), delta.y(), buttons == Qt::LeftButton, buttons == Qt::RightButton,
                    keys != Qt::NoModifier, !files.empty(), insideArchive)) {
        return false;
    }
    // Disarms the press so the same press cannot start a second drag after exec returns.
    pressPoint_ = QPoint(-1, -1);
    if (commands_.onStatus) {
        commands_.onStatus(QString());
    }
    // Set before exec, which runs a nested event loop until the drag ends; meanwhile Effect
    // refuses drops on this list.
    dragging_ = true;
    auto* drag = new QDrag(&list_);
    drag->setMimeData(MakeFileClipData({files, ClipEffect::Copy}).release());
    drag->setHotSpot(QPoint(16, 16));
    const Qt::DropAction result =
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    dragging_ = false;
    StopScrolling();  // however the drag ended, the list rests
    if (result == Qt::MoveAction) {
        ShowMovedAway();
        // Another program may still be moving when the drag ends; look once more shortly.
        const QString folder = list_.Directory();
        // Files and folder are copied into the lambda; with `this` as context the timer never
        // fires after this object is gone. lstat does not follow links, so a dangling link still
        // counts as present.
        QTimer::singleShot(kSettleMs, this, [this, folder, files] {
            const bool gone = std::any_of(files.begin(), files.end(), [](const std::string& path) {
                struct stat info {};
                return ::lstat(path.c_str(), &info) != 0;
            });
            // Lists again only if at least one file is gone and the list still shows the same
            // folder.
            if (gone && list_.Directory() == folder) {
                ShowMovedAway();
                if (commands_.onStatus) {
                    commands_.onStatus(DragEndedText(DropEffect::Move));
                }
            }
        });
    }
    // After the listing, which shows the first entry's status.
    if (commands_.onStatus) {
        commands_.onStatus(DragEndedText(FromQt(result)));
    }
    // True even for a cancelled drag, since a drag did run and the move is consumed.
    return true;
}

void FileListDragDrop::ScrollNearEdge(const QPoint& position) {
    // E.g. with height 300: y below 15 scrolls up, y 285 or more down, anything between stops.
    const int height = list_.viewport()->height();
    const int direction = position.y() < kScrollZone             ? -1
                          : position.y() >= height - kScrollZone ? 1
                                                                 : 0;
    if (direction == 0) {
        StopScrolling();
        return;
    }
    // A step at once on arriving; the timer goes on while the pointer rests, because a resting
    // drag sends no more moves.
    if (direction != scrollDirection_) {
        scrollDirection_ = direction;
        ScrollStep();
        scrollTimer_.start();
    }
}

void FileListDragDrop::ScrollStep() {
    if (scrollDirection_ == 0) {
        StopScrolling();
        return;
    }
    // One single step, as a click on the scroll bar's arrow does.
    list_.verticalScrollBar()->triggerAction(scrollDirection_ < 0
                                                 ? QAbstractSlider::SliderSingleStepSub
                                                 : QAbstractSlider::SliderSingleStepAdd);
}

void FileListDragDrop::StopScrolling() {
    scrollDirection_ = 0;
    scrollTimer_.stop();
}

void FileListDragDrop::ShowMovedAway() {
    list_.UpdateFileList();
    // The list may have no directory combo.
    if (TLsDirTreeCombo25* combo = list_.DirTree()) {
        combo->RebuildTree();
        combo->SelectPath(list_.Directory());
    }
}

}  // namespace vellumar
