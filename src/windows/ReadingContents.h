#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "book/BookContents.h"

namespace vellumar {

class CodePage;
class ContentsPanel;
class IUiDispatcher;
class StatusPanels;
class TVMBook;

/// Keeps a contents panel with the book it stands beside: the chapters are looked for again
/// whenever the book's text changes and go on filling while it loads, the chapter on the screen
/// is highlighted and named in the status bar as pages turn, and a chosen chapter is shown.
class ReadingContents : public QObject {
    Q_OBJECT
public:
    /// `status` may be null. All four must outlive this object.
    ReadingContents(TVMBook& book, ContentsPanel& panel, StatusPanels* status, IUiDispatcher& ui,
                    QObject* parent = nullptr);
    ~ReadingContents() override;

    /// The heading rules for the book's encoding plus the reader's `userRule`; returns why the
    /// rule cannot be used (the built-in rules then work alone), empty when it can. A book read
    /// in another encoding later gets the rules built again for that one.
    std::string SetRules(const std::string& userRule);
    /// Shows the next or the previous chapter; false when there is none.
    bool NextChapter();
    bool PreviousChapter();
    /// Shows the chapter that starts at `offset`.
    void GotoChapter(std::int64_t offset);
    /// Highlights and names the chapter being read: the one the first page shows at its top
    /// (past any blank lines there), or the chapter just chosen while its screen is shown.
    void Follow();
    std::optional<std::size_t> CurrentChapter() const;

    const ChapterList& Chapters() const { return contents_.Chapters(); }
    bool Scanning() const { return contents_.Scanning(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnChanged();
    /// Builds the rules for the book's encoding now.
    std::string BuildRules();
    /// Book offset just past the visible screen.
    std::int64_t ScreenEnd() const;
    /// Book offset of the first text on the first page: the screen's start past blank lines.
    std::int64_t ReadingStart() const;

    TVMBook& book_;
    ContentsPanel& panel_;
    StatusPanels* status_;
    BookContents contents_;
    std::int64_t followed_ = -1;
    /// The chapter the reader chose and the screen that showed it: a heading seldom begins a
    /// screen, and the chosen chapter stays the one highlighted until another screen shows.
    std::optional<std::size_t> chosen_;
    std::int64_t chosenScreen_ = -1;
    std::string userRule_;
    /// The page the rules were built for.
    const CodePage* rulesPage_ = nullptr;
};

}  // namespace vellumar
