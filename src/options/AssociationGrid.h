#pragma once

#include <QTableWidget>

#include "options/FileTypes.h"

namespace vellumar {

/// The association grid: one row per file type with its valid check box, extension and memo.
/// The text row has no check box. A click on a row's check box, or Space in the Valid column,
/// asks for that row to be toggled; the grid itself changes nothing.
class AssociationGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit AssociationGrid(QWidget* parent = nullptr);

    /// Shows `table`, keeping the current row where it still exists.
    void Show(const FileTypeTable& table);
    /// The area of the check box drawn in `cell`, in viewport coordinates.
    QRect CheckBoxRect(const QRect& cell) const;

signals:
    void toggleRequested(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace vellumar
