// PDF to text: one line per text line in reading order, an empty line between pages.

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

}  // namespace

std::string ConvertToText(const std::string& document, const CodePage& page) {
    poppler::set_debug_error_function(&Quiet, nullptr);
    std::unique_ptr<poppler::document> pdf(
        poppler::document::load_from_raw_data(document.data(), static_cast<int>(document.size())));
    if (!pdf || pdf->is_locked()) {
        throw ConversionFailed{};
    }
    std::string text;
    for (int index = 0; index < pdf->pages(); ++index) {
        std::unique_ptr<poppler::page> pdfPage(pdf->create_page(index));
        if (!pdfPage) {
            continue;
        }
        if (index > 0) {
            text += "\r\n";
        }
        AppendPageLines(
            pdfPage->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8(),
            text);
    }
    return page.FromUtf8(text);
}

}  // namespace vellumar::plugin
