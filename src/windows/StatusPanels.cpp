#include "windows/StatusPanels.h"

#include <QLabel>
#include <QProgressBar>
#include <QTime>
#include <QTimer>

namespace vellumar {

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    for (int panel = 0; panel < kPanels; ++panel) {
        auto* label = new QLabel(this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        labels_[static_cast<std::size_t>(panel)] = label;
        if (panel == 2) {
            icon_ = new QLabel(this);
            addWidget(icon_);
        }
        if (panel == kGauge) {
            gauge_ = new QProgressBar(this);
            gauge_->setRange(0, 0);
            gauge_->setMaximumWidth(120);
            gauge_->setVisible(false);
            addWidget(gauge_);
        }
        addWidget(label, panel == 2 ? 1 : 0);
    }
    labels_[2]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chapter_ = new QLabel(this);
    chapter_->setFrameShape(QFrame::Panel);
    chapter_->setFrameShadow(QFrame::Sunken);
    chapter_->setVisible(false);
    addPermanentWidget(chapter_);
    encoding_ = new QLabel(this);
    encoding_->setObjectName(QStringLiteral("EncodingPanel"));
    encoding_->setFrameShape(QFrame::Panel);
    encoding_->setFrameShadow(QFrame::Sunken);
    encoding_->setVisible(false);
    addPermanentWidget(encoding_);
    labels_[kClock]->setAlignment(Qt::AlignCenter);
    labels_[kClock]->setMinimumWidth(34);
    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, &StatusPanels::UpdateClock);
    clock_->start(1000);
    UpdateClock();
}

QString StatusPanels::Text(int panel) const {
    return labels_.at(static_cast<std::size_t>(panel))->text();
}

void StatusPanels::SetText(int panel, const QString& text) {
    QLabel* label = labels_.at(static_cast<std::size_t>(panel));
    label->setText(text);
    // Each panel is as wide as its text and a margin, so a narrow window cuts none of them;
    // the name panel (which has the icon beside it) takes what room is left.
    if (panel != kClock && panel != 2) {
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(text) + 12);
    }
}

void StatusPanels::SetIcon(const QIcon& icon) {
    icon_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
}

void StatusPanels::SetGauge(bool running) {
    gaugeRunning_ = running;
    gauge_->setVisible(running);
    labels_[kGauge]->setVisible(!running);
}

void StatusPanels::SetChapterTitle(const QString& title) {
    chapter_->setText(title);
    chapter_->setVisible(!title.isEmpty());
}

QString StatusPanels::ChapterTitle() const {
    return chapter_->text();
}

void StatusPanels::SetEncodingName(const QString& name) {
    encoding_->setText(name);
    encoding_->setVisible(!name.isEmpty());
}

QString StatusPanels::EncodingName() const {
    return encoding_->text();
}

void StatusPanels::UpdateClock() {
    SetText(kClock, QTime::currentTime().toString(QStringLiteral("HH:mm")));
}

}  // namespace vellumar
