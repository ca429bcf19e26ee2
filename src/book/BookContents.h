#pragma once

#include <functional>
#include <memory>

#include "book/ChapterList.h"
#include "book/ChapterRules.h"
#include "book/ChapterScanner.h"

namespace vellumar {

class BookLines;
class IUiDispatcher;

/// The contents of the book a window shows: its chapters, found in the background and added as
/// they are found. The window calls every member on the UI thread and hears of each addition
/// through `changed`.
class BookContents {
public:
    /// `changed` runs on the UI thread whenever chapters were added, the list was emptied or
    /// the scan reached the book's last line.
    BookContents(IUiDispatcher& ui, std::function<void()> changed);

    /// Rules for the next scans (the book's encoding and the reader's own rule); without rules
    /// nothing is scanned.
    void SetRules(std::shared_ptr<const ChapterRules> rules);
    /// A book was loaded or its lines replaced: empties the list and scans `lines` anew.
    void Rescan(const BookLines& lines);
    /// Lines were appended to the book being scanned.
    void LinesAppended();
    /// Ends the scan and empties the list (no book).
    void Clear();

    const ChapterList& Chapters() const { return list_; }
    /// The scan has not yet reached the book's last line.
    bool Scanning() const { return scanning_; }

private:
    std::function<void()> changed_;
    std::shared_ptr<const ChapterRules> rules_;
    ChapterList list_;
    bool started_ = false;
    bool scanning_ = false;
    ChapterScanner scanner_;
};

}  // namespace vellumar
