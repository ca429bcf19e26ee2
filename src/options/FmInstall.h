#pragma once

#include <QDialog>

#include "options/ShellIntegration.h"

class QCheckBox;
class QPushButton;

namespace vellumar {

/// The installation options: which launchers and "Read with Vellumar" commands the desktop
/// gets, and Clear to take them all away again. Shown alone by "-install" and modally by the
/// explorer's install command.
class TFmInstall : public QDialog {
    Q_OBJECT

public:
    explicit TFmInstall(ShellIntegration shell, QWidget* parent = nullptr);

    /// The choices the check boxes show now.
    InstallChoices Choices() const;

    /// Writes the chosen entries (never the programs sub-folder's launcher) and closes.
    void OKBtnClick();
    void CancelBtnClick();
    /// Removes every entry and closes.
    void Button1Click();

    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* Button1 = nullptr;

private:
    void BuildControls();

    ShellIntegration shell_;
};

}  // namespace vellumar
