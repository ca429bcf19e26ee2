// Preparing the shown text again: the decoding and character-code groups and the HTML command.
#include "reader/PreparedVMBook.h"
#include "reader/VMBook.h"
#include "reading/BookCommands.h"
#include "reading/HtmlReduction.h"
#include "reading/UnBook.h"
#include "textconv/TextPreparation.h"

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
    PrepareAgain(tag - kCmdCharNormal);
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
