#pragma once

#include <QDialog>
#include <functional>

#include "options/CfgModel.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vellumar {

class AssociationGrid;

/// The options dialog: appearance schemes, switches, file associations and the speed-reading
/// settings. Created once at start, third among the windows, and shown modally afterwards;
/// its controls keep their state between showings.
class TFmCfg : public QDialog {
    Q_OBJECT

public:
    /// Fills the controls from the settings in memory, then runs `startupCompletion` (when
    /// given) once: the moment the start-up finishes with every window in place.
    TFmCfg(ApplicationState& state, IOptionsHost& host, IStyleDialogs& styleDialogs,
           const std::function<void()>& startupCompletion = {}, QWidget* parent = nullptr);
    ~TFmCfg() override;

    CfgModel& Model() { return model_; }
    /// Opens on the speed-reading page next time it is shown.
    void ShowSpeedReadingPage();
    /// Shows what the model holds in every control.
    void ShowForm();

    /// Puts the form into effect; false when the reader cancelled the question about an edit.
    bool BtnApplyClick();
    void BtnOkClick();
    /// Cancel, Escape and the window's close button: the settings in force are shown again.
    void reject() override;

    QTabWidget* PageControl1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SpeedButton11 = nullptr;
    QPushButton* SpeedButton2 = nullptr;
    QPushButton* SpeedButton3 = nullptr;
    QPushButton* SpeedButton4 = nullptr;
    QPushButton* SpeedButton5 = nullptr;
    QPushButton* SpeedButton9 = nullptr;
    QPushButton* SpeedButton10 = nullptr;
    QFrame* ShapeFont = nullptr;
    QFrame* ShapePaper = nullptr;
    QFrame* ShapeLine = nullptr;
    QFrame* ShapeTitleFont = nullptr;
    QCheckBox* CBShowLine = nullptr;
    QCheckBox* CBShowPageCnt = nullptr;
    QCheckBox* CBShowTitle = nullptr;
    QSpinBox* SETop = nullptr;
    QSpinBox* SEBottom = nullptr;
    QSpinBox* SELeft = nullptr;
    QSpinBox* SERight = nullptr;
    QSpinBox* SELineSpace = nullptr;

    QCheckBox* CBAutoHtml = nullptr;
    QCheckBox* CBAutoSort = nullptr;
    QCheckBox* CBTrayIcon = nullptr;
    QCheckBox* CBFontSmooth = nullptr;
    QLabel* Label8 = nullptr;
    QComboBox* CmBGbBig5 = nullptr;
    QPushButton* SpeedButton6 = nullptr;

    QLineEdit* Edit1 = nullptr;
    QComboBox* CmbFileType = nullptr;
    QPushButton* SpeedButton7 = nullptr;
    QPushButton* SpeedButton8 = nullptr;
    AssociationGrid* StringGrid1 = nullptr;

    QComboBox* CBSpeedMode = nullptr;
    QSpinBox* SESpeedTime = nullptr;

    QPushButton* BtnApply = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;

private:
    QWidget* BuildAppearancePage();
    QWidget* BuildControlPage();
    QWidget* BuildAssociationPage();
    QWidget* BuildSpeedPage();
    void Connect();
    void ConnectAppearance();
    void ShowSchemes();
    void ChooseFont(FontRecord& font, QFrame* swatch);
    void ChooseColor(std::int32_t& color, QFrame* swatch);
    void AddAssociation();
    void DeleteAssociation();
    void ToggleAssociation(int row);

    CfgModel model_;
    IStyleDialogs& styleDialogs_;
    /// Set while the controls are filled, so that their change signals do not echo back.
    bool showing_ = false;
};

}  // namespace vellumar
