#pragma once

#include <QStringList>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

namespace vellumar {

class TFmGoPage;
class TFmEditSel;

/// The reading window's file choosers, modal dialogs and hand-overs to the desktop, so that
/// tests answer them and nothing waits on a window.
class IBookDialogs {
public:
    virtual ~IBookDialogs() = default;
    /// The open dialog; nullopt when cancelled.
    virtual std::optional<std::string> ChooseOpenFile(QWidget* parent, const QStringList& filters,
                                                      const std::string& folder) = 0;
    /// The save dialog proposing `proposed`; asks before overwriting; nullopt when cancelled.
    virtual std::optional<std::string> ChooseSaveFile(QWidget* parent,
                                                      const std::string& proposed) = 0;
    /// Shows the go-to-page dialog modally; true when closed with OK.
    virtual bool RunGoPage(TFmGoPage& dialog) = 0;
    /// Shows the edit dialog modally; true when closed with OK.
    virtual bool RunEditSel(TFmEditSel& dialog) = 0;
    /// Opens a file with the desktop's program for its type; false when that failed.
    virtual bool OpenExternally(const std::string& path) = 0;
};

/// Sets up `dialog` as the open dialog: the filters, matched whatever the letter case of the
/// extensions, and the folder it starts in.
void ConfigureOpenDialog(QFileDialog& dialog, const QStringList& filters,
                         const std::string& folder);

/// The real dialogs.
class QtBookDialogs final : public IBookDialogs {
public:
    std::optional<std::string> ChooseOpenFile(QWidget* parent, const QStringList& filters,
                                              const std::string& folder) override;
    std::optional<std::string> ChooseSaveFile(QWidget* parent,
                                              const std::string& proposed) override;
    bool RunGoPage(TFmGoPage& dialog) override;
    bool RunEditSel(TFmEditSel& dialog) override;
    bool OpenExternally(const std::string& path) override;
};

}  // namespace vellumar
