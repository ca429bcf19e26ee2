/*
 * The options dialog keeps its widgets and model_ in step. ShowForm copies the model's form into
 * the widgets with showing_ set, so the change signals raised by those setters are not written
 * back. Otherwise every widget change is written straight into model_.Form() through member
 * pointers. Scheme, association, Apply and Cancel actions go through model_ and then redisplay.
 * The constructor builds the pages, connects the signals, loads the model, shows it and finally
 * runs the optional completion callback.
 */
#include "options/FmCfg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/QtFont.h"
#include "options/AssociationGrid.h"
#include "options/QtStyleDialogs.h"

namespace vellumar {
namespace {

// The swatch only paints this colour because Swatch turned on its auto-filled background.
void ShowColor(QFrame* swatch, std::int32_t color) {
    QPalette palette = swatch->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    swatch->setPalette(palette);
}

/// Sets a control without its change signal reaching the model.
template <typename Widget, typename Setter>
void Quietly(Widget* widget, Setter set) {
    // Restoring the previous blocked state, rather than clearing it, keeps an outer block in force
    // when calls nest.
    const bool blocked = widget->blockSignals(true);
    set(widget);
    widget->blockSignals(blocked);
}

}  // namespace

TFmCfg::TFmCfg(ApplicationState& state, IOptionsHost& host, IStyleDialogs& styleDialogs,
               const std::function<void()>& startupCompletion, QWidget* parent)
    : QDialog(parent), model_(state, host), styleDialogs_(styleDialogs) {
    setObjectName("FmCfg");
    setWindowTitle("Configuration");
    setFont(ToQFont(WindowFont()));

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    // Every tab caption in view at once; the dialog grows to fit them.
    PageControl1->setUsesScrollButtons(false);
    // The pages must be built first, because Connect and ShowForm dereference the members they
    // assign.
    PageControl1->addTab(BuildAppearancePage(), "Appearance");
    PageControl1->addTab(BuildControlPage(), "Control");
    PageControl1->addTab(BuildAssociationPage(), "File Association");
    PageControl1->addTab(BuildSpeedPage(), "Reading Training");

    BtnApply = new QPushButton("&Apply");
    BtnApply->setObjectName("BtnApply");
    BtnOk = new QPushButton("&OK");
    BtnOk->setObjectName("BtnOk");
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton("&Cancel");
    BtnCancel->setObjectName("BtnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BtnApply);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    // The size is fixed at the layout's hint but no smaller than 354 by 329; a hint of 300 by 400
    // gives 354 by 400.
    setFixedSize(sizeHint().expandedTo(QSize(354, 329)));

    Connect();
    // Load runs after Connect, so the first ShowForm relies on showing_ and on signal blocking to
    // keep the loaded values unchanged.
    model_.Load();
    ShowForm();
    if (startupCompletion) {
        startupCompletion();
    }
}

TFmCfg::~TFmCfg() = default;

void TFmCfg::ShowSpeedReadingPage() {
    // Index 3 is the fourth tab added, Reading Training.
    PageControl1->setCurrentIndex(3);
}

void TFmCfg::ShowSchemes() {
    // The scheme combo's handler calls SelectScheme and ShowForm. Without blocking, clear() and
    // addItem() would fire it again while the form is being shown.
    Quietly(ComboBox1, [this](QComboBox* box) {
        box->clear();
        for (const SchemeEntry& entry : model_.Schemes()) {
            box->addItem(QString::fromStdString(entry.name));
        }
        box->setCurrentIndex(model_.SelectedIndex());
    });
}

void TFmCfg::ShowForm() {
    // While this flag is set, the handlers bound in Connect ignore the change signals raised by
    // the setters below.
    showing_ = true;
    const CfgForm& form = model_.Form();
    ShowSchemes();
    ShowColor(ShapeFont, form.textFont.color);
    ShowColor(ShapeTitleFont, form.titleFont.color);
    ShowColor(ShapeLine, form.lineColor);
    ShowColor(ShapePaper, form.paperColor);
    CBShowLine->setChecked(form.showLines);
    CBShowPageCnt->setChecked(form.showPageCnt);
    CBShowTitle->setChecked(form.showTitle);
    SETop->setValue(form.marginTop);
    SEBottom->setValue(form.marginBottom);
    SELeft->setValue(form.marginLeft);
    SERight->setValue(form.marginRight);
    SELineSpace->setValue(form.lineSpace);
    CBTrayIcon->setChecked(form.trayIcon);
    CBAutoHtml->setChecked(form.autoHtml);
    CBAutoSort->setChecked(form.autoSort);
    CBFontSmooth->setChecked(form.fontSmooth);
    CmBGbBig5->setCurrentIndex(form.gbbig5);
    CBSpeedMode->setCurrentIndex(form.speedMode);
    SESpeedTime->setValue(form.speedTime);
    // The grid is refilled from the model's file-type table on every ShowForm.
    StringGrid1->Show(model_.FileTypes());
    showing_ = false;
}

void TFmCfg::Connect() {
    ConnectAppearance();
    auto bindCheck = [this](QCheckBox* box, bool CfgForm::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!showing_) {
                model_.Form().*field = on;
            }
        });
    };
    auto bindSpin = [this](QSpinBox* edit, std::int32_t CfgForm::*field) {
        connect(edit, &QSpinBox::valueChanged, this, [this, field](int value) {
            if (!showing_) {
                model_.Form().*field = value;
            }
        });
    };
    auto bindCombo = [this](QComboBox* box, std::int32_t CfgForm::*field) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, field](int index) {
            // Index -1, which a cleared combo reports, is never stored.
            if (!showing_ && index >= 0) {
                model_.Form().*field = index;
            }
        });
    };
    bindCheck(CBShowLine, &CfgForm::showLines);
    bindCheck(CBShowPageCnt, &CfgForm::showPageCnt);
    bindCheck(CBShowTitle, &CfgForm::showTitle);
    bindCheck(CBTrayIcon, &CfgForm::trayIcon);
    bindCheck(CBAutoHtml, &CfgForm::autoHtml);
    bindCheck(CBAutoSort, &CfgForm::autoSort);
    bindCheck(CBFontSmooth, &CfgForm::fontSmooth);
    bindSpin(SETop, &CfgForm::marginTop);
    bindSpin(SEBottom, &CfgForm::marginBottom);
    bindSpin(SELeft, &CfgForm::marginLeft);
    bindSpin(SERight, &CfgForm::marginRight);
    bindSpin(SELineSpace, &CfgForm::lineSpace);
    bindSpin(SESpeedTime, &CfgForm::speedTime);
    bindCombo(CmBGbBig5, &CfgForm::gbbig5);
    bindCombo(CBSpeedMode, &CfgForm::speedMode);

    connect(SpeedButton6, &QPushButton::clicked, this, [this] { model_.ClearHistory(); });
    connect(SpeedButton7, &QPushButton::clicked, this, &TFmCfg::AddAssociation);
    connect(SpeedButton8, &QPushButton::clicked, this, &TFmCfg::DeleteAssociation);
    connect(StringGrid1, &AssociationGrid::toggleRequested, this, &TFmCfg::ToggleAssociation);
    connect(BtnApply, &QPushButton::clicked, this, &TFmCfg::BtnApplyClick);
    connect(BtnOk, &QPushButton::clicked, this, &TFmCfg::BtnOkClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFmCfg::reject);
}

