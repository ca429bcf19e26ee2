#include "platform/qt/DialogPlacement.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "platform/qt/TitleRoom.h"

namespace vellumar {
namespace {

// How far a centre may be off: the frame of a window not shown yet is only estimated.
constexpr int kFrame = 4;

QRect Screen() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A window the reader works in, shown where `frame` says.
struct ShownWindow {
    explicit ShownWindow(const QRect& frame) {
        widget.setGeometry(frame);
        widget.show();
    }
    QWidget widget;
};

// A small dialog with a layout, as the program's dialogs are.
struct Dialog {
    explicit Dialog(QWidget* parent = nullptr, const QString& title = QStringLiteral("Find"))
        : widget(parent) {
        widget.setWindowTitle(title);
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(new QLabel(QStringLiteral("Text:"), &widget));
    }
    QDialog widget;
};

int CentreOffset(const QWidget& dialog, const QRect& over) {
    return (dialog.frameGeometry().center() - over.center()).manhattanLength();
}

// A dialog kept between showings opens over wherever its window is now.
TEST(DialogPlacementTest, OpensCentredOverTheWindowWhereverItWasMoved) {
    ShownWindow owner({40, 30, 500, 400});
    Dialog dialog(&owner.widget);
    for (const QRect& frame : {QRect(40, 30, 500, 400), QRect(200, 120, 560, 420)}) {
        owner.widget.setGeometry(frame);
        CentreOver(dialog.widget, &owner.widget);
        dialog.widget.show();
        EXPECT_LE(CentreOffset(dialog.widget, owner.widget.frameGeometry()), kFrame) << frame.x();
        dialog.widget.hide();
    }
}

// A window partly off the screen still gets its dialog wholly on it, title bar included.
TEST(DialogPlacementTest, KeepsTheDialogOnTheScreen) {
    const QRect screen = Screen();
    const struct {
        const char* where;
        QRect frame;
    } cases[] = {
        {"above and left", QRect(screen.left() - 400, screen.top() - 300, 420, 320)},
        {"below and right", QRect(screen.right() - 20, screen.bottom() - 20, 420, 320)},
        {"at the very top", QRect(screen.left() + 100, screen.top(), 300, 40)},
    };
    for (const auto& c : cases) {
        ShownWindow owner(c.frame);
        Dialog dialog(&owner.widget);
        dialog.widget.resize(240, 160);
        for (int showing = 0; showing < 2; ++showing) {  // and again once it was shown
            CentreOver(dialog.widget, &owner.widget);
            dialog.widget.show();
            EXPECT_TRUE(screen.contains(dialog.widget.frameGeometry()))
                << c.where << " showing " << showing;
            dialog.widget.hide();
        }
    }
}

TEST(DialogPlacementTest, HangsTheDialogOnTheOwnersWindowEvenFromAChildWidget) {
    ShownWindow owner({40, 30, 500, 400});
    auto* child = new QLabel(QStringLiteral("page"), &owner.widget);
    ShownWindow hiddenParent({300, 300, 200, 200});
    hiddenParent.widget.hide();
    Dialog dialog(&hiddenParent.widget);
    CentreOver(dialog.widget, child);
    ASSERT_NE(dialog.widget.windowHandle(), nullptr);
    EXPECT_EQ(dialog.widget.windowHandle()->transientParent(), owner.widget.windowHandle());
}

// Window managers cut a title that does not fit beside the title bar's buttons.
TEST(DialogPlacementTest, OpensWideEnoughForItsTitle) {
    ShownWindow owner({40, 30, 700, 400});
    Dialog dialog(&owner.widget,
                  QStringLiteral("Information about the selected book and its file"));
    CentreOver(dialog.widget, &owner.widget);
    dialog.widget.show();
    EXPECT_GE(dialog.widget.width(),
              TitleBarWidth(dialog.widget.windowTitle(), dialog.widget.font()));
}

TEST(DialogPlacementTest, WithoutAnOwnerOpensCentredOnTheScreen) {
    Dialog dialog;
    CentreOver(dialog.widget, nullptr);
    dialog.widget.show();
    EXPECT_LE(CentreOffset(dialog.widget, Screen()), kFrame);
}

// The explorer's dialogs are asked for from the reading window while the explorer is hidden.
TEST(DialogPlacementTest, TheWindowInUseIsTheShownOneNotTheHiddenParent) {
    QWidget explorer;
    explorer.setGeometry(10, 10, 300, 200);
    Dialog dialog(&explorer);
    EXPECT_EQ(WindowInUse(&explorer, &dialog.widget), nullptr) << "nothing shown";

    ShownWindow reading({150, 100, 620, 480});
    EXPECT_EQ(WindowInUse(&explorer, &dialog.widget), &reading.widget);
    CentreOverWindowInUse(dialog.widget);
    dialog.widget.show();
    EXPECT_LE(CentreOffset(dialog.widget, reading.widget.frameGeometry()), kFrame);
    EXPECT_NE(WindowInUse(&explorer, &dialog.widget), &dialog.widget) << "never the dialog";
    dialog.widget.hide();

    explorer.show();
    auto* inExplorer = new QLabel(QStringLiteral("list"), &explorer);
    EXPECT_EQ(WindowInUse(inExplorer, &dialog.widget), &explorer) << "a shown parent's window";
}

TEST(DialogPlacementTest, WithNoWindowShownLeavesThePlacementToTheDesktop) {
    QWidget explorer;
    Dialog dialog(&explorer);
    dialog.widget.move(33, 44);
    CentreOverWindowInUse(dialog.widget);
    EXPECT_EQ(dialog.widget.pos(), QPoint(33, 44));
}

}  // namespace
}  // namespace vellumar
