// PDF to text: one line per text line in reading order, an empty line between pages, converted
// a page at a time as the program reads.

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ConverterPlugin.h"

namespace vellumar::plugin {
namespace {

void Quiet(const std::string&, void*) {}

void AppendPageLines(const std::vector<char>& utf8, std::string& text) {
    std::string line;
    auto flush = [&] {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\f')) {
            line.pop_back();
        }
        if (!line.empty()) {
            text += line;
            text += "\r\n";
        }
        line.clear();
    };
    for (char c : utf8) {
        if (c == '\n') {
            flush();
        } else if (c != '\r' && c != '\f') {
            line += c;
        }
    }
    flush();
}

// The document stays open and is turned into text one page per request.
class PdfText final : public TextSource {
public:
    explicit PdfText(std::string bytes) : bytes_(std::move(bytes)) {
        poppler::set_debug_error_function(&Quiet, nullptr);
        pdf_.reset(
            poppler::document::load_from_raw_data(bytes_.data(), static_cast<int>(bytes_.size())));
        if (!pdf_ || pdf_->is_locked()) {
            throw ConversionFailed{};
        }
    }

    bool Next(std::string& text) override {
        if (next_ >= pdf_->pages()) {
            return false;
        }
        std::string lines;
        if (next_ > 0) {
            lines += "\r\n";  // an empty line between pages
        }
        std::unique_ptr<poppler::page> pdfPage(pdf_->create_page(next_++));
        if (pdfPage) {
            AppendPageLines(
                pdfPage->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout)
                    .to_utf8(),
                lines);
        }
        text += lines;
        return true;
    }

private:
    std::string bytes_;  // poppler reads the document from here for as long as it is open
    std::unique_ptr<poppler::document> pdf_;
    int next_ = 0;
};

}  // namespace

// PDF text is Unicode already: the running code page plays no part in reading it.
std::unique_ptr<TextSource> OpenText(std::string document, const CodePage&) {
    return std::make_unique<PdfText>(std::move(document));
}

}  // namespace vellumar::plugin
