#include "reading/UnGoPage.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace vellumar {
namespace {

// Room a title bar takes besides its caption: the window's icon and three buttons, about as wide
// as the bar is high, and the margins around them.
int TitleBarChrome(const QFontMetrics& metrics) {
    return 4 * (metrics.height() + 8) + 24;
}

// The width a window needs for the window manager to show its whole caption: captions are
// drawn in a bold face of about the application's size.
int CaptionWidth(const QWidget& window) {
    QFont caption = window.font();
    caption.setBold(true);
    const QFontMetrics metrics(caption);
    return metrics.horizontalAdvance(window.windowTitle()) + TitleBarChrome(metrics);
}

}  // namespace

PageJump GoPageJump(std::int64_t page, int pagesPerScreen, bool fromFirst) {
    const std::int64_t perScreen = std::max(1, pagesPerScreen);
    const std::int64_t screens = (page + perScreen - 1) / perScreen;
    return {screens, fromFirst ? PageMove::Absolute : PageMove::Relative};
}

TFmGoPage::TFmGoPage(QWidget* parent)
    : QDialog(parent),
      fromCurrent_(new QRadioButton(QStringLiteral("From current page"))),
      fromFirst_(new QRadioButton(QStringLiteral("From first page"))),
      total_(new QLabel),
      number_(new QSpinBox) {
    setWindowTitle(QStringLiteral("Please input page number to go"));
    auto* group = new QGroupBox;
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(fromCurrent_);
    groupLayout->addWidget(fromFirst_);
    fromCurrent_->setChecked(true);

    number_->setMinimum(1);
    number_->setValue(1);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(total_);
    numberRow->addWidget(number_, 1);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(numberRow);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The dialog is as small as its contents allow, but never so narrow that the window
    // manager cuts its caption.
    const QMargins margins = layout->contentsMargins();
    group->setMinimumWidth(CaptionWidth(*this) - margins.left() - margins.right());
    number_->setFocus();
}

void TFmGoPage::SetTotalPages(std::int64_t total) {
    const auto limit =
        static_cast<int>(std::clamp<std::int64_t>(total, 1, std::numeric_limits<int>::max()));
    number_->setMaximum(limit);
    total_->setText(QStringLiteral("Tot Pages:  %1").arg(total));
}

bool TFmGoPage::FromFirstPage() const {
    return fromFirst_->isChecked();
}

void TFmGoPage::SetFromFirstPage(bool fromFirst) {
    (fromFirst ? fromFirst_ : fromCurrent_)->setChecked(true);
}

int TFmGoPage::PageNumber() const {
    return number_->value();
}

void TFmGoPage::SetPageNumber(int page) {
    number_->setValue(page);
}

QString TFmGoPage::TotalText() const {
    return total_->text();
}

}  // namespace vellumar
