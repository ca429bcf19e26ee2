/*
 * A bookmark dialog with two modes that share one list and one file. The constructor loads the
 * list from the bookmark file under the data directory, builds the widgets and fills the grid.
 * ShowAdd or ShowManage then picks the visible panel through SetMode and runs the dialog through
 * runner_. Adding, moving and deleting change list_ in memory and refill the grid. done() saves
 * when the dialog closes, and the destructor writes once more if anything is still unsaved.
 * ReadCurrent hands the selected bookmark's file and offset to the host.
 */
#include "collections/UnMark.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <charconv>

#include "collections/CollectionFiles.h"
#include "collections/CollectionTree.h"
#include "collections/DialogFont.h"
#include "collections/StoredText.h"
#include "platform/Dialogs.h"
#include "platform/qt/DialogPlacement.h"

namespace vellumar {
namespace {

// Turns UTF-8 bytes from the list into the text the widgets show.
QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Parses the whole string as a positive decimal and falls back to 1 otherwise. For example, "250"
// gives 250, while "250x", "0", "-5", "" or a number too large for int64 all give 1.
std::int64_t OffsetOf(const std::string& position) {
    std::int64_t offset = 1;
    const char* end = position.data() + position.size();
    auto result = std::from_chars(position.data(), end, offset);
    return result.ec == std::errc() && result.ptr == end && offset > 0 ? offset : 1;
}

}  // namespace

TFmMark::TFmMark(const std::string& dataDir, ICollectionsHost& host, QWidget* parent)
    : QDialog(parent), host_(host), file_(dataDir + kBookmarkFile), list_(file_.Load()) {
    BuildControls();
    FillGrid(0);
}

// Write saves only a modified list and reports its own error; unlike Save, it does not refill the
// grid of a dialog that is going away.
TFmMark::~TFmMark() {
    Write();
}

void TFmMark::BuildControls() {
    setWindowTitle(QStringLiteral("Vellumar Bookmark Manager"));
    setFont(DialogFont());
    setFixedSize(644, 475);

    ui_.addPanel = new QWidget(this);
    ui_.name = new QLineEdit(ui_.addPanel);
    ui_.text = new QLineEdit(ui_.addPanel);
    ui_.file = new QLineEdit(ui_.addPanel);
    ui_.position = new QLineEdit(ui_.addPanel);
    ui_.percent = new QLineEdit(ui_.addPanel);
    // These three fields show the place that ShowAdd fills in. Only the name and the text info can
    // be typed.
    for (QLineEdit* shown : {ui_.file, ui_.position, ui_.percent}) {
        shown->setReadOnly(true);
        shown->setEnabled(false);
    }
    ui_.add = new QPushButton(QStringLiteral("&Add"), ui_.addPanel);
    ui_.cancel = new QPushButton(QStringLiteral("&Cancel"), ui_.addPanel);
    auto* fields = new QGridLayout(ui_.addPanel);
    fields->addWidget(new QLabel(QStringLiteral("Bookmark Name"), ui_.addPanel), 0, 0);
    fields->addWidget(ui_.name, 0, 1, 1, 3);
    fields->addWidget(ui_.add, 0, 4);
    fields->addWidget(new QLabel(QStringLiteral("Text Info"), ui_.addPanel), 1, 0);
    fields->addWidget(ui_.text, 1, 1, 1, 3);
    fields->addWidget(ui_.cancel, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("File Name"), ui_.addPanel), 2, 0);
    fields->addWidget(ui_.file, 2, 1, 1, 3);
    auto* numbers = new QHBoxLayout;
    numbers->addWidget(new QLabel(QStringLiteral("Position"), ui_.addPanel));
    numbers->addWidget(ui_.position);
    numbers->addWidget(new QLabel(QStringLiteral("Percent"), ui_.addPanel));
    numbers->addWidget(ui_.percent);
    numbers->addStretch();
    fields->addLayout(numbers, 3, 1, 1, 3);

    // The column order here must match the cells array in FillGrid.
    ui_.grid = new QTableWidget(0, 5, this);
    ui_.grid->setHorizontalHeaderLabels({QStringLiteral("Bookmark Name"),
                                         QStringLiteral("File Name"), QStringLiteral("Position"),
                                         QStringLiteral("Percent"), QStringLiteral("Text Info")});
    ui_.grid->verticalHeader()->setDefaultSectionSize(20);
    ui_.grid->verticalHeader()->hide();
    ui_.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Single-row selection keeps CurrentRow to one row, which is the row every command below acts
    // on.
    ui_.grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_.grid->setSelectionMode(QAbstractItemView::SingleSelection);

