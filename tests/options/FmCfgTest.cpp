/*
 * Drives the configuration dialog through its widgets against a state loaded from a temporary
 * folder, with fakes standing in for the windows host and the font and colour choosers. Each test
 * builds the dialog with Create, changes controls or clicks buttons, and then checks one or more
 * of these: the widgets, the loaded ApplicationState, the host's recorded calls, or the settings
 * file saved from that state. Edits reach the state only through Apply or OK, and Cancel puts the
 * controls back to what is in force. The grid test sends real mouse and key events to the
 * association grid, so that dialog is shown first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

#include "OptionsFakes.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "app/Lifecycle.h"
#include "options/AssociationGrid.h"
#include "options/FmCfg.h"
#include "options/QtStyleDialogs.h"

namespace vellumar {
namespace {

class FmCfgTest : public ::testing::Test {
protected:
    // The state is loaded before the dialog is built, so a settings file a test writes with
    // dir_.Write beforehand is what the dialog starts from. The completion callback only counts
    // how often the dialog reports its start as done.
    TFmCfg& Create() {
        LoadApplicationState(state_, dir_.Path().string() + "/", "", dir_.Path().string());
        dialog_ = std::make_unique<TFmCfg>(state_, host_, styles_, [this] { ++completions_; });
        return *dialog_;
    }
    // Reads the colour a swatch frame paints from its palette's Window role and converts it with
    // FromQColor, so it compares directly with the integer colours kept in the state, such as
    // 65280 after that colour is chosen.
    std::int32_t SwatchColor(QFrame* swatch) const {
        return FromQColor(swatch->palette().color(QPalette::Window));
    }
    /// A left click at `point` of the grid's viewport.
    void Click(AssociationGrid* grid, QPoint point) const {
        // A press and then a release at the same point make one click. The release carries no held
        // buttons because the left button has just been let go. Both go to the viewport, the
        // widget that takes mouse input in an item view.
        QWidget* viewport = grid->viewport();
        const QPointF local(point);
        const QPointF global(viewport->mapToGlobal(point));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
    }
    // Column 0 holds the check-box state as text: "0" after a box is cleared, and "" for a row
    // that has no box.
    std::string Valid(AssociationGrid* grid, int row) const {
        return grid->item(row, 0)->text().toStdString();
    }

    testing::TempDir dir_;
    // The tests script the dialog's text prompts through its answers and read the messages it
    // records.
    testing::ScriptedDialogs dialogs_;
    testing::RecordingOptionsHost host_;
    testing::ScriptedStyleDialogs styles_;
    ApplicationState state_;
    // Declared after every object passed to the TFmCfg constructor, so it is destroyed before
    // them.
    std::unique_ptr<TFmCfg> dialog_;
    int completions_ = 0;
};

TEST_F(FmCfgTest, CreationFillsTheFourPagesAndCompletesTheStartOnce) {
    TFmCfg& dialog = Create();
    EXPECT_EQ(completions_, 1);
    EXPECT_EQ(dialog.windowTitle(), "Configuration");
    ASSERT_EQ(dialog.PageControl1->count(), 4);
    const char* tabs[] = {"Appearance", "Control", "File Association", "Reading Training"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog.PageControl1->tabText(i), tabs[i]);
    }
    EXPECT_EQ(dialog.ComboBox1->count(), 1);
    EXPECT_EQ(dialog.ComboBox1->currentText(), "Default");
    EXPECT_EQ(SwatchColor(dialog.ShapePaper), 11206655);
    EXPECT_EQ(dialog.SETop->value(), 45);
    EXPECT_EQ(dialog.SESpeedTime->value(), 1200);
    EXPECT_TRUE(dialog.Label8->isHidden());
    EXPECT_TRUE(dialog.CmBGbBig5->isHidden());
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 4) << "the three built-in types and EPUB";
    EXPECT_TRUE(state_.settings->File().SectionExists("face0"));

    dialog.ShowSpeedReadingPage();
    EXPECT_EQ(dialog.PageControl1->currentIndex(), 3);
}

TEST_F(FmCfgTest, FontAndColourChoicesTakeEffectWithApply) {
    TFmCfg& dialog = Create();
    FontRecord serif = state_.appearance.textFont;
    serif.name = "Serif";
    serif.height = -20;
    // The font queue answers the first chooser with the Serif record and then cancels. The colour
    // queue answers 255, then 65280, then cancels. Any chooser opened after that also cancels
    // because its queue is empty.
    styles_.fonts = {serif, std::nullopt};
    styles_.colors = {255, 65280, std::nullopt};

    dialog.SpeedButton2->click();
    // SpeedButton2 opens the font chooser starting from the font in force, and the fake records
    // that starting value.
    EXPECT_EQ(styles_.fontStarts.back(), state_.appearance.textFont);
    dialog.SpeedButton3->click();
    EXPECT_EQ(SwatchColor(dialog.ShapeFont), 255);
    dialog.SpeedButton4->click();
    EXPECT_EQ(SwatchColor(dialog.ShapePaper), 65280);
    dialog.SpeedButton9->click();  // cancelled: nothing changes
    // The colour queue is now empty, so this chooser cancels and the line swatch keeps 0.
    dialog.SpeedButton5->click();
    EXPECT_EQ(SwatchColor(dialog.ShapeLine), 0);
    dialog.SETop->setValue(50);
    EXPECT_EQ(state_.appearance.textFont.name, "Tahoma") << "nothing before Apply";

    // Apply copies all pending choices into the state at once and asks the host a single time to
    // apply the appearance. The title font was never chosen, so it keeps its name.
    dialog.BtnApply->click();
    EXPECT_EQ(state_.appearance.textFont.name, "Serif");
    EXPECT_EQ(state_.appearance.textFont.height, -20);
    EXPECT_EQ(state_.appearance.textFont.color, 255);
    EXPECT_EQ(state_.appearance.scheme.papercolor, 65280);
    EXPECT_EQ(state_.appearance.scheme.margintop, 50);
    EXPECT_EQ(state_.appearance.titleFont.name, "Tahoma");
    EXPECT_EQ(host_.calls, std::vector<std::string>{"ApplyAppearance"});
}

TEST_F(FmCfgTest, SchemesThroughTheControlsAndCancelRestoresWhatIsInForce) {
    TFmCfg& dialog = Create();
    dialog.SETop->setValue(70);
    // The next text prompt is answered with "Night", the name taken when SpeedButton1 adds a
    // scheme.
    dialogs_.textAnswers = {"Night"};
    dialog.SpeedButton1->click();
    EXPECT_EQ(dialog.ComboBox1->count(), 2);
    EXPECT_EQ(dialog.ComboBox1->currentText(), "Night");
    EXPECT_EQ(dialog.SETop->value(), 70) << "unapplied edits stay for Apply";

    // Choosing another scheme loads its stored margins into the controls, replacing the unapplied
    // 70.
    dialog.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(dialog.SETop->value(), 45);
    dialog.CBAutoSort->setChecked(false);
    // Cancel returns the scheme choice and the check box to what the state holds. The reloaded
    // Night scheme shows 45 because it was stored with the values in force when it was added, not
    // with the pending 70.
    dialog.BtnCancel->click();
    EXPECT_EQ(dialog.ComboBox1->currentText(), "Night");
    EXPECT_TRUE(dialog.CBAutoSort->isChecked());
    EXPECT_EQ(dialog.SETop->value(), 45) << "Night as saved: the values in force then";
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // OK commits scheme index 1 and applies the appearance, and the host sees a single call in
    // all.
    dialog.BtnOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(state_.general.face, 1);
    EXPECT_TRUE(state_.general.autosort);
    EXPECT_EQ(host_.calls, std::vector<std::string>{"ApplyAppearance"});
}

// A margin changed and applied, then another scheme chosen and confirmed: the first scheme keeps
// what was applied to it, in this run and in the settings file.
TEST_F(FmCfgTest, ApplyStoresTheSchemeItApplies) {
    dir_.Write("Vellumar.dat", "[face0]\nfacename=Default\n[face1]\nfacename=Night\n");
    TFmCfg& dialog = Create();
    dialog.SETop->setValue(60);
    dialog.BtnApply->click();
    // The margin was already applied to Default, so switching scheme and confirming keeps 60
    // stored with Default.
    dialog.ComboBox1->setCurrentIndex(1);
    dialog.BtnOk->click();
    EXPECT_EQ(state_.general.face, 1);

    dialog.ComboBox1->setCurrentIndex(0);
    EXPECT_EQ(dialog.SETop->value(), 60) << "Default as applied";
    dialog.BtnCancel->click();
    dialog_.reset();
    ASSERT_TRUE(SaveApplicationState(state_));
    const std::string settings = testing::ReadAll(dir_.Path() / "Vellumar.dat");
    // The search starts at the [face0] header, and the hit is checked to lie before [face1], so
    // the margin belongs to the Default section and not to Night.
    const std::size_t face0 = settings.find("[face0]");
    ASSERT_NE(face0, std::string::npos) << settings;
    EXPECT_NE(settings.find("margintop=60", face0), std::string::npos) << settings;
    EXPECT_LT(settings.find("margintop=60", face0), settings.find("[face1]")) << settings;
}

TEST_F(FmCfgTest, TheGridTogglesOnlyOnACheckBoxAndAddsAndDeletesRows) {
    // An empty file mask leaves only the built-in types, so builtIn counts exactly those rows and
    // added rows come after them.
    dir_.Write("Vellumar.dat", "[general]\nfilemask=\n");  // the built-in types alone
    TFmCfg& dialog = Create();
    // Shown so the grid is laid out and visualRect gives the cell rectangles the clicks aim at.
    dialog.show();
    AssociationGrid* grid = dialog.StringGrid1;
    const int builtIn = grid->rowCount();
    dialog.Edit1->setText("doc");
    dialog.CmbFileType->setCurrentIndex(0);
    // SpeedButton7 adds a row from Edit1 and the chosen type. An extension holding ';' or '|' is
    // refused with a message, and no row is added.
    dialog.SpeedButton7->click();
    ASSERT_EQ(grid->rowCount(), builtIn + 1);
    EXPECT_EQ(grid->item(builtIn, 1)->text(), "doc");
    EXPECT_EQ(grid->item(builtIn, 2)->text(), "TXT - Text File");

    dialog.Edit1->setText("d|x");
    dialog.SpeedButton7->click();
    EXPECT_EQ(grid->rowCount(), builtIn + 1);
    EXPECT_EQ(dialogs_.messages.back().text, "File extension cannot contain \";\" or \"|\"!");

    // Only a click inside CheckBoxRect of the cell toggles row 1. Clicks at the cell's corner or
    // in column 1 leave the value alone, and row 0 has no box to toggle.
    const QRect htmValid = grid->visualRect(grid->model()->index(1, 0));
    Click(grid, grid->CheckBoxRect(htmValid).center());
    EXPECT_EQ(Valid(grid, 1), "0");
    Click(grid, htmValid.topLeft() + QPoint(1, 1));
    EXPECT_EQ(Valid(grid, 1), "0") << "beside the check box";
    Click(grid, grid->visualRect(grid->model()->index(1, 1)).center());
    EXPECT_EQ(Valid(grid, 1), "0") << "another column";
    Click(grid, grid->CheckBoxRect(grid->visualRect(grid->model()->index(0, 0))).center());
    EXPECT_EQ(Valid(grid, 0), "") << "the text row has no check box";

    // Space on the current column-0 cell toggles the box as a click does. The cleared "doc" row
    // then stays out of the state's association mask.
    grid->setCurrentCell(builtIn, 0);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(grid, &space);
    EXPECT_EQ(Valid(grid, builtIn), "0");
    EXPECT_EQ(state_.fileTypes.AssociationMask().find("*.doc"), std::string::npos);

    // Deleting row 2 is refused with a message, while deleting the added row works and the count
    // returns to builtIn.
    grid->setCurrentCell(2, 1);
    dialog.SpeedButton8->click();
    EXPECT_EQ(dialogs_.messages.back().text, "Current type cannot be deleted!");
    grid->setCurrentCell(builtIn, 1);
    dialog.SpeedButton8->click();
    EXPECT_EQ(grid->rowCount(), builtIn);
}

}  // namespace
}  // namespace vellumar
