// Text preparation of a loaded book (cleaning, cutting long lines) and paragraph reflow; the
// first byte picks the decoders and reflow, the rest is the book.
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "textconv/PreparedBook.h"
#include "textconv/Reflow.h"
#include "textconv/TextLines.h"
#include "textconv/TextPreparation.h"

namespace {

class CollectingBook final : public vellumar::PreparedBook {
public:
    bool Threaded() const override { return false; }
    std::int64_t StartOffset() const override { return 1; }
    void SetLoading(bool) override {}
    void ClearLines() override { lines.clear(); }
    void AppendLines(std::vector<std::string> more) override {
        lines.insert(lines.end(), more.begin(), more.end());
    }
    void ReplaceLines(std::vector<std::string> all) override { lines = std::move(all); }
    void TextChanged() override {}

    std::vector<std::string> lines;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    if (size == 0 || size - 1 > TextPreparation::kInlineLimit) {
        return 0;  // longer books are prepared on a thread, in the same steps
    }
    static const std::shared_ptr<TextPreparation> preparation = std::make_shared<TextPreparation>();
    preparation->SetSwitches({(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0});
    preparation->SetReflow((data[0] & 8) != 0);
    CollectingBook book;
    preparation->PrepareText(true, fuzz::Bytes(data + 1, size - 1), book);
    // Lines are cut at 1023 bytes; Quoted-Printable may carry a lead byte over from a soft
    // break, and reflow joins a full line with the next until the joined line reaches 1024
    // bytes, so a joined line holds up to two lines and a space.
    const std::size_t cut = (data[0] & 7) != 0 ? 1024 : 1023;
    const std::size_t longest = (data[0] & 8) != 0 ? 2 * cut + 1 : cut;
    for (const std::string& line : book.lines) {
        fuzz::Check(line.size() <= longest, "a prepared line is longer than the cut allows");
        for (unsigned char c : line) {
            fuzz::Check(c >= 32 || (data[0] & 7) != 0, "a control byte is left in the text");
        }
    }
    std::vector<std::string> lines = SplitLines(fuzz::Bytes(data + 1, size - 1));
    ReflowParagraphs(lines);
    return 0;
}
