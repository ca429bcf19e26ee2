#include "platform/qt/TitleRoom.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>
#include <algorithm>

namespace vellumar {
namespace {

// The window icon and three buttons with the gaps between them, wide enough for the common
// themes; and how much larger than the application's font a title may be drawn, in percent.
constexpr int kButtonsRoom = 150;
constexpr int kCaptionScale = 115;

}  // namespace

int TitleBarWidth(const QString& title, const QFont& font) {
    QFont caption = font;
    caption.setBold(true);
    return QFontMetrics(caption).horizontalAdvance(title) * kCaptionScale / 100 + kButtonsRoom;
}

void KeepTitleWhole(QWidget& window) {
    const int needed = TitleBarWidth(window.windowTitle(), window.font());
    if (auto* grid = qobject_cast<QGridLayout*>(window.layout())) {
        grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, std::max(grid->columnCount(), 1));
        return;
    }
    window.setMinimumWidth(std::max(window.minimumWidth(), needed));
}

}  // namespace vellumar
