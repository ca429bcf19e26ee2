#include "windows/StatusPanels.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vellumar {

/// One panel's text in a sunken frame. It asks for the room its whole text takes and, given
/// less, shows the text cut with "…", whole in its tool tip.
class StatusPanelText final : public QFrame {
public:
    StatusPanelText(Qt::TextElideMode elide, bool whole, QWidget* parent)
        : QFrame(parent), elide_(elide), whole_(whole) {
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
    }

    const QString& Text() const { return text_; }
    void SetText(const QString& text) {
        text_ = text;
        UpdateToolTip();
        updateGeometry();
        update();
    }
    void SetCentred(bool centred) { centred_ = centred; }

    QSize sizeHint() const override {
        return {Chrome() + TextWidth(text_), fontMetrics().height() + 2 * frameWidth() + 2};
    }
    /// Room for "…" alone, or for the whole text when it must not be cut (the clock).
    QSize minimumSizeHint() const override {
        const QString least = whole_ ? text_ : QStringLiteral("\u2026");
        return {Chrome() + TextWidth(least), sizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        QPainter painter(this);
        const QRect room = TextRoom();
        painter.drawText(room, (centred_ ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter,
                         fontMetrics().elidedText(text_, elide_, room.width()));
    }
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        UpdateToolTip();
    }

private:
    static constexpr int kPadding = 4;

    int Chrome() const { return 2 * frameWidth() + 2 * kPadding; }
    /// Whole pixels that hold the text as the cut measures it (in fractions of a pixel).
    int TextWidth(const QString& text) const {
        return static_cast<int>(std::ceil(QFontMetricsF(font()).horizontalAdvance(text)));
    }
    QRect TextRoom() const { return contentsRect().adjusted(kPadding, 0, -kPadding, 0); }
    void UpdateToolTip() {
        const bool cut = TextWidth(text_) > TextRoom().width();
        setToolTip(cut ? text_ : QString());
    }

    QString text_;
    Qt::TextElideMode elide_;
    bool whole_;
    bool centred_ = false;
};

/// The panels side by side. Each gets the width it asks for; the stretching one (the name)
/// takes what is left over. When the row is too narrow, panels give up room in the order of
/// their rank, lowest first: down to their least width, and then, if that is still too much,
/// altogether. So no two panels ever overlap, however narrow the row.
class StatusPanelRow final : public QWidget {
public:
    explicit StatusPanelRow(QWidget* parent) : QWidget(parent) {}

    /// `panel` is a child of this row.
    void Add(QWidget* panel, int shrinkRank, bool stretch = false) {
        slots_.push_back({panel, shrinkRank, stretch});
    }
    QList<QWidget*> Panels() const {
        QList<QWidget*> panels;
        for (const Slot& slot : slots_) {
            panels << slot.panel;
        }
        return panels;
    }
    /// Places the panels again after a text or a panel's visibility changed.
    void Arrange() {
        updateGeometry();
        Place();
    }

    QSize sizeHint() const override {
        int width = -kSpacing;
        int height = 0;
        for (const Slot& slot : slots_) {
            if (!slot.panel->isHidden()) {
                width += slot.panel->sizeHint().width() + kSpacing;
                height = std::max(height, slot.panel->sizeHint().height());
            }
        }
        return {std::max(width, 0), height};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        Place();
    }

private:
    static constexpr int kSpacing = 2;

    struct Slot {
        QWidget* panel;
        int rank;
        bool stretch;
    };
    /// A shown panel and the width it is given.
    struct Share {
        const Slot* slot;
        int width;
        int least;
    };

    std::vector<Share> Shares() const {
        std::vector<Share> shares;
        for (const Slot& slot : slots_) {
            if (!slot.panel->isHidden()) {
                const int hint = slot.panel->sizeHint().width();
                shares.push_back(
                    {&slot, hint, std::min(hint, slot.panel->minimumSizeHint().width())});
            }
        }
        return shares;
    }

    /// Shares in the order they give up room.
    static std::vector<Share*> ByRank(std::vector<Share>& shares) {
        std::vector<Share*> order;
        for (Share& share : shares) {
            order.push_back(&share);
        }
        std::stable_sort(order.begin(), order.end(), [](const Share* a, const Share* b) {
            return a->slot->rank < b->slot->rank;
        });
        return order;
    }

