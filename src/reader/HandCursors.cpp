#include "reader/HandCursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vellumar {
namespace {

constexpr int kSide = 32;

// A right hand seen from its back with the index finger raised; `pressed` bends the finger
// down onto the page and lowers the hand a little.
QPainterPath HandOutline(bool pressed) {
    QPainterPath hand;
    const qreal drop = pressed ? 5 : 0;
    const qreal fingerTop = pressed ? 9 : 2;
    hand.addRoundedRect(QRectF(9, fingerTop, 5, 16 - fingerTop + 6), 2.5, 2.5);  // index finger
    hand.addRoundedRect(QRectF(14, 11 + drop, 4.5, 9), 2.2, 2.2);                // middle finger
    hand.addRoundedRect(QRectF(18.5, 12 + drop, 4.5, 8), 2.2, 2.2);              // ring finger
    hand.addRoundedRect(QRectF(23, 13.5 + drop, 4, 7), 2, 2);                    // little finger
    hand.addRoundedRect(QRectF(9, 16 + drop, 18, 12 - drop / 2), 4, 4);          // palm
    QPainterPath thumb;
    thumb.moveTo(10, 25);
    thumb.lineTo(4, 17 + drop / 2);
    thumb.quadTo(3, 14 + drop / 2, 6, 15 + drop / 2);
    thumb.lineTo(11, 19);
    thumb.closeSubpath();
    return hand.united(thumb).simplified();
}

QCursor MakeHand(bool pressed) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(HandOutline(pressed));
    painter.end();
    const int hotY = pressed ? 9 : 2;
    return QCursor(pixmap, 11, hotY);
}

}  // namespace

const QCursor& HandCursor() {
    static const QCursor cursor = MakeHand(false);
    return cursor;
}

const QCursor& HandDownCursor() {
    static const QCursor cursor = MakeHand(true);
    return cursor;
}

}  // namespace vellumar