void TFmCfg::ConnectAppearance() {
    // This handler has no showing_ guard; it relies on ShowSchemes blocking signals. A choice made
    // by the user selects the scheme and reloads every control from the model.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_.SelectScheme(index);
        ShowForm();
    });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] {
        model_.SaveSchemeAs();
        ShowForm();
    });
    connect(SpeedButton11, &QPushButton::clicked, this, [this] {
        model_.DeleteScheme();
        ShowForm();
    });
    connect(SpeedButton2, &QPushButton::clicked, this,
            [this] { ChooseFont(model_.Form().textFont, ShapeFont); });
    connect(SpeedButton3, &QPushButton::clicked, this,
            [this] { ChooseColor(model_.Form().textFont.color, ShapeFont); });
    connect(SpeedButton4, &QPushButton::clicked, this,
            [this] { ChooseColor(model_.Form().paperColor, ShapePaper); });
    connect(SpeedButton5, &QPushButton::clicked, this,
            [this] { ChooseColor(model_.Form().lineColor, ShapeLine); });
    connect(SpeedButton9, &QPushButton::clicked, this,
            [this] { ChooseFont(model_.Form().titleFont, ShapeTitleFont); });
    connect(SpeedButton10, &QPushButton::clicked, this,
            [this] { ChooseColor(model_.Form().titleFont.color, ShapeTitleFont); });
}

void TFmCfg::ChooseFont(FontRecord& font, QFrame* swatch) {
    // An empty optional means the user cancelled, and the font is left as it was. The reference
    // points into model_.Form(), so a chosen font is stored there directly.
    if (std::optional<FontRecord> chosen = styleDialogs_.ChooseFont(font)) {
        font = *chosen;
        ShowColor(swatch, font.color);
    }
}

void TFmCfg::ChooseColor(std::int32_t& color, QFrame* swatch) {
    if (std::optional<std::int32_t> chosen = styleDialogs_.ChooseColor(color)) {
        color = *chosen;
        ShowColor(swatch, color);
    }
}

void TFmCfg::AddAssociation() {
    // On success the new row is the last one, so the cursor moves to it in column 1. On refusal
    // the focus returns to the extension edit.
    if (model_.AddAssociation(Edit1->text().toStdString(),
                              CmbFileType->currentText().toStdString())) {
        StringGrid1->Show(model_.FileTypes());
        StringGrid1->setCurrentCell(StringGrid1->rowCount() - 1, 1);
    } else {
        Edit1->setFocus();
    }
}

void TFmCfg::DeleteAssociation() {
    // currentRow() is -1 when no row is selected, and nothing is deleted then.
    const int row = StringGrid1->currentRow();
    if (row >= 0 && model_.DeleteAssociation(static_cast<std::size_t>(row))) {
        StringGrid1->Show(model_.FileTypes());
    }
}

void TFmCfg::ToggleAssociation(int row) {
    if (row >= 0 && model_.ToggleAssociation(static_cast<std::size_t>(row))) {
        StringGrid1->Show(model_.FileTypes());
    }
}

bool TFmCfg::BtnApplyClick() {
    // The form is shown again whatever Apply returns, so the widgets reflect the model's state
    // afterwards.
    const bool applied = model_.Apply();
    ShowForm();
    return applied;
}

void TFmCfg::BtnOkClick() {
    // The dialog closes only when Apply succeeds; otherwise it stays open with its edits.
    if (BtnApplyClick()) {
        accept();
    }
}

void TFmCfg::reject() {
    // QDialog also calls reject on Escape and on closing the window, so every way out without OK
    // cancels in the model. The form is then shown again from the model.
    model_.Cancel();
    ShowForm();
    QDialog::reject();
}

}  // namespace vellumar
