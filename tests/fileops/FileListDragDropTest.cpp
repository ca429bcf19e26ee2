/*
 * Tests for dropping files on the list view. FileListDragDrop is attached to the view and to the
 * FileListCommands that do the copying, moving and linking. Each test sends drag enter, move and
 * drop events to the viewport, and the drop's accepted action tells which effect was chosen. A
 * plain drop moves, Ctrl copies and Shift+Ctrl links, except that a lone program is linked by
 * default. Replacing asks first, and a file dropped onto itself is left alone. Status text keeps
 * only the last line.
 */
#include "fileops/FileListDragDrop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "browser/LsFileListView25.h"
#include "fileops/FileClipboard.h"
#include "fileops/FileListCommands.h"

namespace vellumar {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;

/// Lets the event loop run for `ms` milliseconds, timers included.
void RunEventsFor(int ms) {
    // A nested loop quits after ms through a single-shot timer, so the list's scrolling timer can
    // fire in the meantime.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class FileListDragDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("from/a.txt", "a");
        dir.Write("from/b.txt", "b");
        fs::create_directory(P("to"));
        commands.SetProgress(nullptr);
        commands.onStatus = [this](const QString& text) { status = text; };
        view.SetDirectory(QString::fromStdString(P("to") + "/"));
    }
    std::string P(const std::string& relative) const { return (dir.Path() / relative).string(); }
    static std::unique_ptr<QMimeData> Files(const std::vector<std::string>& paths) {
        return MakeFileClipData({paths, ClipEffect::Copy});
    }
    /// Drags `data` over the list with `keys` and drops it; the action the list accepted.
    Qt::DropAction DragAndDrop(const QMimeData& data, Qt::KeyboardModifiers keys,
                               Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction |
                                                         Qt::LinkAction) {
        // Enter, move and drop all use the same point in the viewport.
        const QPointF at(20, 20);
        QDragEnterEvent enter(at.toPoint(), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(view.viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(view.viewport(), &move);
        // As in a real drag, nothing is dropped unless the last move was accepted.
        if (!move.isAccepted()) {
            return Qt::IgnoreAction;
        }
        QDropEvent drop(at, offered, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(view.viewport(), &drop);
        // IgnoreAction stands for both a refused move and a refused drop.
        return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
    }

    testing::TempDir dir;
    testing::TempDir temp;
    testing::ScriptedDialogs dialogs;
    TLsFileListView25 view{nullptr, temp.Path().string()};
    FileListCommands commands{view, dialogs, P("sendto")};
    // Built last, after the view and commands it is handed.
    FileListDragDrop dragDrop{view, commands};
    QString status;
};

TEST_F(FileListDragDropTest, DropsFromTheSameVolumeMoveAndCtrlCopies) {
    EXPECT_EQ(DragAndDrop(*Files({P("from/a.txt")}), Qt::NoModifier), Qt::MoveAction);
    EXPECT_EQ(ReadAll(P("to/a.txt")), "a");
    EXPECT_FALSE(fs::exists(P("from/a.txt")));
    EXPECT_EQ(status, "1 file(s) were moved");

    EXPECT_EQ(DragAndDrop(*Files({P("from/b.txt")}), Qt::ControlModifier), Qt::CopyAction);
    EXPECT_EQ(ReadAll(P("to/b.txt")), "b");
    EXPECT_EQ(ReadAll(P("from/b.txt")), "b");
    EXPECT_EQ(status, "1 file(s) were copied");
    // At least three rows: .., a.txt and b.txt, so the list was read again after the drops.
    EXPECT_GE(view.State().Entries().size(), 3u);  // listed again: .., a.txt, b.txt
}

// A link to a file of the list's folder dropped there, by every effect.
TEST_F(FileListDragDropTest, ADropNeverPutsAFileOntoItself) {
    dir.Write("to/x.txt", "book");
    fs::create_symlink(P("to/x.txt"), P("from/x.txt"));
    struct Case {
        Qt::KeyboardModifiers keys;
        Qt::DropAction action;
        const char* status;
    };
    // The same link is dropped by each effect in turn, and each reports zero done with one
    // Information message.
    const Case cases[] = {
        {Qt::NoModifier, Qt::MoveAction, "0 file(s) were moved"},
        {Qt::ControlModifier, Qt::CopyAction, "0 file(s) were copied"},
        {Qt::ShiftModifier | Qt::ControlModifier, Qt::LinkAction, "0 file(s) were linked"},
    };
    for (const Case& c : cases) {
        dialogs.messages.clear();
        // Yes is queued so that if the drop asked about replacing, the book would be replaced and
        // the checks would fail.
        dialogs.messageAnswers = {MsgResult::Yes};  // a question would be answered "replace"
        EXPECT_EQ(DragAndDrop(*Files({P("from/x.txt")}), c.keys), c.action);
        EXPECT_EQ(ReadAll(P("to/x.txt")), "book") << c.status;
        EXPECT_FALSE(fs::is_symlink(P("to/x.txt"))) << c.status;
        EXPECT_TRUE(fs::is_symlink(P("from/x.txt"))) << c.status;
        EXPECT_EQ(status, c.status);
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.status;
        EXPECT_EQ(dialogs.messages[0].caption, "Information");
        dialogs.messageAnswers.clear();
    }
}

TEST_F(FileListDragDropTest, ShiftCtrlLinksAndOnlyOfferedEffectsAreUsed) {
    EXPECT_EQ(DragAndDrop(*Files({P("from/a.txt")}), Qt::ShiftModifier | Qt::ControlModifier),
              Qt::LinkAction);
    EXPECT_TRUE(fs::is_symlink(P("to/a.txt")));
    EXPECT_EQ(status, "1 file(s) were linked");

    // Only Copy is offered, so a plain drop copies and the source stays.
    EXPECT_EQ(DragAndDrop(*Files({P("from/b.txt")}), Qt::NoModifier, Qt::CopyAction),
              Qt::CopyAction);
    EXPECT_EQ(ReadAll(P("from/b.txt")), "b");
}

TEST_F(FileListDragDropTest, ADropAsksBeforeReplacingAnotherFileByEveryEffect) {
    struct Case {
        Qt::KeyboardModifiers keys;
        MsgResult answer;
        bool replaced;
    };
    const Case cases[] = {
        {Qt::NoModifier, MsgResult::No, false},
        {Qt::ControlModifier, MsgResult::No, false},
        {Qt::ShiftModifier | Qt::ControlModifier, MsgResult::No, false},
        {Qt::NoModifier, MsgResult::Yes, true},
        {Qt::ControlModifier, MsgResult::Yes, true},
        {Qt::ShiftModifier | Qt::ControlModifier, MsgResult::Yes, true},
    };
    for (const Case& c : cases) {
        // Reset before each case. to/a.txt is removed first so the case starts from a plain file,
        // not a link left by the previous case.
        dir.Write("from/a.txt", "new");
        fs::remove(P("to/a.txt"));
        dir.Write("to/a.txt", "old");
        dialogs.messages.clear();
        dialogs.messageAnswers = {c.answer};
        DragAndDrop(*Files({P("from/a.txt")}), c.keys);
        // The message tag is the modifier bits as a number plus the answer.
        const std::string what = std::to_string(c.keys.toInt()) + (c.replaced ? " yes" : " no");
        ASSERT_EQ(dialogs.messages.size(), 1u) << what;
        EXPECT_EQ(dialogs.messages[0].caption, "Confirm") << what;
        EXPECT_EQ(ReadAll(P("to/a.txt")), c.replaced ? "new" : "old") << what;
        // Only a replacing Shift+Ctrl drop leaves a link in the target.
        EXPECT_EQ(fs::is_symlink(P("to/a.txt")),
                  c.replaced && c.keys == (Qt::ShiftModifier | Qt::ControlModifier))
            << what;
        // The source is gone only when it was replaced by a move.
        EXPECT_TRUE(c.replaced || fs::exists(P("from/a.txt"))) << what;
    }
}

TEST_F(FileListDragDropTest, RefusesItsOwnFolderRemoteUrlsArchivesAndTheDriveList) {
    // A file from the list's own folder is refused, even when its path is spelled through "..".
    EXPECT_EQ(DragAndDrop(*Files({P("to/../to/x.txt")}), Qt::NoModifier), Qt::IgnoreAction);
    dir.Write("to/x.txt", "x");
    EXPECT_EQ(DragAndDrop(*Files({P("to/x.txt")}), Qt::ControlModifier), Qt::IgnoreAction);

    QMimeData remote;
    // Only local files can be dropped; https and sftp URLs are refused.
    remote.setUrls({QUrl("https://example.org/book.txt"), QUrl("sftp://host/book.txt")});
    EXPECT_EQ(DragAndDrop(remote, Qt::NoModifier), Qt::IgnoreAction);

    view.SetDirectory("Drives");
    EXPECT_EQ(DragAndDrop(*Files({P("from/a.txt")}), Qt::NoModifier), Qt::IgnoreAction);
    EXPECT_TRUE(fs::exists(P("from/a.txt")));
}

TEST_F(FileListDragDropTest, OnlyAProgramIsLinkedByDefaultNotAFileWithTheExecuteBit) {
    struct Case {
        const char* name;
        std::string content;
        Qt::DropAction action;
    };
    const Case cases[] = {
        // As every file from a FAT stick: the execute bit, but a book.
        {"stick.txt", "a book", Qt::MoveAction},
        {"tool",
         std::string("\x7F"
                     "ELF\x02\x01\x01\x00",
                     8),
         Qt::LinkAction},
        {"run.sh", "#!/bin/sh\n", Qt::LinkAction},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write(std::string("from/") + c.name, c.content).string();
        ::chmod(path.c_str(), 0755);
        EXPECT_EQ(DragAndDrop(*Files({path}), Qt::NoModifier), c.action) << c.name;
        EXPECT_EQ(fs::is_symlink(P(std::string("to/") + c.name)), c.action == Qt::LinkAction)
            << c.name;
        EXPECT_TRUE(fs::exists(P(std::string("to/") + c.name))) << c.name;
    }
    const std::string tool = P("from/tool");
    // Two paths, even with a program among them, get the plain Move effect.
    EXPECT_EQ(dragDrop.EffectFor({tool, P("from/a.txt")}, Qt::NoModifier,
                                 Qt::CopyAction | Qt::MoveAction | Qt::LinkAction),
              DropEffect::Move)
        << "two files are never one program";
}

// Dragging files to a folder further down the list: held near an edge, the list scrolls.
TEST_F(FileListDragDropTest, ADragNearTheTopOrBottomEdgeScrollsTheList) {
    // Sixty extra folders make the list taller than the 200 pixel view, so it can scroll.
    for (int i = 0; i < 60; ++i) {
        fs::create_directory(P("to/folder" + std::to_string(100 + i)));
    }
    view.UpdateFileList();
    view.resize(300, 200);
    // The view is shown so the viewport gets its real height.
    view.show();
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const std::unique_ptr<QMimeData> data = Files({P("from/a.txt")});
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    auto moveTo = [&](int y) {
        QDragMoveEvent move(QPoint(50, y), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
    };
    QDragEnterEvent enter(QPoint(50, 100), offered, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &enter);
    EXPECT_EQ(bar->value(), 0);
    const int bottom = view.viewport()->height();

    // Five pixels above the bottom edge is inside the scroll zone.
    moveTo(bottom - 5);
    const int down = bar->value();
    EXPECT_GT(down, 0) << "a step at once near the bottom";
    // Five timer periods give the timer room to scroll further.
    RunEventsFor(5 * FileListDragDrop::kScrollEveryMs);
    EXPECT_GT(bar->value(), down) << "and on while the drag rests there";

    moveTo(bottom / 2);
    const int stopped = bar->value();
    RunEventsFor(3 * FileListDragDrop::kScrollEveryMs);
    EXPECT_EQ(bar->value(), stopped) << "the middle of the list does not scroll";

    // Just inside kScrollZone of the top edge, the list scrolls back up at once.
    moveTo(FileListDragDrop::kScrollZone - 1);
    EXPECT_LT(bar->value(), stopped) << "near the top it scrolls back up";
    // Leaving stops the timer, so the value stays put over the next periods.
    QDragLeaveEvent leave;
    QApplication::sendEvent(view.viewport(), &leave);
    const int left = bar->value();
    RunEventsFor(3 * FileListDragDrop::kScrollEveryMs);
    EXPECT_EQ(bar->value(), left) << "leaving the list stops the scrolling";
    EXPECT_TRUE(fs::exists(P("from/a.txt"))) << "nothing was dropped";
}

}  // namespace
}  // namespace vellumar
