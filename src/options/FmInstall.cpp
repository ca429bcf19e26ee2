/*
 * Builds the installation dialog by hand: a frame of four check boxes, all ticked at first, beside
 * a column of OK, Cancel and Clear buttons. OK hands the ticked choices to the shell integration
 * given at construction, and Clear asks it to remove the entries. Either way, any entries it
 * reports as failed are listed in one error message, and then the dialog closes as accepted.
 * Cancel only rejects the dialog.
 */
#include "options/FmInstall.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "app/FontRecord.h"
#include "app/QtFont.h"
#include "platform/Dialogs.h"

namespace vellumar {
namespace {

// Each box starts checked, so OK with nothing changed asks for every entry; the object name lets
// the box be found with findChild.
QCheckBox* AddCheckBox(QVBoxLayout* layout, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromUtf8(caption));
    box->setObjectName(name);
    box->setChecked(true);
    layout->addWidget(box);
    return box;
}

QPushButton* MakeButton(const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(name);
    return button;
}

/// The entries that could not be written or removed; the others are in place.
void TellFailures(const std::vector<std::string>& failures) {
    // An empty list means every entry was changed, so no message appears.
    if (failures.empty()) {
        return;
    }
    // The heading is followed by one line per failure, so two failures give a three-line message.
    std::string text = "Some desktop entries could not be changed:";
    for (const std::string& failure : failures) {
        text += "\n" + failure;
    }
    Dialogs().Message("Error", text, MsgIcon::Error, MsgButtons::Ok);
}

}  // namespace

TFmInstall::TFmInstall(ShellIntegration shell, QWidget* parent)
    : QDialog(parent), shell_(std::move(shell)) {
    BuildControls();
}

void TFmInstall::BuildControls() {
    setObjectName("FmInstall");
    setWindowTitle("Vellumar Install Configure");
    setFont(ToQFont(WindowFont()));

    auto* frame = new QGroupBox;
    auto* boxes = new QVBoxLayout(frame);
    CheckBox3 = AddCheckBox(boxes, "CheckBox3", "Add Program Icon to Start Menu");
    CheckBox4 = AddCheckBox(boxes, "CheckBox4", "Add Program Icon to Desktop");
    CheckBox5 = AddCheckBox(boxes, "CheckBox5", "'Read with Vellumar' Add to system folder menu");
    CheckBox6 = AddCheckBox(boxes, "CheckBox6", "'Read with Vellumar' Add to system file menu");

    OKBtn = MakeButton("OKBtn", "&OK");
    OKBtn->setDefault(true);
    CancelBtn = MakeButton("CancelBtn", "&Cancel");
    Button1 = MakeButton("Button1", "Clear");
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    // The stretch pushes Clear down to the bottom, apart from OK and Cancel.
    buttons->addStretch();
    buttons->addWidget(Button1);

    for (QPushButton* button : {OKBtn, CancelBtn, Button1}) {
        button->setFixedWidth(75);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    // The dialog cannot be resized; with the buttons' width fixed, the frame takes the remaining
    // width through its stretch factor of 1.
    setFixedSize(415, 156);

    connect(OKBtn, &QPushButton::clicked, this, &TFmInstall::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TFmInstall::CancelBtnClick);
    connect(Button1, &QPushButton::clicked, this, &TFmInstall::Button1Click);
}

InstallChoices TFmInstall::Choices() const {
    // The values go in the order of the four boxes: start menu, desktop, folder menu, file menu.
    return {CheckBox3->isChecked(), CheckBox4->isChecked(), CheckBox5->isChecked(),
            CheckBox6->isChecked()};
}

void TFmInstall::OKBtnClick() {
    // Failures are reported but do not keep the dialog open; it is accepted even when some entries
    // failed.
    TellFailures(shell_.Install(Choices()));
    accept();
}

void TFmInstall::CancelBtnClick() {
    reject();
}

void TFmInstall::Button1Click() {
    TellFailures(shell_.Clear());
    accept();
}

}  // namespace vellumar
