// HTML to text: block elements become lines, scripts and styles are dropped, entities are decoded
// by the parser, and runs of white space collapse as a browser shows them (except in <pre>).

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/ValidUtf8.h"
#include "common/ConverterPlugin.h"
#include "common/HtmlLines.h"

namespace vellumar::plugin {
namespace {

// The encoding to parse with: the document's own declaration when it has one, else UTF-8 when
// the bytes are valid UTF-8, else the running code page (Chinese pages often declare nothing).
const char* ChooseEncoding(const std::string& document, const CodePage& page) {
    std::string head = document.substr(0, 4096);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (head.find("charset") != std::string::npos || head.rfind("\xEF\xBB\xBF", 0) == 0) {
        return nullptr;
    }
    return IsValidUtf8(document) ? "UTF-8" : page.IconvName();
}

// HTML is parsed whole: the text is one piece.
class HtmlText final : public TextSource {
public:
    explicit HtmlText(std::string text) : text_(std::move(text)) {}
    bool Next(std::string& text) override {
        if (done_) {
            return false;
        }
        text += text_;
        done_ = true;
        return true;
    }

private:
    std::string text_;
    bool done_ = false;
};

std::string ConvertToText(const std::string& document, const CodePage& page) {
    if (document.empty()) {
        return {};
    }
    const char* encoding = ChooseEncoding(document, page);
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> parsed(
        htmlReadMemory(
            document.data(), static_cast<int>(document.size()), nullptr, encoding,
            HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
        &xmlFreeDoc);
    if (!parsed) {
        throw ConversionFailed{};
    }
    HtmlLines builder;
    WalkHtml(xmlDocGetRootElement(parsed.get()), builder);
    return builder.Join();
}

}  // namespace

std::unique_ptr<TextSource> OpenText(std::string document, const CodePage& page) {
    return std::make_unique<HtmlText>(ConvertToText(document, page));
}

}  // namespace vellumar::plugin