    static int Needed(const std::vector<Share>& shares) {
        int needed = 0;
        int placed = 0;
        for (const Share& share : shares) {
            if (share.width > 0) {
                needed += share.width;
                ++placed;
            }
        }
        return needed + kSpacing * std::max(placed - 1, 0);
    }

    void Place() {
        std::vector<Share> shares = Shares();
        const int room = width();
        int excess = Needed(shares) - room;
        for (Share* share : ByRank(shares)) {
            if (excess <= 0) {
                break;
            }
            const int cut = std::min(excess, share->width - share->least);
            share->width -= cut;
            excess -= cut;
        }
        for (Share* share : ByRank(shares)) {
            if (excess <= 0) {
                break;
            }
            excess -= share->width + kSpacing;
            share->width = 0;
        }
        if (excess < 0) {
            for (Share& share : shares) {
                if (share.slot->stretch && share.width > 0) {
                    share.width -= excess;
                    break;
                }
            }
        }
        int x = 0;
        for (const Share& share : shares) {
            share.slot->panel->setGeometry(x, 0, share.width, height());
            x += share.width > 0 ? share.width + kSpacing : 0;
        }
    }

    std::vector<Slot> slots_;
};

namespace {

// The order in which panels give up room, first to last.
enum ShrinkRank : int {
    kNameRank,
    kChapterRank,
    kTypeRank,
    kSizeRank,
    kPlaceRank,
    kEncodingRank,
    kLoadRank,
    kPagesRank,
    kClockRank,
};

}  // namespace

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    row_ = new StatusPanelRow(this);
    labels_[kClock] = AddText(kClockRank, true);
    labels_[1] = AddText(kPlaceRank);
    icon_ = new QLabel(row_);
    row_->Add(icon_, kNameRank);
    labels_[2] = new StatusPanelText(Qt::ElideMiddle, false, row_);
    row_->Add(labels_[2], kNameRank, true);
    labels_[3] = AddText(kSizeRank);
    labels_[4] = AddText(kTypeRank);
    gauge_ = new QProgressBar(row_);
    gauge_->setRange(0, 0);
    gauge_->setMaximumWidth(120);
    gauge_->setVisible(false);
    row_->Add(gauge_, kLoadRank);
    labels_[kGauge] = AddText(kLoadRank);
    // The number of "Tot Pages:12345" is what matters: a cut takes the words first.
    labels_[6] = new StatusPanelText(Qt::ElideLeft, false, row_);
    row_->Add(labels_[6], kPagesRank);
    chapter_ = AddText(kChapterRank);
    chapter_->setVisible(false);
    encoding_ = AddText(kEncodingRank);
    encoding_->setObjectName(QStringLiteral("EncodingPanel"));
    encoding_->setVisible(false);
    addWidget(row_, 1);
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &StatusPanels::UpdateClock);
    clock_->start(1000);
    UpdateClock();
}

StatusPanelText* StatusPanels::AddText(int shrinkRank, bool centred) {
    const bool whole = shrinkRank == kClockRank;
    auto* text = new StatusPanelText(Qt::ElideRight, whole, row_);
    text->SetCentred(centred);
    row_->Add(text, shrinkRank);
    return text;
}

QString StatusPanels::Text(int panel) const {
    return labels_.at(static_cast<std::size_t>(panel))->Text();
}

void StatusPanels::SetText(int panel, const QString& text) {
    labels_.at(static_cast<std::size_t>(panel))->SetText(text);
    row_->Arrange();
}

void StatusPanels::SetIcon(const QIcon& icon) {
    icon_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
}

void StatusPanels::SetGauge(bool running) {
    gaugeRunning_ = running;
    gauge_->setVisible(running);
    labels_[kGauge]->setVisible(!running);
    row_->Arrange();
}

void StatusPanels::SetChapterTitle(const QString& title) {
    chapter_->SetText(title);
    chapter_->setVisible(!title.isEmpty());
    row_->Arrange();
}

QString StatusPanels::ChapterTitle() const {
    return chapter_->Text();
}

void StatusPanels::SetEncodingName(const QString& name) {
    encoding_->SetText(name);
    encoding_->setVisible(!name.isEmpty());
    row_->Arrange();
}

QString StatusPanels::EncodingName() const {
    return encoding_->Text();
}

QList<QWidget*> StatusPanels::Panels() const {
    return row_->Panels();
}

QWidget* StatusPanels::TextPanel(int panel) const {
    return labels_.at(static_cast<std::size_t>(panel));
}

void StatusPanels::UpdateClock() {
    SetText(kClock, QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

}  // namespace vellumar
