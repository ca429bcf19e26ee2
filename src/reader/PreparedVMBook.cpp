#include "reader/PreparedVMBook.h"

#include <QObject>
#include <map>
#include <memory>
#include <utility>

#include "reader/VMBook.h"

namespace vellumar {
namespace {

// Keyed by component; an entry is dropped by the component's destroyed signal, which comes
// before any queued hand-over can run, so the adapter's liveness token expires in time.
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
    auto [inserted, added] = adapters.emplace(&book, std::make_unique<PreparedVMBook>(book));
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

void PreparedVMBook::ClearLines() {
    book_.Lines().Clear();
}

void PreparedVMBook::AppendLines(std::vector<std::string> lines) {
    book_.Lines().Append(std::move(lines));
}

void PreparedVMBook::ReplaceLines(std::vector<std::string> lines) {
    book_.Lines().Assign(std::move(lines));
}

void PreparedVMBook::TextChanged() {
    book_.TextChanged();
}

}  // namespace vellumar
