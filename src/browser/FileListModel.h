#pragma once

#include <QAbstractTableModel>
#include <array>
#include <functional>
#include <vector>

#include "browser/FileIcons.h"
#include "browser/FileListState.h"

namespace vellumar {

/// Shows the entries and columns of a FileListState in a report view: the caption in column 0
/// and sub-items 0 to 3 in columns 1 to 4. Sub-items 4 and 5 stay with each entry but are
/// never shown.
class FileListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FileListModel(const FileListState& state, QObject* parent = nullptr);

    /// Takes over the state's entries and columns after a listing or a sort.
    void Refresh();

    /// Whether the caption of a row may be edited in place; none: never.
    std::function<bool(int row)> canEditCaption;
    /// A caption edit ended with the given text; the row is shown again afterwards.
    std::function<void(int row, const QString& caption)> captionEdited;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    const FileListState& state_;
    mutable FileIcons icons_;
};

}  // namespace vellumar
