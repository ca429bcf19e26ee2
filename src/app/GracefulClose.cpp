#include "app/GracefulClose.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <set>

#include "app/EditRecovery.h"
#include "app/ExitDialogs.h"
#include "explorer/UnMain.h"

namespace vellumar {
namespace {

/// Dismissed boxes leave their event loops once control gets back to them; a window that
/// keeps coming back is not waited for longer than this many rounds.
constexpr int kMaxDismissRounds = 50;

void Dismiss(QWidget& modal) {
    if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
        if (QAbstractButton* escape = box->escapeButton()) {
            escape->click();
            return;
        }
    }
    if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
        dialog->reject();
    }
    if (modal.isVisible()) {
        modal.close();
    }
    if (modal.isVisible()) {
        modal.hide();
    }
}

}  // namespace

void DismissModalWindows() {
    std::set<QWidget*> dismissed;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (!dismissed.insert(modal).second) {
            return;  // it would not go; nothing more can be done from here
        }
        Dismiss(*modal);
    }
}

GracefulClose::GracefulClose(std::string dataDir, ExitDialogs& dialogs)
    : dataDir_(std::move(dataDir)), dialogs_(dialogs) {}

void GracefulClose::SetWindow(QWidget* mainWindow) {
    window_ = mainWindow;
}

bool GracefulClose::Request() {
    requested_ = true;
    if (!window_) {
        return true;
    }
    // A second request while the first close asks about an unsaved edit would find the window
    // "closing" and end the program under the open question, taking the reader's answer away.
    if (closing_) {
        return false;
    }
    closing_ = true;
    const bool closed = window_->close();
    closing_ = false;
    if (!closed) {
        return false;
    }
    QCoreApplication::quit();
    return true;
}

void GracefulClose::RequestBySignal() {
    requested_ = true;
    dialogs_.AnswerUnattended();
    DismissModalWindows();
    // The dismissed boxes return to their callers only once this handler is left; the close
    // waits for that, so that it does not run inside their event loops.
    QTimer::singleShot(0, this, &GracefulClose::CloseUnattended);
}

void GracefulClose::CloseUnattended() {
    if (!window_) {
        return;  // still starting: the start-up closes the window once it exists
    }
    if (QApplication::activeModalWidget() != nullptr && ++dismissRounds_ < kMaxDismissRounds) {
        DismissModalWindows();
        QTimer::singleShot(0, this, &GracefulClose::CloseUnattended);
        return;
    }
    if (auto* explorer = qobject_cast<TFmMain*>(window_.data())) {
        KeepUnsavedEdit(*explorer, dataDir_);
    }
    if (!window_->close()) {
        std::fprintf(stderr, "vellumar: the window refused to close; ending all the same\n");
    }
    QCoreApplication::quit();
}

}  // namespace vellumar
