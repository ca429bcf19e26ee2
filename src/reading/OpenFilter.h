#pragma once

#include <QStringList>

namespace vellumar {

class FileTypeTable;

/// The open dialog's filters in Qt's "description (*.a *.b)" form: every supported type
/// together, the text files alone, then one entry per enabled type of `types`.
QStringList OpenDialogFilters(const FileTypeTable& types);

/// The save dialog's one filter.
QString SaveDialogFilter();

}  // namespace vellumar
