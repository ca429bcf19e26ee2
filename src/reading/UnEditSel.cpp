/*
 * The edit dialog keeps the book's bytes as memo text: MemoFromBytes and BytesFromMemo convert
 * both ways in the page `page_`, so text, caret and byte counts all go through that page.
 * SetEncoding should come before SetBytes so the memo reads the bytes in the book's page.
 * DeleteAChar works on the bytes: it measures the caret in bytes, drops one byte, refills the memo
 * and puts the caret back by byte count.
 */
#include "reading/UnEditSel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/CodePage.h"
#include "reading/MemoText.h"

namespace vellumar {

TFmEditSel::TFmEditSel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      memo_(new QPlainTextEdit),
      delete_(new QPushButton(QStringLiteral("&Delete a char"))),
      page_(&CodePage::Running()) {
    setWindowTitle(QStringLiteral("Vellumar-Edit Text"));
    setSizeGripEnabled(true);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* ok = new QPushButton(QStringLiteral("&OK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    // With auto-default off on every button, Enter stays with OK even when another button has the
    // focus.
    ok->setDefault(true);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    delete_->setAutoDefault(false);
    // Until a book's page is set, the delete button follows the running page.
    SetEncoding(*page_);
    connect(delete_, &QPushButton::clicked, this, &TFmEditSel::DeleteAChar);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addLayout(buttons);
    resize(520, 360);
    memo_->setFocus();
}

void TFmEditSel::SetEncoding(const CodePage& page) {
    page_ = &page;
    // A stray byte only shifts double-byte text out of step.
    delete_->setVisible(page.IsDoubleByte());
}

void TFmEditSel::SetBytes(std::string_view bytes) {
    memo_->setPlainText(MemoFromBytes(bytes, *page_));
    // Cleared after filling, so Changed reports only edits made since.
    memo_->document()->setModified(false);
    memo_->setFocus();
}

std::string TFmEditSel::Bytes() const {
    return BytesFromMemo(memo_->toPlainText(), *page_);
}

bool TFmEditSel::Changed() const {
    return memo_->document()->isModified();
}

std::size_t TFmEditSel::CaretBytes() const {
    const QString text = memo_->toPlainText();
    return BytesFromMemo(text.left(memo_->textCursor().position()), *page_).size();
}

void TFmEditSel::SetCaretBytes(std::size_t bytes) {
    const QString text = memo_->toPlainText();
    int position = 0;
    std::size_t counted = 0;
    // Surrogate pairs are converted as one character; the walk stops before the character whose
    // bytes would pass `bytes`. For example, "a中" on a double-byte page (1 + 2 bytes) with `bytes`
    // = 2 leaves the caret at 1, before 中.
    while (position < text.size()) {
        int next = position + 1;
        if (text.at(position).isHighSurrogate() && next < text.size()) {
            ++next;
        }
        counted += BytesFromMemo(text.mid(position, next - position), *page_).size();
        if (counted > bytes) {
            break;
        }
        position = next;
    }
    QTextCursor cursor = memo_->textCursor();
    cursor.setPosition(position);
    memo_->setTextCursor(cursor);
}

void TFmEditSel::DeleteAChar() {
    const std::size_t caret = CaretBytes();
    const std::string bytes = Bytes();
    // A caret at or past the end has no byte after it to drop.
    if (caret >= bytes.size()) {
        return;
    }
    memo_->setPlainText(MemoFromBytes(DeleteByteAfter(bytes, caret), *page_));
    // Marks the memo changed so that Changed reports the deletion.
    memo_->document()->setModified(true);
    // If the dropped byte split a character, the caret lands at the character start at or before
    // the same byte count.
    SetCaretBytes(caret);
    memo_->setFocus();
}

}  // namespace vellumar
