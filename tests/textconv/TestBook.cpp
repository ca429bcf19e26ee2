/*
 * Implements the test book by recording each call as an event string and noting any call that
 * arrives on a thread other than the one that created the book. Changes to the line list run
 * TextChanged through the list's change hook only while the book is not loading. As a result,
 * chunks appended during a load record no reset of their own.
 */
#include "TestBook.h"

namespace vellumar::testing {

TestBook::TestBook(bool threaded, std::int64_t startOffset)
    : threaded_(threaded), startOffset_(startOffset) {
    lines.SetChangeHooks(nullptr, [this] {
        if (!loading_.load()) {
            TextChanged();
        }
    });
}

void TestBook::SetLoading(bool loading) {
    Record(loading ? "loading on" : "loading off");
    loading_.store(loading);
}

void TestBook::ClearLines() {
    Record("clear");
    lines.Clear();
}

void TestBook::AppendLines(std::vector<std::string> added) {
    Record("append " + std::to_string(added.size()));
    lines.Append(std::move(added));
}

void TestBook::ReplaceLines(std::vector<std::string> replaced) {
    Record("replace " + std::to_string(replaced.size()));
    lines.Assign(std::move(replaced));
}

void TestBook::TextChanged() {
    Record("reset");
    ++resets;
}

std::vector<std::string> TestBook::AllLines() const {
    std::vector<std::string> all;
    lines.Read([&all](LinesView view) { all.assign(view.begin(), view.end()); });
    return all;
}

void TestBook::Record(std::string event) {
    // uiThread_ is the creating thread, so a preparation that calls the book from its worker sets
    // this flag for the test to catch.
    if (std::this_thread::get_id() != uiThread_) {
        offThreadCall = true;
    }
    events.push_back(std::move(event));
}

}  // namespace vellumar::testing
