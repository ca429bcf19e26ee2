#include "fileops/FileOpProgressDialog.h"

#include <QApplication>
#include <QProgressDialog>

#include "platform/qt/PathText.h"

namespace vellumar {

FileOpProgressDialog::FileOpProgressDialog(QWidget* parent) : parent_(parent) {}

FileOpProgressDialog::~FileOpProgressDialog() = default;

void FileOpProgressDialog::Begin(const std::string& title, std::int64_t totalBytes) {
    total_ = totalBytes;
    dialog_ = std::make_unique<QProgressDialog>(QString::fromStdString(title),
                                                QStringLiteral("Cancel"), 0, 1000, parent_);
    dialog_->setWindowTitle(QString::fromStdString(title));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

bool FileOpProgressDialog::Step(std::int64_t doneBytes, const std::string& current) {
    if (!dialog_) {
        return true;
    }
    const int permille =
        total_ > 0 ? static_cast<int>(std::min<std::int64_t>(1000, doneBytes * 1000 / total_)) : 0;
    dialog_->setLabelText(DisplayName(current));
    dialog_->setValue(permille);
    QApplication::processEvents();
    return !dialog_->wasCanceled();
}

void FileOpProgressDialog::End() {
    dialog_.reset();
}

}  // namespace vellumar
