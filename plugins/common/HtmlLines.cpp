#include "common/HtmlLines.h"

#include <set>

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

// Pictures carry no text a book can show; an <svg> may hold drawing labels, which read as noise.
const std::set<std::string_view>& DroppedElements() {
    static const std::set<std::string_view> dropped = {"script",   "style", "noscript",
                                                       "template", "img",   "svg"};
    return dropped;
}

}  // namespace

bool IsBlockElement(std::string_view name) {
    return BlockElements().count(name) != 0;
}

bool IsDroppedElement(std::string_view name) {
    return DroppedElements().count(name) != 0;
}

void HtmlLines::Text(std::string_view utf8, bool preformatted) {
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

void HtmlLines::EndLine(bool always) {
    pendingSpace_ = false;
    while (!line_.empty() && line_.back() == ' ') {
        line_.pop_back();
    }
    if (!line_.empty() || always) {
        endedBytes_ += line_.size() + 2;
        lines_.push_back(std::move(line_));
    }
    line_.clear();
}

std::vector<std::string> HtmlLines::Take() {
    EndLine(false);
    endedBytes_ = 0;
    return std::move(lines_);
}

std::string HtmlLines::Join() {
    EndLine(false);
    return JoinEnded();
}

std::string HtmlLines::JoinEnded() {
    std::string text;
    for (const auto& line : lines_) {
        text += line;
        text += "\r\n";
    }
    lines_.clear();
    endedBytes_ = 0;
    return text;
}

std::string_view ElementName(const xmlNode* node) {
    return node->name != nullptr ? reinterpret_cast<const char*>(node->name) : "";
}

void WalkHtml(const xmlNode* node, HtmlLines& out, bool preformatted) {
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
        std::string_view name = ElementName(node);
        if (IsDroppedElement(name)) {
            continue;
        }
        if (name == "br") {
            out.EndLine(true);
            continue;
        }
        bool block = IsBlockElement(name);
        if (block) {
            out.EndLine(false);
        }
        WalkHtml(node->children, out, preformatted || name == "pre");
        if (block) {
            out.EndLine(false);
        }
    }
}

}  // namespace vellumar::plugin
