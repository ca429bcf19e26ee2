/*
 * Adapts a FileListState to a Qt table model. Rows are the state's entries and columns its five
 * columns, read live through the stored reference, so Refresh must follow every relisting or sort
 * of the state. Caption edits are handed to the two optional callbacks rather than changing the
 * state here.
 */
#include "browser/FileListModel.h"

namespace vellumar {

FileListModel::FileListModel(const FileListState& state, QObject* parent)
    : QAbstractTableModel(parent), state_(state) {}

void FileListModel::Refresh() {
    // A full reset makes views reread every row. The header signal follows because column captions
    // (the sort marker, drive-list or folder headings) can change while the column count stays
    // five.
    beginResetModel();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int FileListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(state_.Entries().size());
}

int FileListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(state_.Columns().size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
    // Rows past the state's entries give nothing, covering views that ask before Refresh has run.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FileEntry& entry = state_.Entries()[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            // Column c above 0 shows sub-item c-1, so columns 1 to 4 show Size, Type, Date and
            // Attributes.
            return column == 0 ? entry.caption
                               : entry.subItems[static_cast<std::size_t>(column - 1)];
        case Qt::DecorationRole:
            return column == 0 ? QVariant(icons_.IconFor(entry)) : QVariant();
        case Qt::TextAlignmentRole:
            // The column index is not range-checked here; it relies on the view only asking for
            // columns below columnCount.
            return state_.Columns()[static_cast<std::size_t>(column)].rightAligned
                       ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        case Qt::ToolTipRole:
            return entry.Path();
        default:
            return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const ListColumn& column = state_.Columns()[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        return column.caption;
    }
    if (role == Qt::TextAlignmentRole) {
        return column.rightAligned ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Editable only in column 0, and only when the callback is set and allows this row.
    if (index.isValid() && index.column() == 0 && canEditCaption && canEditCaption(index.row())) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool FileListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || !captionEdited) {
        return false;
    }
    captionEdited(index.row(), value.toString());
    // The row is checked again because the callback can change the state's entries before this
    // point.
    if (index.row() < rowCount()) {
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    }
    return true;
}

}  // namespace vellumar
