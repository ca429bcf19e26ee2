// The status panels share any width without overlapping, and show whole texts while there is
// room.
#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QRect>
#include <QVBoxLayout>

#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

/// What a loaded big book with a long name shows.
void FillWithALongBook(StatusPanels& status) {
    status.SetText(1, QStringLiteral("1234/5678"));
    status.SetText(2, QStringLiteral("A very long file name of a novel somebody downloaded from "
                                     "the web, first part, complete edition, final.txt"));
    status.SetText(3, QStringLiteral("204800KB,2026-12-13 09:45"));
    status.SetText(4, QStringLiteral("plain text document"));
    status.SetText(5, QStringLiteral("123456 MS"));
    status.SetText(6, QStringLiteral("Tot Pages:4000000"));
    status.SetChapterTitle(QStringLiteral("Chapter 1234: the title of a chapter that goes on"));
    status.SetEncodingName(QStringLiteral("UTF-16LE"));
}

/// The widgets that draw something of their own (no shown children), in the bar's coordinates.
QList<QRect> DrawnPanels(const StatusPanels& status) {
    QList<QRect> drawn;
    for (const QWidget* widget : status.findChildren<QWidget*>()) {
        bool leaf = true;
        for (const QWidget* child : widget->findChildren<QWidget*>()) {
            leaf = leaf && !child->isVisible();
        }
        const QRect area(widget->mapTo(&status, QPoint(0, 0)), widget->size());
        if (leaf && widget->isVisible() && !area.isEmpty()) {
            drawn << area;
        }
    }
    return drawn;
}

/// A window at the bottom of which the panels sit. Like the top windows it has a minimum size
/// of its own, which wins over what its layout would ask for.
struct PanelWindow {
    PanelWindow() {
        window.setMinimumSize(100, 50);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addStretch(1);
        layout->addWidget(status);
        window.show();
    }

    void Resize(int width) {
        window.resize(width, 200);
        window.layout()->activate();
        QApplication::sendPostedEvents();
        ASSERT_EQ(status->width(), width);
    }

    QWidget window;
    StatusPanels* status = new StatusPanels(&window);
};

TEST(StatusPanelsTest, PanelsNeverOverlapAtAnyWidth) {
    PanelWindow host;
    StatusPanels& status = *host.status;
    FillWithALongBook(status);
    for (bool loading : {false, true}) {
        status.SetGauge(loading);
        for (int width : {120, 300, 530, 700, 1000, 1600}) {
            SCOPED_TRACE(testing::Message() << "width " << width << (loading ? ", loading" : ""));
            host.Resize(width);
            const QList<QRect> drawn = DrawnPanels(status);
            ASSERT_GE(drawn.size(), 3);
            for (int i = 0; i < drawn.size(); ++i) {
                EXPECT_TRUE(status.rect().contains(drawn[i])) << i;
                for (int j = i + 1; j < drawn.size(); ++j) {
                    EXPECT_FALSE(drawn[i].intersects(drawn[j])) << i << " and " << j;
                }
            }
        }
    }
}

TEST(StatusPanelsTest, TextsShowWholeWhileThereIsRoomAndThePageTotalLongest) {
    PanelWindow host;
    StatusPanels& status = *host.status;
    FillWithALongBook(status);
    host.Resize(2000);
    for (const QWidget* panel : status.Panels()) {
        if (!panel->isHidden()) {
            EXPECT_GE(panel->width(), panel->sizeHint().width());
            EXPECT_TRUE(panel->toolTip().isEmpty());
        }
    }
    // The narrowest reading window: the name gives way and shows whole in its tool tip; the
    // clock and the page total stay whole.
    host.Resize(530);
    const QWidget* name = status.TextPanel(2);
    EXPECT_LT(name->width(), name->sizeHint().width());
    EXPECT_EQ(name->toolTip(), status.Text(2));
    for (int panel : {StatusPanels::kClock, 6}) {
        const QWidget* whole = status.TextPanel(panel);
        EXPECT_GE(whole->width(), whole->sizeHint().width()) << panel;
    }
}

}  // namespace
}  // namespace vellumar
