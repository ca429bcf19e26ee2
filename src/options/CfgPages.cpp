// The four pages of the options dialog: controls, captions and their grouping.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "options/AssociationGrid.h"
#include "options/FmCfg.h"

namespace vellumar {
namespace {

// Sets the Qt object name and hands back the same pointer, so that a widget can be created, named
// and stored in one expression; each widget of these pages is named after the member or caption it
// stands for.
template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QPushButton* Button(const char* name, const char* caption) {
    return Named(new QPushButton(caption), name);
}

QCheckBox* CheckBox(const char* name, const char* caption) {
    return Named(new QCheckBox(caption), name);
}

// Both limits are inclusive. Every margin and line-space edit below uses 1 to 100, so a value of 0
// cannot be entered.
QSpinBox* SpinEdit(const char* name, int minimum, int maximum) {
    auto* edit = Named(new QSpinBox, name);
    edit->setRange(minimum, maximum);
    return edit;
}

/// A colour swatch beside its button.
QFrame* Swatch(const char* name) {
    // The fixed 22 by 18 box shows nothing by itself. Auto-filled background makes the palette's
    // Window colour paint the whole swatch, and that palette colour is what the dialog changes to
    // show a chosen colour.
    auto* swatch = Named(new QFrame, name);
    swatch->setFrameShape(QFrame::Box);
    swatch->setFixedSize(22, 18);
    swatch->setAutoFillBackground(true);
    return swatch;
}

/// A framed row of the Appearance page.
QFrame* Row(std::initializer_list<QWidget*> widgets) {
    // The StyledPanel frame owns the layout. Adding a widget to the layout reparents it to the
    // frame, and the closing stretch keeps the row's widgets packed to the left.
    auto* frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(6, 3, 6, 3);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    layout->addStretch();
    return frame;
}

QLabel* Label(const char* name, const char* caption) {
    return Named(new QLabel(caption), name);
}

}  // namespace

// Must run before the dialog connects signals or shows the form, since both dereference the
// members assigned here. The page takes ownership of every widget through its layouts.
QWidget* TFmCfg::BuildAppearancePage() {
    auto* page = Named(new QWidget, "TabSheet1");
    ComboBox1 = Named(new QComboBox, "ComboBox1");
    ComboBox1->setMinimumWidth(110);
    SpeedButton1 = Button("SpeedButton1", "Save As");
    SpeedButton11 = Button("SpeedButton11", "Delete");
    SpeedButton2 = Button("SpeedButton2", "Text Font");
    ShapeFont = Swatch("ShapeFont");
    SpeedButton3 = Button("SpeedButton3", "Text Color");
    SpeedButton4 = Button("SpeedButton4", "Page Color");
    ShapePaper = Swatch("ShapePaper");
    SpeedButton5 = Button("SpeedButton5", "Line Color");
    ShapeLine = Swatch("ShapeLine");
    CBShowLine = CheckBox("CBShowLine", "Show Line");
    CBShowPageCnt = CheckBox("CBShowPageCnt", "Page Count");
    SpeedButton9 = Button("SpeedButton9", "Header Font");
    ShapeTitleFont = Swatch("ShapeTitleFont");
    SpeedButton10 = Button("SpeedButton10", "Header Color");
    CBShowTitle = CheckBox("CBShowTitle", "Header");

    // A two-by-two grid of caption and edit pairs: Top and Bottom on row 0, Left and Right on row
    // 1.
    auto* margins = Named(new QGroupBox("Margin(pixel)"), "GroupBox1");
    auto* marginGrid = new QGridLayout(margins);
    SETop = SpinEdit("SETop", 1, 100);
    SEBottom = SpinEdit("SEBottom", 1, 100);
    SELeft = SpinEdit("SELeft", 1, 100);
    SERight = SpinEdit("SERight", 1, 100);
    marginGrid->addWidget(Label("Label4", "Top"), 0, 0);
    marginGrid->addWidget(SETop, 0, 1);
    marginGrid->addWidget(Label("Label5", "Bottom"), 0, 2);
    marginGrid->addWidget(SEBottom, 0, 3);
    marginGrid->addWidget(Label("Label6", "Left"), 1, 0);
    marginGrid->addWidget(SELeft, 1, 1);
    marginGrid->addWidget(Label("Label7", "Right"), 1, 2);
    marginGrid->addWidget(SERight, 1, 3);

    auto* lineSpace = Named(new QGroupBox("Line Space(pixel)"), "GroupBox2");
    auto* lineSpaceLayout = new QVBoxLayout(lineSpace);
    SELineSpace = SpinEdit("SELineSpace", 1, 100);
    lineSpaceLayout->addWidget(SELineSpace);
    lineSpaceLayout->addStretch();

    // The stretch factors 3 and 1 split any spare width three to one between the margin group and
    // the line-space group.
    auto* groups = new QHBoxLayout;
    groups->addWidget(margins, 3);
    groups->addWidget(lineSpace, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(4);
    layout->addWidget(Row({Label("Label3", "Scheme"), ComboBox1, SpeedButton1, SpeedButton11}));
    layout->addWidget(Row({SpeedButton2, ShapeFont, SpeedButton3, SpeedButton4, ShapePaper}));
    layout->addWidget(Row({SpeedButton5, ShapeLine, CBShowLine, CBShowPageCnt}));
    layout->addWidget(Row({SpeedButton9, ShapeTitleFont, SpeedButton10, CBShowTitle}));
    layout->addLayout(groups);
    // The stretch takes the remaining height, so the rows stay at the top of the tab.
    layout->addStretch();
    return page;
}

QWidget* TFmCfg::BuildControlPage() {
    auto* page = Named(new QWidget, "TabSheet2");
    CBAutoHtml = CheckBox("CBAutoHtml", "Process Html File Automatically");
    CBAutoSort = CheckBox("CBAutoSort", "Divide paragraph Intelligently");
    CBTrayIcon = CheckBox("CBTrayIcon", "Minimized in System Icon Tray");
    CBFontSmooth = CheckBox("CBFontSmooth", "Smooth Font");
    Label8 = Label("Label8", "Char Code Convert");
    CmBGbBig5 = Named(new QComboBox, "CmBGbBig5");
    // The position of each item is the value stored in the form: the dialog writes the current
    // index into CfgForm::gbbig5, so 0 means no conversion.
    CmBGbBig5->addItems({"Not convert", "Big5->GB code auto", "Gb->Big5 code auto"});
    // The automatic conversion is chosen in the reading window; these stay hidden.
    Label8->hide();
    // Hidden widgets still receive values from the form and still write to it, so the stored
    // conversion setting survives a round trip through the dialog unchanged.
    CmBGbBig5->hide();
    SpeedButton6 = Button("SpeedButton6", "Clear Opened File History");

    auto* layout = new QVBoxLayout(page);
    // The casts give every element the same type, QWidget*, so the braced list can be deduced as
    // an initializer_list.
    for (QWidget* widget : {static_cast<QWidget*>(CBAutoHtml), static_cast<QWidget*>(CBAutoSort),
                            static_cast<QWidget*>(CBTrayIcon), static_cast<QWidget*>(CBFontSmooth),
                            static_cast<QWidget*>(Label8), static_cast<QWidget*>(CmBGbBig5)}) {
        layout->addWidget(widget);
    }
    layout->addStretch();
    auto* clearRow = new QHBoxLayout;
    clearRow->addWidget(SpeedButton6);
    clearRow->addStretch();
    layout->addLayout(clearRow);
    return page;
}

QWidget* TFmCfg::BuildAssociationPage() {
    auto* page = Named(new QWidget, "TabSheet3");
    Edit1 = Named(new QLineEdit, "Edit1");
    CmbFileType = Named(new QComboBox, "CmbFileType");
    // The two entries are the built-in memos of the file-type table, so a new row can take the
    // same memo, and the same first three characters, as the text or HTML rows.
    CmbFileType->addItems(
        {QString::fromUtf8(FileTypeTable::kTextMemo.data(),
                           static_cast<qsizetype>(FileTypeTable::kTextMemo.size())),
         QString::fromUtf8(FileTypeTable::kHtmlMemo.data(),
                           static_cast<qsizetype>(FileTypeTable::kHtmlMemo.size()))});
    // Index -1 leaves nothing selected, so currentText() is empty until the user picks an entry.
    CmbFileType->setCurrentIndex(-1);
    SpeedButton7 = Button("SpeedButton7", "Add");
    SpeedButton8 = Button("SpeedButton8", "Delete");
    StringGrid1 = Named(new AssociationGrid, "StringGrid1");

    auto* fields = new QGridLayout;
    fields->addWidget(Label("Label1", "File Extension"), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(SpeedButton7, 0, 2);
    fields->addWidget(Label("Label2", "File Remark"), 1, 0);
    fields->addWidget(CmbFileType, 1, 1);
    fields->addWidget(SpeedButton8, 1, 2);
    // Only column 1 stretches, so the extension edit and the memo combo take any spare width while
    // the captions and buttons keep their natural size.
    fields->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(fields);
    // Stretch factor 1 gives the grid all the height left under the fields.
    layout->addWidget(StringGrid1, 1);
    return page;
}

QWidget* TFmCfg::BuildSpeedPage() {
    auto* page = Named(new QWidget, "TabSheet4");
    CBSpeedMode = Named(new QComboBox, "CBSpeedMode");
    // The item order is the index stored in CfgForm::speedMode: 0 is Cover Mode, 2 is None.
    CBSpeedMode->addItems({"Cover Mode", "Line Mode", "None"});
    // The speed is counted in characters per minute, as the caption beside it says, from 1 to
    // 60000.
    SESpeedTime = SpinEdit("SESpeedTime", 1, 60000);

    auto* grid = new QGridLayout;
    grid->addWidget(Label("Label9", "SR Mode"), 0, 0);
    grid->addWidget(CBSpeedMode, 0, 1);
    grid->addWidget(Label("Label10", "SR Speed"), 1, 0);
    grid->addWidget(SESpeedTime, 1, 1);
    grid->addWidget(Label("Label11", "(char/min)"), 1, 2);
    // Stretching the empty column 3 keeps columns 0 to 2 at their natural width, aligned to the
    // left.
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    return page;
}

}  // namespace vellumar
