/*
 * Lists chapter titles beside the book and maps a chosen row back to its chapter's book offset.
 * ShowChapters adds titles and offsets in step, so row i of the list and offsets_[i] name the same
 * chapter; a click or Enter goes through Choose, which emits chapterChosen with that offset.
 * SetCurrent moves the highlight with the list's signals blocked, and a note label below the list
 * shows while scanning.
 */
#include "windows/ContentsPanel.h"

#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "book/ChapterList.h"

namespace vellumar {

ContentsPanel::ContentsPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel(tr("Contents"), this);
    caption->setContentsMargins(4, 2, 4, 0);
    list_ = new QListWidget(this);
    list_->setUniformItemSizes(true);  // a long book has thousands of chapters
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    note_ = new QLabel(this);
    note_->setContentsMargins(4, 0, 4, 2);
    note_->hide();
    layout->addWidget(caption);
    layout->addWidget(list_, 1);
    layout->addWidget(note_);
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Choose(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { Choose(list_->row(item)); });
    setFocusProxy(list_);
    setMinimumWidth(120);
}

void ContentsPanel::ShowChapters(const ChapterList& chapters) {
    const std::vector<Chapter>& all = chapters.Chapters();
    // A list shorter than the one shown means a fresh scan, so both are emptied and refilled from
    // the start. A list of equal or greater length is taken as an extension of the rows shown, so
    // only entries from offsets_.size() on are added: with 5 shown and 8 found, rows 5 to 7 are
    // added.
    if (all.size() < offsets_.size()) {
        list_->clear();
        offsets_.clear();
    }
    for (std::size_t i = offsets_.size(); i < all.size(); ++i) {
        list_->addItem(QString::fromStdString(all[i].title));
        offsets_.push_back(all[i].offset);
    }
}

void ContentsPanel::SetCurrent(std::optional<std::size_t> index) {
    const QSignalBlocker quiet(list_);
    // Out-of-range indexes are treated like none, clearing both selection and current row.
    if (!index || *index >= offsets_.size()) {
        list_->clearSelection();
        list_->setCurrentRow(-1);
        return;
    }
    list_->setCurrentRow(static_cast<int>(*index));
    list_->scrollToItem(list_->currentItem());
}

void ContentsPanel::SetScanning(bool scanning) {
    note_->setText(scanning ? tr("Scanning...") : QString());
    note_->setVisible(scanning);
}

int ContentsPanel::Count() const {
    return list_->count();
}

int ContentsPanel::CurrentRow() const {
    return list_->currentRow();
}

QString ContentsPanel::TitleAt(int row) const {
    const QListWidgetItem* item = list_->item(row);
    return item != nullptr ? item->text() : QString();
}

void ContentsPanel::Choose(int row) {
    if (row >= 0 && static_cast<std::size_t>(row) < offsets_.size()) {
        emit chapterChosen(offsets_[static_cast<std::size_t>(row)]);
    }
}

}  // namespace vellumar
