// Preparing the shown text again: the decoding and character-code groups, the HTML command and
// the book's encoding.
#include "app/ApplicationState.h"
#include "platform/BookEncodingChoices.h"
#include "platform/Dialogs.h"
#include "reader/PreparedVMBook.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/HtmlReduction.h"
#include "reading/UnBook.h"
#include "textconv/TextPreparation.h"
#include "windows/StatusPanels.h"

namespace vellumar {
namespace {

// Takes the re-prepared lines and reduces them as HTML before the book gets them.
class HtmlReducingBook final : public PreparedBook {
public:
    explicit HtmlReducingBook(PreparedBook& target) : target_(target) {}
    bool Threaded() const override { return target_.Threaded(); }
    std::int64_t StartOffset() const override { return target_.StartOffset(); }
    void SetLoading(bool loading) override { target_.SetLoading(loading); }
    void ClearLines() override { target_.ClearLines(); }
    void AppendLines(std::vector<std::string> lines) override {
        target_.AppendLines(ReduceHtml(lines));
    }
    void ReplaceLines(std::vector<std::string> lines) override {
        target_.ReplaceLines(ReduceHtml(lines));
    }
    void TextChanged() override { target_.TextChanged(); }

private:
    PreparedBook& target_;
};

int CurrentConversion(const TextPreparation& preparation) {
    if (preparation.ConversionFlagA()) {
        return static_cast<int>(ConversionType::Big5ToGb);
    }
    if (preparation.ConversionFlagB()) {
        return static_cast<int>(ConversionType::GbToBig5);
    }
    return static_cast<int>(ConversionType::None);
}

}  // namespace

// While a large book is still being prepared its raw text is not whole yet: preparing it
// again then would show a cut text, so the commands wait until the preparation has ended.
bool TFmBook::CanPrepareAgain() const {
    return !preparation_->PrepRunning() && !book_->Loading();
}

bool TFmBook::ShowsPlainForm() const {
    const DecodeSwitches switches = preparation_->Switches();
    return !PhraseViewShown() && !preparation_->HtmlFlag() && !preparation_->ConversionFlagA() &&
           !preparation_->ConversionFlagB() && !switches.base64 && !switches.quotedPrintable &&
           !switches.hz;
}

void TFmBook::ChooseDecoding(int tag) {
    if (!CanPrepareAgain() || !QuerySaveModified()) {
        return;
    }
    preparation_->SetSwitches({tag == kCmdDecodeMime, tag == kCmdDecodeQp, tag == kCmdDecodeHz});
    PrepareAgain(CurrentConversion(*preparation_));
}

void TFmBook::ChooseCharCode(int tag) {
    if (!CanPrepareAgain() || !QuerySaveModified()) {
        return;
    }
    // The converted text is in the other code page: the book is walked, shown and saved as that
    // one, and "Normal" gives it back the form it was read in.
    if (!formBeforeConversion_) {
        formBeforeConversion_ = book_->GetBookEncoding();
    }
    BookEncoding form = *formBeforeConversion_;
    if (tag == kCmdCharNormal) {
        formBeforeConversion_.reset();
    } else {
        form = EncodingAfterGbBig5(tag == kCmdGbToBig5);
    }
    book_->SetBookEncoding(form);
    preparation_->SetEncoding(book_->Encoding());
    PrepareAgain(tag - kCmdCharNormal);
}

bool TFmBook::EncodingChoiceApplies() const {
    if (state_.encodingChoices == nullptr || BookPath().empty()) {
        return false;
    }
    const BookSource source = Source();
    return source == BookSource::TextFile || source == BookSource::ArchiveMember;
}

void TFmBook::ChooseEncoding(int tag) {
    if (!EncodingChoiceApplies() || !QuerySaveModified()) {
        return;
    }
    const std::string error = state_.encodingChoices->Remember(BookPath(), EncodingOfTag(tag));
    if (!error.empty()) {
        // The choice still holds for this session where it could be kept.
        Dialogs().Message("Error", error, MsgIcon::Error, MsgButtons::Ok);
    }
    phraseTag_ = 0;
    explorer_.LoadBook(*book_, false, true);
}

void TFmBook::RefreshEncodingCommands() {
    const bool applies = EncodingChoiceApplies();
    const std::optional<BookEncoding> remembered =
        applies ? state_.encodingChoices->Find(BookPath()) : std::nullopt;
    const std::vector<EncodingMenuItem> items = EncodingMenu(remembered);
    const std::vector<int> tags = EncodingTags();
    for (std::size_t i = 0; i < tags.size() && i < items.size(); ++i) {
        commands_.SetEnabled(tags[i], applies);
        commands_.SetChecked(tags[i], applies && items[i].checked);
    }
    // Only the two double-byte Chinese forms have the tables' codes.
    const bool gbBig5 = CanPrepareAgain() && GbBig5CommandsApply(book_->GetBookEncoding());
    commands_.SetEnabled(kCmdBig5ToGb, gbBig5);
    commands_.SetEnabled(kCmdGbToBig5, gbBig5);
}

void TFmBook::ShowEncoding() {
    const bool shown = explorer_.Flags().clipboardBook || !book_->Title().empty();
    status_->SetEncodingName(shown ? QString::fromLatin1(BookEncodingName(book_->GetBookEncoding()))
                                   : QString());
}

void TFmBook::ToggleHtml() {
    if (!CanPrepareAgain() || !QuerySaveModified()) {
        return;
    }
    preparation_->SetHtmlFlag(!preparation_->HtmlFlag());
    PrepareAgain(CurrentConversion(*preparation_));
}

bool TFmBook::PrepareTextAgain() {
    if (!CanPrepareAgain()) {
        return false;
    }
    PrepareAgain(CurrentConversion(*preparation_));
    return true;
}

void TFmBook::PrepareAgain(int conversion) {
    // A newer run number drops whatever an ended run still has on its way to the book, so none
    // of it lands after the new text.
    preparation_->BeginRun();
    const auto type = static_cast<ConversionType>(conversion);
    if (preparation_->HtmlFlag()) {
        HtmlReducingBook reducing(PreparedVMBook::For(*book_));
        preparation_->RedecodeText(type, reducing);
    } else {
        preparation_->RedecodeText(type, PreparedVMBook::For(*book_));
    }
    saveAllowed_ = false;
}

}  // namespace vellumar
