#pragma once

#include <QString>
#include <string>
#include <vector>

namespace vellumar {

/// A text file read as a book, or why it could not be.
struct BookFile {
    std::vector<std::string> lines;  ///< split at CR LF, CR or LF; bytes as stored
    std::string errorCaption;        ///< empty on success
    std::string errorText;
    bool Ok() const { return errorText.empty(); }
};

/// Reads the file's bytes as book lines of the running code page.
BookFile ReadBookFile(const QString& path);

/// The sample book shipped with the program (bin/data/sample/poems.txt in a build tree,
/// share/vellumar/sample/poems.txt in an install) or the one in the source tree; empty
/// when neither exists.
QString SampleBookPath();

}  // namespace vellumar
