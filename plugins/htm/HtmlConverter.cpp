// HTML to text: block elements become lines, scripts and styles are dropped, entities are decoded
// by the parser, and runs of white space collapse as a browser shows them (except in <pre>).

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "browser/ValidUtf8.h"
#include "common/ConverterPlugin.h"

namespace vellumar::plugin {
namespace {

const std::set<std::string_view>& BlockElements() {
    static const std::set<std::string_view> blocks = {
        "address", "article", "aside", "blockquote", "body",     "caption",    "center", "dd",
        "details", "div",     "dl",    "dt",         "fieldset", "figcaption", "figure", "footer",
        "form",    "h1",      "h2",    "h3",         "h4",       "h5",         "h6",     "header",
        "hr",      "html",    "li",    "main",       "nav",      "ol",         "p",      "pre",
        "section", "summary", "table", "tbody",      "td",       "tfoot",      "th",     "thead",
        "title",   "tr",      "ul",
    };
    return blocks;
}

const std::set<std::string_view>& DroppedElements() {
    static const std::set<std::string_view> dropped = {"script", "style", "noscript", "template"};
    return dropped;
}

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

class TextBuilder {
public:
    void Text(std::string_view utf8, bool preformatted) {
        if (preformatted) {
            for (char c : utf8) {
                if (c == '\n') {
                    EndLine(true);
                } else if (c != '\r') {
                    line_ += c;
                }
            }
            return;
        }
        for (std::size_t i = 0; i < utf8.size(); ++i) {
            char c = utf8[i];
            bool nbsp = c == '\xC2' && i + 1 < utf8.size() && utf8[i + 1] == '\xA0';
            if (nbsp) {
                ++i;
            }
            if (nbsp || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                pendingSpace_ = !line_.empty();
                continue;
            }
            if (pendingSpace_) {
                line_ += ' ';
                pendingSpace_ = false;
            }
            line_ += c;
        }
    }

    /// Ends the current line; `always` also ends an empty one (a <br> after a <br>).
    void EndLine(bool always) {
        pendingSpace_ = false;
        while (!line_.empty() && line_.back() == ' ') {
            line_.pop_back();
        }
        if (!line_.empty() || always) {
            lines_.push_back(std::move(line_));
        }
        line_.clear();
    }

    std::string Join() {
        EndLine(false);
        std::string text;
        for (const auto& line : lines_) {
            text += line;
            text += "\r\n";
        }
        return text;
    }

private:
    std::vector<std::string> lines_;
    std::string line_;
    bool pendingSpace_ = false;
};

std::string_view NameOf(const xmlNode* node) {
    return node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "";
}

void Walk(const xmlNode* node, TextBuilder& out, bool preformatted) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
            if (node->content != nullptr) {
                out.Text(reinterpret_cast<const char*>(node->content), preformatted);
            }
            continue;
        }
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        std::string_view name = NameOf(node);
        if (DroppedElements().count(name) != 0) {
            continue;
        }
        if (name == "br") {
            out.EndLine(true);
            continue;
        }
        bool block = BlockElements().count(name) != 0;
        if (block) {
            out.EndLine(false);
        }
        Walk(node->children, out, preformatted || name == "pre");
        if (block) {
            out.EndLine(false);
        }
    }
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
    TextBuilder builder;
    Walk(xmlDocGetRootElement(parsed.get()), builder, false);
    return builder.Join();
}

}  // namespace

std::unique_ptr<TextSource> OpenText(std::string document, const CodePage& page) {
    return std::make_unique<HtmlText>(ConvertToText(document, page));
}

}  // namespace vellumar::plugin
