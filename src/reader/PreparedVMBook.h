#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "textconv/PreparedBook.h"

namespace vellumar {

class TVMBook;

/// A book view as the text preparation fills it: the lines go into the view's line list, the
/// flags are the view's model's. Lives as long as the view it wraps (a member of its owner),
/// so a background preparation's hand-overs stop reaching it once it is gone.
class PreparedVMBook final : public PreparedBook {
public:
    /// The adapter of `book` for callers that do not own the view (the explorer loads into
    /// both views): made on first use, dropped when the view is destroyed.
    static PreparedVMBook& For(TVMBook& book);

    explicit PreparedVMBook(TVMBook& book) : book_(book) {}

    bool Threaded() const override;
    std::int64_t StartOffset() const override;
    void SetLoading(bool loading) override;
    void ClearLines() override;
    void AppendLines(std::vector<std::string> lines) override;
    void ReplaceLines(std::vector<std::string> lines) override;
    void TextChanged() override;
    void NoteChunk(SourceChunk chunk, bool cutLong, bool last) override;

    TVMBook& View() { return book_; }

private:
    TVMBook& book_;
};

}  // namespace vellumar
