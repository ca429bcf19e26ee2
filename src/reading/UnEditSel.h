#pragma once

#include <QDialog>
#include <string>
#include <string_view>

class QPlainTextEdit;
class QPushButton;

namespace vellumar {

class CodePage;

/// The dialog that edits the selected text (or the screen's text). It works on the book's
/// bytes: what the memo shows converts back to exactly the bytes it was given, and
/// "&Delete a char" drops a single byte, even half of a double-byte character. The bytes are
/// read in the book's own page (`SetEncoding`; the running one until set).
class TFmEditSel final : public QDialog {
    Q_OBJECT
public:
    explicit TFmEditSel(QWidget* parent = nullptr);

    /// The page the book's bytes are held in; "&Delete a char" shows on double-byte pages only.
    void SetEncoding(const CodePage& page);
    const CodePage& Encoding() const { return *page_; }
    /// Fills the memo and forgets earlier changes.
    void SetBytes(std::string_view bytes);
    /// The memo's text as book bytes.
    std::string Bytes() const;
    /// The memo was changed since `SetBytes`; kept apart from the window's unsaved-edit flag so
    /// that a cancelled edit never clears that flag.
    bool Changed() const;

    /// Bytes before the caret.
    std::size_t CaretBytes() const;
    /// Puts the caret after the first `bytes` bytes (at a character start at or before it).
    void SetCaretBytes(std::size_t bytes);
    /// The "&Delete a char" button.
    void DeleteAChar();

    QPlainTextEdit* Memo() { return memo_; }
    QPushButton* DeleteButton() { return delete_; }

private:
    QPlainTextEdit* memo_;
    QPushButton* delete_;
    const CodePage* page_;
};

}  // namespace vellumar
