#include "windows/ReadingContents.h"

#include <QEvent>
#include <algorithm>
#include <string_view>

#include "book/HeadingEncoding.h"
#include "book/IdeographicSpace.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "windows/ContentsPanel.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

// A line of nothing but blanks and its line break.
bool IsBlankLine(std::string_view line, std::string_view wideSpace) {
    std::size_t at = 0;
    while (at < line.size()) {
        const char byte = line[at];
        if (byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n') {
            ++at;
        } else if (!wideSpace.empty() && line.substr(at).starts_with(wideSpace)) {
            at += wideSpace.size();
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

ReadingContents::ReadingContents(TVMBook& book, ContentsPanel& panel, StatusPanels* status,
                                 IUiDispatcher& ui, QObject* parent)
    : QObject(parent), book_(book), panel_(panel), status_(status), contents_(ui, [this] {
          OnChanged();
      }) {
    SetRules({});
    connect(&book_, &TVMBook::changed, this, [this] {
        chosen_.reset();
        if (&book_.Encoding() != rulesPage_) {
            BuildRules();
        }
        contents_.Rescan(book_.Lines());
    });
    // A division ends after lines were appended while a large book loads; the scan goes on over
    // them, or ends at once when there are none.
    connect(&book_, &TVMBook::divPages, this, [this] {
        contents_.LinesAppended();
        Follow();
    });
    connect(&panel_, &ContentsPanel::chapterChosen, this,
            [this](qint64 offset) { GotoChapter(offset); });
    // Every way of turning a page ends in a paint of the book, so that is where the highlight
    // follows the reader.
    book_.installEventFilter(this);
}

ReadingContents::~ReadingContents() {
    book_.removeEventFilter(this);
}

std::string ReadingContents::SetRules(const std::string& userRule) {
    userRule_ = userRule;
    return BuildRules();
}

std::string ReadingContents::BuildRules() {
    // Headings are matched in the book's own bytes and titled in UTF-8 for the panel.
    const CodePage& page = book_.Encoding();
    rulesPage_ = &page;
    std::shared_ptr<const HeadingEncoding> encoding =
        page.IsUtf8() ? Utf8HeadingEncoding() : HeadingEncodingOf(page);
    ChapterRulesResult built = ChapterRules::Build(encoding, userRule_);
    if (!built.rules) {
        built.rules = ChapterRules::Build(encoding).rules;
    }
    contents_.SetRules(built.rules);
    return built.error;
}

std::int64_t ReadingContents::ScreenEnd() const {
    const TBookText& text = book_.Book();
    const std::int64_t start = text.StartOffset();
    if (text.CurPage() >= 1 && text.CurPage() <= text.PageCount()) {
        return std::max(start + 1, text.PageStarts(text.CurPage() + 1));
    }
    return start + 1;
}

std::int64_t ReadingContents::ReadingStart() const {
    const TBookText& text = book_.Book();
    const std::vector<std::string>& lines = text.DisplayLines();
    const std::size_t firstPage = std::min(
        lines.size(), static_cast<std::size_t>(std::max(book_.Geometry().LinesPerPage(), 0)));
    const std::string& wideSpace = IdeographicSpace(book_.Encoding());
    std::int64_t offset = text.StartOffset();
    for (std::size_t i = 0; i < firstPage; ++i) {
        if (!IsBlankLine(lines[i], wideSpace)) {
            return offset;
        }
        offset += static_cast<std::int64_t>(lines[i].size());
    }
    return text.StartOffset();
}

std::optional<std::size_t> ReadingContents::CurrentChapter() const {
    if (chosen_ && chosenScreen_ == book_.Book().StartOffset() &&
        *chosen_ < contents_.Chapters().Size()) {
        return chosen_;
    }
    return contents_.Chapters().IndexAt(ReadingStart());
}

bool ReadingContents::NextChapter() {
    // The first chapter that begins on a later screen.
    const std::int64_t screenEnd = ScreenEnd();
    for (const Chapter& chapter : contents_.Chapters().Chapters()) {
        if (chapter.offset >= screenEnd) {
            GotoChapter(chapter.offset);
            return true;
        }
    }
    return false;
}

bool ReadingContents::PreviousChapter() {
    // The chapter being read is gone back to first when it began on an earlier screen.
    const std::vector<Chapter>& chapters = contents_.Chapters().Chapters();
    const std::optional<std::size_t> current = CurrentChapter();
    if (!current) {
        return false;
    }
    std::size_t target = *current;
    if (chapters[target].offset >= book_.Book().StartOffset()) {
        if (target == 0) {
            return false;
        }
        --target;
    }
    GotoChapter(chapters[target].offset);
    return true;
}

void ReadingContents::GotoChapter(std::int64_t offset) {
    book_.Book().GotoOffset(offset);
    book_.Redraw();
    chosen_ = contents_.Chapters().IndexAt(offset);
    chosenScreen_ = book_.Book().StartOffset();
    Follow();
}

void ReadingContents::Follow() {
    followed_ = book_.Book().StartOffset();
    if (followed_ != chosenScreen_) {
        chosen_.reset();  // the chosen chapter's screen was left
    }
    const std::optional<std::size_t> current = CurrentChapter();
    panel_.SetCurrent(current);
    if (status_ != nullptr) {
        status_->SetChapterTitle(
            current ? QString::fromStdString(contents_.Chapters().Chapters()[*current].title)
                    : QString());
    }
}

void ReadingContents::OnChanged() {
    panel_.ShowChapters(contents_.Chapters());
    panel_.SetScanning(contents_.Scanning());
    Follow();
}

bool ReadingContents::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &book_ && event->type() == QEvent::Paint &&
        book_.Book().StartOffset() != followed_) {
        Follow();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vellumar