    ui_.managePanel = new QWidget(this);
    ui_.read = new QPushButton(QStringLiteral("&Read"), ui_.managePanel);
    ui_.up = new QPushButton(QStringLiteral("Move &Up"), ui_.managePanel);
    ui_.down = new QPushButton(QStringLiteral("Move &Down"), ui_.managePanel);
    ui_.remove = new QPushButton(QStringLiteral("Dele&te"), ui_.managePanel);
    ui_.close = new QPushButton(QStringLiteral("C&lose"), ui_.managePanel);
    auto* manage = new QHBoxLayout(ui_.managePanel);
    manage->addStretch();
    for (QPushButton* button : {ui_.read, ui_.up, ui_.down, ui_.remove, ui_.close}) {
        manage->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ui_.addPanel);
    layout->addWidget(ui_.grid, 1);
    layout->addWidget(ui_.managePanel);

    connect(ui_.add, &QPushButton::clicked, this, &TFmMark::AddBookmark);
    // Cancel and Close both reject, and both still pass through the overridden done(), so changes
    // are saved either way.
    connect(ui_.cancel, &QPushButton::clicked, this, &TFmMark::reject);
    connect(ui_.read, &QPushButton::clicked, this, &TFmMark::ReadCurrent);
    connect(ui_.up, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
    connect(ui_.down, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
    connect(ui_.remove, &QPushButton::clicked, this, &TFmMark::DeleteCurrent);
    connect(ui_.close, &QPushButton::clicked, this, &TFmMark::reject);
    // The row and column arguments are dropped. ReadCurrent uses the grid's current row, which the
    // clicks of the double-click have set.
    connect(ui_.grid, &QTableWidget::cellDoubleClicked, this, &TFmMark::ReadCurrent);
}

void TFmMark::SetMode(Mode mode) {
    mode_ = mode;
    ui_.addPanel->setVisible(mode == Mode::Add);
    ui_.managePanel->setVisible(mode == Mode::Manage);
    // Enter adds in add mode and reads the current row in manage mode.
    ui_.add->setDefault(mode == Mode::Add);
    ui_.read->setDefault(mode == Mode::Manage);
}

void TFmMark::FillGrid(int currentRow) {
    // The grid is rebuilt in full on every change, with a new item per cell, rather than patched
    // row by row.
    ui_.grid->setRowCount(static_cast<int>(list_.Size()));
    int row = 0;
    for (const Bookmark& mark : list_.Rows()) {
        const std::string cells[] = {mark.name, DisplayPath(mark.file), mark.position, mark.percent,
                                     mark.text};
        for (int column = 0; column < 5; ++column) {
            ui_.grid->setItem(row, column, new QTableWidgetItem(Q(cells[column])));
        }
        ++row;
    }
    // Keeps the requested row inside the grid. For example, deleting the last of 4 rows asks for
    // row 3, and that becomes row 2.
    ui_.grid->setCurrentCell(std::clamp(currentRow, 0, ui_.grid->rowCount() - 1), 0);
    // A name or position cut off at a fixed width cannot be told from its neighbours.
    ui_.grid->resizeColumnsToContents();
}

int TFmMark::CurrentRow() const {
    // With no current row, Qt reports -1 and this returns 0. ReadCurrent and DeleteCurrent then
    // check the row against the list size.
    return std::max(ui_.grid->currentRow(), 0);
}

void TFmMark::ShowAdd(const BookmarkPlace& place, const std::tm& now) {
    // The raw path bytes are kept for the stored bookmark, while the file field shows only the
    // display form.
    addPath_ = place.path;
    ui_.name->setText(Q(DefaultBookmarkName(place.path, now)));
    ui_.file->setText(Q(DisplayPath(place.path)));
    // Stored as decimal text, which OffsetOf parses back when the bookmark is read.
    ui_.position->setText(QString::number(place.startOffset));
    ui_.percent->setText(Q(PercentText(place.curPage, place.pageCount)));
    // An empty first line leaves whatever the text field already held.
    if (!place.firstLine.empty()) {
        ui_.text->setText(Q(place.firstLine));
    }
    SetMode(Mode::Add);
    ui_.name->setFocus();
    ui_.name->selectAll();
    CentreOverWindowInUse(*this);
    // runner_ runs the dialog, ExecDialog unless SetRunner replaced it.
    runner_(*this);
}

void TFmMark::ShowManage() {
    SetMode(Mode::Manage);
    ui_.grid->setFocus();
    CentreOverWindowInUse(*this);
    runner_(*this);
}

// accept, reject and closing the window all end here, so every close saves.
void TFmMark::done(int result) {
    Save();
    QDialog::done(result);
}

std::string TFmMark::Save() {
    // Modified is read before writing, so the grid is refilled only when something was actually
    // written.
    const bool writing = list_.Modified();
    std::string error = Write();
    if (writing && error.empty()) {
        // The list is now the file's, with what another instance added there.
        FillGrid(CurrentRow());
    }
    return error;
}

std::string TFmMark::Write() {
    std::string error = file_.SaveIfModified(list_);
    if (!error.empty()) {
        // Every write failure is shown here, so callers of Save and the destructor need not show
        // it again.
        Dialogs().Message("Error", error, MsgIcon::Error, MsgButtons::Ok);
    }
    return error;
}

void TFmMark::AddBookmark() {
    const std::string name = ui_.name->text().toStdString();
    // A name IsStorableName rejects is refused before anything is added, and focus returns to the
    // name field for correction.
    if (!IsStorableName(name)) {
        Dialogs().Message("Error", "Bookmark name cannot include \"?\"!", MsgIcon::Error,
                          MsgButtons::Ok);
        ui_.name->setFocus();
        return;
    }
    list_.Add({name, addPath_, ui_.position->text().toStdString(),
               ui_.percent->text().toStdString(), ui_.text->text().toStdString()});
    // The dialog stays open after adding, with the first row current.
    FillGrid(0);
}

void TFmMark::ReadCurrent() {
    const auto row = static_cast<std::size_t>(CurrentRow());
    // A row without a file has nothing to open.
    if (row >= list_.Size() || list_.Rows()[row].file.empty()) {
        return;
    }
    const Bookmark mark = list_.Rows()[row];
    const std::int64_t offset = OffsetOf(mark.position);
    // If the bookmark's book is already being read, the view only jumps to the offset and no file
    // is reopened.
    if (mark.file == host_.CurrentFile() && host_.ReadingActive()) {
        host_.GotoOffset(offset);
        accept();
        return;
    }
    // If the host's save question is declined, the dialog stays open and nothing is opened.
    if (!host_.QuerySaveModified()) {
        return;
    }
    // The position is recorded before opening, so the book opens at the bookmark rather than at
    // its last place.
    host_.RememberPosition(mark.file, offset);
    // The open is silent, so the only not-found message is this dialog's own.
    if (!host_.OpenPath(mark.file, true)) {
        Dialogs().Message("Information", "File " + DisplayPath(mark.file) + " not found!",
                          MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    // The reading window is shown only if it is not already active.
    if (!host_.ReadingActive()) {
        host_.OpenForReading();
    }
    accept();
}

void TFmMark::MoveCurrent(int step) {
    const auto row = static_cast<std::size_t>(CurrentRow());
    // A step of -1 moves up and 1 moves down. The list reports false when the row cannot move.
    const bool moved = step < 0 ? list_.MoveUp(row) : list_.MoveDown(row);
    if (moved) {
        // The selection follows the moved bookmark. For example, row 3 moved up makes row 2
        // current.
        FillGrid(static_cast<int>(row) + step);
    }
}

void TFmMark::DeleteCurrent() {
    const auto row = static_cast<std::size_t>(CurrentRow());
    // Rows past the end and empty rows are skipped without asking.
    if (row >= list_.Size() || list_.Rows()[row].Empty()) {
        return;
    }
    const std::string question =
        "Do you want to delete the bookmark \"" + list_.Rows()[row].name + "\"?";
    if (Dialogs().Message("Confirm", question, MsgIcon::Warning, MsgButtons::OkCancel) !=
        MsgResult::Ok) {
        return;
    }
    list_.Remove(row);
    // The same index becomes current, which is now the bookmark that followed the deleted one.
    FillGrid(static_cast<int>(row));
}

}  // namespace vellumar
