/*
 * Connects the options and installation dialogs to the explorer and reading windows.
 * WindowsOptionsHost carries the options dialog's requests to those windows: reapplying the
 * appearance, preparing text again, reloading recent files, updating the file-list mask and
 * forgetting extracted archive files. OptionsWindows builds the options dialog with that host and
 * registers the three commands that open the dialogs. It shows each dialog centred over the
 * reading window when that window is visible, else over the explorer, through a replaceable
 * runner.
 */
#include "app/OptionsWindows.h"

#include "app/ApplicationState.h"
#include "browser/ArchiveBrowser.h"
#include "browser/LsFileListView25.h"
#include "explorer/MainCommands.h"
#include "explorer/UnMain.h"
#include "options/FmCfg.h"
#include "options/FmInstall.h"
#include "platform/qt/DialogPlacement.h"
#include "textconv/TextPreparation.h"

namespace vellumar {

WindowsOptionsHost::WindowsOptionsHost(TFmMain& explorer, ApplicationState& state)
    : explorer_(explorer), state_(state) {}

void WindowsOptionsHost::ApplyAppearance() {
    // The book of a reading window gets the appearance only when such a window exists; the preview
    // always does.
    if (IReadingWindow* reading = explorer_.ReadingWindow()) {
        explorer_.ApplyAppearance(reading->Book());
    }
    explorer_.ApplyAppearance(explorer_.Preview());
}

bool WindowsOptionsHost::QuerySaveModified() {
    IReadingWindow* reading = explorer_.ReadingWindow();
    // Without a reading window the answer is true, so going on is allowed; otherwise the reading
    // window's own answer is returned.
    return reading == nullptr || reading->QuerySaveModified();
}

void WindowsOptionsHost::PrepareTextAgain() {
    const std::shared_ptr<TextPreparation>& preparation = TextPreparation::Shared();
    // The reflow switch follows the autosort setting before any text is prepared again.
    preparation->SetReflow(state_.general.autosort);
    IReadingWindow* reading = explorer_.ReadingWindow();
    if (explorer_.isVisible() || reading == nullptr) {
        // The preview loads its file again with the new switches.
        explorer_.LoadBook(explorer_.Preview(), true, false);
        return;
    }
    reading->PrepareTextAgain();
}

void WindowsOptionsHost::ReloadRecentFiles() {
    if (IReadingWindow* reading = explorer_.ReadingWindow(); reading && state_.settings) {
        reading->ReloadRecentFiles(*state_.settings);
    }
}

void WindowsOptionsHost::FileTypesChanged() {
    explorer_.FileList().SetMask(QString::fromStdString(state_.fileTypes.ListMask()));
}

std::string WindowsOptionsHost::ArchiveFolder() {
    return explorer_.FileList().State().Archives().TempFolder();
}

void WindowsOptionsHost::ForgetExtractedFiles() {
    // Replacing the register with an empty one forgets every extracted file it listed.
    explorer_.FileList().State().Archives().Register() = TempRegister{};
}

OptionsWindows::OptionsWindows(TFmMain& explorer, ApplicationState& state)
    : QObject(&explorer), explorer_(explorer), host_(explorer, state) {
    options_ = std::make_unique<TFmCfg>(state, host_, styleDialogs_,
                                        [&explorer] { explorer.CompleteStartup(); });
    // The font and colour choosers open over the options dialog, never behind it.
    styleDialogs_.SetParent(options_.get());
    explorer.RegisterCommand(tag::kOptions, [this] { ShowOptions(false); });
    explorer.RegisterCommand(tag::kSpeedOptions, [this] { ShowSpeedReadingOptions(); });
    explorer.RegisterCommand(tag::kInstall, [this] { ShowInstall(); });
}

OptionsWindows::~OptionsWindows() = default;

QWidget* OptionsWindows::CommandWindow() const {
    IReadingWindow* reading = explorer_.ReadingWindow();
    // A reading window that exists but is hidden does not count, and the explorer is used instead.
    if (reading != nullptr && reading->Widget() != nullptr && reading->Widget()->isVisible()) {
        return reading->Widget();
    }
    return &explorer_;
}

void OptionsWindows::ShowOver(QDialog& dialog) {
    CentreOver(dialog, CommandWindow());
    run_(dialog);
}

void OptionsWindows::ShowOptions(bool speedReadingPage) {
    if (speedReadingPage) {
        options_->ShowSpeedReadingPage();
    }
    ShowOver(*options_);
}

void OptionsWindows::ShowInstall() {
    if (!install_) {
        install_ = std::make_unique<TFmInstall>(ShellIntegrationOfProcess());
    }
    ShowOver(*install_);
}

}  // namespace vellumar
