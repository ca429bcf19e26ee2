#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "textconv/SourceShape.h"

namespace vellumar {

/// The book that text preparation fills: its line list and the flags preparation works with.
///
/// Every call comes on the UI thread. A background preparation reads `Threaded` and
/// `StartOffset` when it starts and hands everything else over to the UI thread; the hand-overs
/// check `Alive` so that none of them reaches a book destroyed in the meantime.
class PreparedBook {
public:
    PreparedBook() = default;
    virtual ~PreparedBook() = default;
    PreparedBook(const PreparedBook&) = delete;
    PreparedBook& operator=(const PreparedBook&) = delete;

    /// Whether the book divides its pages in the background (and so takes text in chunks).
    virtual bool Threaded() const = 0;
    /// The reading position: the book offset the book will show first.
    virtual std::int64_t StartOffset() const = 0;
    /// While set, changes of the lines neither stop nor restart the page division.
    virtual void SetLoading(bool loading) = 0;
    /// Removes every line, firing the change notifications.
    virtual void ClearLines() = 0;
    /// Appends lines, firing the change notifications.
    virtual void AppendLines(std::vector<std::string> lines) = 0;
    /// Replaces every line by `lines` with one pair of change notifications.
    virtual void ReplaceLines(std::vector<std::string> lines) = 0;
    /// Resets the book after its text was replaced and starts a new page division.
    virtual void TextChanged() = 0;
    /// The lines handed over last were made from `chunk`'s lines of the text, cut when
    /// `cutLong`; with `last` the text is whole. Lets an edit be saved back into the file.
    virtual void NoteChunk(SourceChunk chunk, bool cutLong, bool last) {
        (void)chunk;
        (void)cutLong;
        (void)last;
    }

    /// Expires when the book is destroyed.
    std::weak_ptr<const void> Alive() const { return alive_; }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace vellumar
