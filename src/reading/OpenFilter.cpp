/*
 * Builds the file dialogs' filter strings in Qt's "description (patterns)" form from the file-type
 * table. The first entry lists *.txt plus the pattern of every valid type, the second lists only
 * text files, and one entry per valid type follows. The save dialog gets one fixed *.txt filter.
 */
#include "reading/OpenFilter.h"

#include "options/FileTypes.h"

namespace vellumar {

QStringList OpenDialogFilters(const FileTypeTable& types) {
    QStringList patterns{QStringLiteral("*.txt")};
    QStringList perType;
    const auto& rows = types.Rows();
    // Row 0 is never listed, and invalid rows are skipped. For example, a valid row with extension
    // "pdb" adds "*.pdb" to the combined entry and its own "memo (*.pdb)" entry.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!rows[i].IsValid()) {
            continue;
        }
        const QString pattern = QStringLiteral("*.") + QString::fromStdString(rows[i].extension);
        patterns << pattern;
        perType << QString::fromStdString(rows[i].memo) + QStringLiteral(" (") + pattern +
                       QStringLiteral(")");
    }
    QStringList filters;
    filters << QStringLiteral("All support files (") + patterns.join(QLatin1Char(' ')) +
                   QStringLiteral(")");
    filters << QStringLiteral("TXT - Text File (*.txt)");
    filters << perType;
    return filters;
}

QString SaveDialogFilter() {
    return QStringLiteral("文本文件 (*.txt)");
}

}  // namespace vellumar
