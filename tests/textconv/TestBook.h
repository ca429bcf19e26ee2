#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "book/BookLines.h"
#include "textconv/PreparedBook.h"

namespace vellumar::testing {

/// A book component's flags over the engine's real line list: a change of the lines resets the
/// book unless it is loading, as the component does. Records what happened, in order, and
/// whether each call came on the thread that created it (the test's UI thread).
class TestBook final : public PreparedBook {
public:
    TestBook(bool threaded, std::int64_t startOffset);

    bool Threaded() const override { return threaded_; }
    std::int64_t StartOffset() const override { return startOffset_; }
    void SetLoading(bool loading) override;
    void ClearLines() override;
    void AppendLines(std::vector<std::string> lines) override;
    void ReplaceLines(std::vector<std::string> lines) override;
    void TextChanged() override;

    bool Loading() const { return loading_.load(); }
    std::vector<std::string> AllLines() const;

    BookLines lines;
    /// "append N", "reset", "loading on", "loading off", "clear" in the order they happened.
    std::vector<std::string> events;
    int resets = 0;
    bool offThreadCall = false;

private:
    void Record(std::string event);

    bool threaded_;
    std::int64_t startOffset_;
    std::atomic<bool> loading_{false};
    std::thread::id uiThread_ = std::this_thread::get_id();
};

}  // namespace vellumar::testing
