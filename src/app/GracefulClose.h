#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>

namespace vellumar {

class ExitDialogs;

/// Every way of being asked to end goes through the main window's close, which asks about an
/// unsaved edit and stores what the windows hold.
class GracefulClose final : public QObject {
    Q_OBJECT
public:
    /// `dataDir` receives an unsaved edit that a signal leaves no time to ask about; `dialogs`
    /// are told to stop waiting for answers then.
    GracefulClose(std::string dataDir, ExitDialogs& dialogs);

    /// The main window, once it exists; a request made before is carried out by the start-up.
    void SetWindow(QWidget* mainWindow);
    bool Requested() const { return requested_; }

    /// From "/x" or the desktop: a reader who cancels at the question keeps the program running.
    /// False when the main window refused to close, and when a close is already under way (it
    /// may still be asking the reader, who decides alone).
    bool Request();
    /// From a signal (Ctrl+C, a shutdown): nobody may be there to answer. Boxes that are open
    /// are dismissed and later ones answered alike; an unsaved edit is kept in a recovery file
    /// and the book left as it was; then the main window closes.
    void RequestBySignal();

private:
    void CloseUnattended();

    std::string dataDir_;
    ExitDialogs& dialogs_;
    QPointer<QWidget> window_;
    bool requested_ = false;
    /// Set while Request() waits for the main window's close.
    bool closing_ = false;
    /// Rounds spent waiting for dismissed boxes to give way before closing regardless.
    int dismissRounds_ = 0;
};

/// Dismisses every modal window that is open, the top one first, as its Esc key would:
/// a message box with its dismissing button, a dialog rejected, anything else closed.
void DismissModalWindows();

}  // namespace vellumar
