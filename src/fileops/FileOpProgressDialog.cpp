#include "fileops/FileOpProgressDialog.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <limits>

#include "platform/qt/PathText.h"

namespace vellumar {

FileOpProgressDialog::FileOpProgressDialog(QWidget* parent) : parent_(parent) {}

FileOpProgressDialog::~FileOpProgressDialog() = default;

void FileOpProgressDialog::Begin(const std::string& title, std::int64_t totalBytes) {
    total_ = totalBytes;
    suspended_ = 0;
    shownBeforeQuestion_ = false;
    dialog_ = std::make_unique<QProgressDialog>(QString::fromStdString(title),
                                                QStringLiteral("Cancel"), 0, 1000, parent_);
    dialog_->setWindowTitle(QString::fromStdString(title));
    dialog_->setWindowModality(Qt::WindowModal);
    // The dialog would show itself after its minimum duration even while a question of the
    // operation stands; our own timer decides instead, and stops while one is asked.
    dialog_->setMinimumDuration(std::numeric_limits<int>::max());
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
    // As wide as the longest path it shows, from the start: it never jumps while it runs.
    dialog_->setMinimumWidth(kLabelWidth + 2 * dialog_->fontMetrics().averageCharWidth() * 4);
    showTimer_ = new QTimer(dialog_.get());
    showTimer_->setObjectName(QStringLiteral("showTimer"));
    showTimer_->setSingleShot(true);
    showTimer_->setInterval(kShowAfterMs);
    QObject::connect(showTimer_, &QTimer::timeout, dialog_.get(), [this] { ShowWhenDue(); });
    showTimer_->start();
}

void FileOpProgressDialog::ShowWhenDue() {
    if (dialog_ && suspended_ == 0 && !dialog_->wasCanceled()) {
        dialog_->show();
    }
}

bool FileOpProgressDialog::Step(std::int64_t doneBytes, const std::string& current) {
    if (!dialog_) {
        return true;
    }
    const int permille =
        total_ > 0 ? static_cast<int>(std::min<std::int64_t>(1000, doneBytes * 1000 / total_)) : 0;
    const QString path = DisplayName(current);
    dialog_->setLabelText(dialog_->fontMetrics().elidedText(path, Qt::ElideMiddle, kLabelWidth));
    dialog_->setValue(permille);
    QApplication::processEvents();
    return !dialog_->wasCanceled();
}

void FileOpProgressDialog::Suspend() {
    if (!dialog_ || suspended_++ > 0) {
        return;
    }
    showTimer_->stop();
    shownBeforeQuestion_ = dialog_->isVisible();
    dialog_->hide();
}

void FileOpProgressDialog::Resume() {
    if (!dialog_ || suspended_ == 0 || --suspended_ > 0) {
        return;
    }
    // Shown again at once if it was up; else the moment starts again, so a quick rest of the
    // operation still shows nothing.
    if (shownBeforeQuestion_) {
        ShowWhenDue();
    } else {
        showTimer_->start();
    }
}

void FileOpProgressDialog::End() {
    showTimer_ = nullptr;
    dialog_.reset();
}

}  // namespace vellumar
