#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "options/InstallMode.h"
#include "options/OptionsHost.h"
#include "options/QtStyleDialogs.h"

class QDialog;
class QWidget;

namespace vellumar {

struct ApplicationState;
class TFmCfg;
class TFmInstall;
class TFmMain;

/// The options dialog's way into the two top windows.
class WindowsOptionsHost final : public IOptionsHost {
public:
    WindowsOptionsHost(TFmMain& explorer, ApplicationState& state);

    void ApplyAppearance() override;
    bool QuerySaveModified() override;
    void PrepareTextAgain() override;
    void ReloadRecentFiles() override;
    void FileTypesChanged() override;
    std::string ArchiveFolder() override;
    void ForgetExtractedFiles() override;

private:
    TFmMain& explorer_;
    ApplicationState& state_;
};

/// The options dialog, created third at start, and the installation dialog, created on first
/// use, with the commands that show them: 81 (options), 76 (speed-reading options) and 82
/// (install). A child of the explorer window, so that both dialogs go with it. Each dialog opens
/// centred over the window whose command showed it: the reading window while a book is read,
/// else the explorer.
class OptionsWindows final : public QObject {
    Q_OBJECT

public:
    /// Creates the options dialog, whose creation completes the start-up, and takes over the
    /// three commands of `explorer`.
    OptionsWindows(TFmMain& explorer, ApplicationState& state);
    ~OptionsWindows() override;

    TFmCfg& Options() { return *options_; }
    /// How the dialogs are shown; tests answer them instead of waiting.
    void SetDialogRunner(DialogRunner run) { run_ = std::move(run); }

    void ShowOptions(bool speedReadingPage);
    /// Speed > "Speed Read Options" of the reading window: the options on their speed-reading
    /// page.
    void ShowSpeedReadingOptions() { ShowOptions(true); }
    void ShowInstall();

private:
    /// The top window in use, over which a dialog opens.
    QWidget* CommandWindow() const;
    void ShowOver(QDialog& dialog);

    TFmMain& explorer_;
    WindowsOptionsHost host_;
    QtStyleDialogs styleDialogs_;
    DialogRunner run_ = ExecDialog;
    // Declared last, so destroyed first: the dialogs use what is above.
    std::unique_ptr<TFmInstall> install_;
    std::unique_ptr<TFmCfg> options_;
};

}  // namespace vellumar
