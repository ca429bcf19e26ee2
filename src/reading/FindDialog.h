#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vellumar {

/// The small modeless find dialog: forward, case-sensitive search only, so it offers nothing
/// but the text, "Find Next" and "Cancel".
class FindDialog final : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    void SetFindText(const QString& text);
    /// Same as pressing "Find Next".
    void RequestFindNext();

signals:
    void findNext(const QString& text);
    /// The dialog was closed (Cancel, Esc or the window's close button).
    void closed();

protected:
    void done(int result) override;

private:
    QLineEdit* text_;
    QPushButton* findNext_;
};

}  // namespace vellumar
