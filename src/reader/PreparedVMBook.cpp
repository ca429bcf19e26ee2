#include "reader/PreparedVMBook.h"

#include <QObject>
#include <map>
#include <memory>
#include <utility>

#include "reader/VMBook.h"

namespace vellumar {
namespace {

// Keyed by view; an entry is dropped by the view's destroyed signal, which comes before any
// queued hand-over can run, so the adapter's liveness token expires in time.
std::map<const TVMBook*, std::unique_ptr<PreparedVMBook>>& Adapters() {
    static std::map<const TVMBook*, std::unique_ptr<PreparedVMBook>> adapters;
    return adapters;
}

}  // namespace

PreparedVMBook& PreparedVMBook::For(TVMBook& book) {
    auto& adapters = Adapters();
    auto found = adapters.find(&book);
    if (found != adapters.end()) {
        return *found->second;
    }
    auto inserted = adapters.emplace(&book, std::make_unique<PreparedVMBook>(book)).first;
    const TVMBook* key = &book;
    QObject::connect(&book, &QObject::destroyed, [key] { Adapters().erase(key); });
    return *inserted->second;
}

bool PreparedVMBook::Threaded() const {
    return book_.Book().Threaded();
}

std::int64_t PreparedVMBook::StartOffset() const {
    return book_.Book().StartOffset();
}

void PreparedVMBook::SetLoading(bool loading) {
    book_.SetLoading(loading);
}

// Only a preparation empties the book this way, as the first thing it does.
void PreparedVMBook::ClearLines() {
    book_.BeginPreparedText();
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

void PreparedVMBook::NoteChunk(SourceChunk chunk, bool cutLong, bool last) {
    book_.NoteChunk(chunk, cutLong, last);
}

}  // namespace vellumar
