/*
 * Shows the file-type table as a read-only three-column grid and turns check-box clicks and Space
 * presses into toggleRequested signals. A delegate paints the Valid column as style-drawn check
 * boxes placed by CheckBoxRect. mousePressEvent hit-tests against that same rectangle, so the
 * drawn box and the clickable area match. Show rebuilds every cell from the table each time it is
 * called.
 */
#include "options/AssociationGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <algorithm>

namespace vellumar {
namespace {

constexpr int kValidColumn = 0;

/// Draws the Valid column as check boxes: ticked unless the cell holds "0"; none in row 0.
class ValidCellDelegate : public QStyledItemDelegate {
public:
    explicit ValidCellDelegate(AssociationGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Filling with the base colour first hides the cell's stored text, which only decides
        // whether the box is ticked.
        painter->fillRect(option.rect, option.palette.base());
        // Row 0 stays blank; Show also stores no valid text for it.
        if (index.row() == 0) {
            return;
        }
        QStyleOptionButton box;
        box.rect = grid_->CheckBoxRect(option.rect);
        box.state = QStyle::State_Enabled |
                    (index.data().toString() == "0" ? QStyle::State_Off : QStyle::State_On);
        grid_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, grid_);
    }

private:
    AssociationGrid* grid_;
};

QTableWidgetItem* Cell(const std::string& text) {
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    // Without the editable flag, cells can only be selected, never edited in place.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

AssociationGrid::AssociationGrid(QWidget* parent) : QTableWidget(0, 3, parent) {
    setHorizontalHeaderLabels({"Valid", "File Extension", "File Memo"});
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    // The widths the grid was laid out for, widened where a caption would be cut.
    const int widths[] = {42, 80, 198};
    for (int column = 0; column < 3; ++column) {
        const QString caption = horizontalHeaderItem(column)->text();
        // Example: a caption 60 pixels wide in a 42-pixel column gives a width of 76.
        setColumnWidth(column,
                       std::max(widths[column], fontMetrics().horizontalAdvance(caption) + 16));
    }
    horizontalHeader()->setStretchLastSection(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegateForColumn(kValidColumn, new ValidCellDelegate(this));
}

void AssociationGrid::Show(const FileTypeTable& table) {
    const int current = currentRow();
    const auto& rows = table.Rows();
    setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        // Setting a new item drops the previous one, since the table owns the items set on it.
        setItem(row, 0, Cell(i == 0 ? std::string() : rows[i].valid));
        setItem(row, 1, Cell(rows[i].extension));
        setItem(row, 2, Cell(rows[i].memo));
    }
    if (rowCount() > 0) {
        // The current row is clamped: row 7 with 5 rows left becomes row 4, and no current row
        // (-1) becomes row 0.
        setCurrentCell(std::clamp(current, 0, rowCount() - 1), std::max(currentColumn(), 0));
    }
}

QRect AssociationGrid::CheckBoxRect(const QRect& cell) const {
    QStyleOptionButton box;
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, this);
    QRect rect(QPoint(0, 0), indicator.size());
    // The indicator's size comes from the style and is centred in the cell, the same rectangle the
    // delegate paints into.
    rect.moveCenter(cell.center());
    return rect;
}

void AssociationGrid::keyPressEvent(QKeyEvent* event) {
    // Space is consumed here, so it never reaches the base handler; row 0 is not excluded from the
    // request.
    if (event->key() == Qt::Key_Space && currentColumn() == kValidColumn && currentRow() >= 0) {
        emit toggleRequested(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void AssociationGrid::mousePressEvent(QMouseEvent* event) {
    // The base handler runs first, so the clicked row becomes current before the toggle is asked
    // for.
    QTableWidget::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index.column() == kValidColumn &&
        CheckBoxRect(visualRect(index)).contains(event->position().toPoint())) {
        emit toggleRequested(index.row());
    }
}

}  // namespace vellumar
