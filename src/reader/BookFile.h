#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/BookEncoding.h"

namespace vellumar {

/// A text file read as a book, or why it could not be.
struct BookFile {
    std::vector<std::string> lines;  ///< split at CR LF, CR or LF; in `encoding`'s held page
    BookEncoding encoding = BookEncoding::Gbk;
    std::string errorCaption;  ///< empty on success
    std::string errorText;
    bool Ok() const { return errorText.empty(); }
};

/// Reads the file as book lines in `chosen` when given, else in the form detection finds.
BookFile ReadBookFile(const QString& path, std::optional<BookEncoding> chosen = std::nullopt);

/// The sample book shipped with the program (bin/data/sample/poems.txt in a build tree,
/// share/vellumar/sample/poems.txt in an install) or the one in the source tree; empty
/// when neither exists.
QString SampleBookPath();

}  // namespace vellumar
