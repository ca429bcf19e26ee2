#include "reader/PreparedVMBook.h"

#include <utility>

#include "reader/VMBook.h"

namespace vellumar {

bool PreparedVMBook::Threaded() const {
    return book_.Book().Threaded();
}

std::int64_t PreparedVMBook::StartOffset() const {
    return book_.Book().StartOffset();
}

void PreparedVMBook::SetLoading(bool loading) {
    book_.SetLoading(loading);
}

void PreparedVMBook::ClearLines() {
    book_.Lines().Clear();
}

void PreparedVMBook::AppendLines(std::vector<std::string> lines) {
    book_.Lines().Append(std::move(lines));
}

// A whole new text is never part of a chunked load: it resets the book even when a stopped
// load left the loading flag set.
void PreparedVMBook::ReplaceLines(std::vector<std::string> lines) {
    book_.SetLoading(false);
    book_.SetLines(std::move(lines));
}

void PreparedVMBook::TextChanged() {
    book_.TextChanged();
}

}  // namespace vellumar
