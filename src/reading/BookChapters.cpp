// The reading window's contents panel and its conversions by phrases.

#include <QKeyEvent>

#include "app/ApplicationState.h"
#include "app/GeneralSettings.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/PhraseJob.h"
#include "platform/qt/QtUiDispatcher.h"
#include "reader/PreparedVMBook.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/UnBook.h"
#include "textconv/TextPreparation.h"
#include "windows/CommandActions.h"
#include "windows/ContentsPanel.h"
#include "windows/ReadingContents.h"
#include "windows/StatusPanels.h"

namespace vellumar {

void TFmBook::BuildContents() {
    ui_ = std::make_unique<QtUiDispatcher>();
    contents_ = new ReadingContents(*book_, *contentsPanel_, status_, *ui_, this);
    // A rule that is not a valid expression leaves the built-in rules to work alone; the tool's
    // chapters --rule says what is wrong with it.
    contents_->SetRules(state_.general.chapterrule);
    // The list keeps the keys after a choice, so the reader can go on choosing; the keys that
    // turn pages still reach the book.
    connect(contentsPanel_, &ContentsPanel::chapterChosen, this,
            [this] { explorer_.RefreshCommandStates(); });
    phraseJob_ = std::make_unique<PhraseJob>(*ui_);
}

void TFmBook::ToggleContents() {
    const bool show = !contentsPanel_->isVisibleTo(this);
    contentsPanel_->setVisible(show);
    // Shown, the list has the keys to move in it at once; hidden, the book has them back.
    if (show) {
        contentsPanel_->setFocus();
    } else {
        book_->setFocus();
    }
    contents_->Follow();
}

bool TFmBook::PhraseRunning() const {
    return phraseJob_->Running();
}

bool TFmBook::PhraseViewShown() const {
    return phraseTag_ != 0 && phraseRaw_ == preparation_->RawText();
}

void TFmBook::ChoosePhrase(int tag) {
    if (!CanPrepareAgain() || !QuerySaveModified()) {
        return;
    }
    const PhraseConversion& conversion =
        PhraseConversions()[static_cast<std::size_t>(tag - kCmdPhraseFirst)];
    std::shared_ptr<const std::string> raw = preparation_->RawText();
    // The book stays readable while a long one is converted; the gauge shows the work.
    status_->SetGauge(true);
    // The phrases are looked up in Unicode: the book is read and given back in its own page.
    const CodePage& page = book_->Encoding();
    phraseJob_->Start(conversion.config, raw, page, page, [this, tag, raw](PhraseResult result) {
        status_->SetGauge(false);
        if (!result.text) {
            Dialogs().Message("Error", result.error, MsgIcon::Error, MsgButtons::Ok);
            return;
        }
        if (preparation_->RawText() != raw) {
            return;  // another book was opened meanwhile
        }
        preparation_->BeginRun();
        preparation_->RedecodeConverted(*result.text, PreparedVMBook::For(*book_));
        phraseTag_ = tag;
        phraseRaw_ = raw;
        saveAllowed_ = false;
        explorer_.RefreshCommandStates();
    });
}

void TFmBook::RefreshChapterCommands() {
    commands_.SetChecked(kCmdContents, contentsPanel_->isVisibleTo(this));
    const bool chapters = !contents_->Chapters().Empty();
    commands_.SetEnabled(kCmdPreChapter, chapters);
    commands_.SetEnabled(kCmdNextChapter, chapters);
    const bool canPrepare = CanPrepareAgain() && !phraseJob_->Running();
    const bool shown = PhraseViewShown();
    for (int tag = kCmdPhraseFirst; tag <= kCmdPhraseLast; ++tag) {
        commands_.SetEnabled(tag, canPrepare);
        commands_.SetChecked(tag, shown && phraseTag_ == tag);
    }
    if (shown) {
        // The character-table conversion is off while a phrase view is shown.
        commands_.SetChecked(kCmdCharNormal, false);
    }
}

}  // namespace vellumar
