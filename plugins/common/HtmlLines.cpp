/*
 * Turns a libxml2 HTML tree into text lines for a book. WalkHtml visits nodes in document order
 * and skips dropped elements along with their subtrees. It feeds text to HtmlLines::Text and
 * reports each element's start and end to Element. HtmlLines collapses whitespace, ends lines at
 * block and br boundaries, and records a wanted paragraph gap in pendingGap_. StartLine honours
 * that gap only when visible text next arrives, so no blank line leads the text or doubles one
 * already there. Take hands the lines out as a list; Join and JoinEnded give them as CR LF text.
 */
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

bool IsParagraphElement(std::string_view name) {
    // Only p and h1 through h6 qualify, compared case-sensitively, so H1 or h7 are not paragraphs.
    return name == "p" || (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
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
                StartLine();
                line_ += c;
            }
        }
        return;
    }
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        // A UTF-8 no-break space (C2 A0) counts as whitespace, and both of its bytes are consumed.
        bool nbsp = c == '\xC2' && i + 1 < utf8.size() && utf8[i + 1] == '\xA0';
        if (nbsp) {
            ++i;
        }
        if (nbsp || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            // A space is owed only after visible text, so whitespace at the start of a line
            // vanishes and any run of whitespace becomes one space.
            pendingSpace_ = !line_.empty();
            continue;
        }
        if (pendingSpace_) {
            line_ += ' ';
            pendingSpace_ = false;
        }
        StartLine();
        line_ += c;
    }
}

void HtmlLines::EndLine(bool always) {
    pendingSpace_ = false;
    // Trailing spaces are stripped first; with always false an emptied line is dropped, while br
    // keeps it as a blank line.
    while (!line_.empty() && line_.back() == ' ') {
        line_.pop_back();
    }
    if (!line_.empty() || always) {
        Push(std::move(line_));
    }
    line_.clear();
}

void HtmlLines::EndParagraph() {
    EndLine(false);
    pendingGap_ = true;
}

void HtmlLines::Element(std::string_view name, bool start) {
    if (name == "br") {
        if (start) {
            EndLine(true);
        }
    } else if (IsParagraphElement(name)) {
        EndParagraph();
    } else if (IsBlockElement(name)) {
        EndLine(false);
    }
}

void HtmlLines::StartLine() {
    if (line_.empty() && pendingGap_) {
        // Puts no blank before the first line and none after a blank already pushed, e.g. <br><br>
        // followed by <p> yields one blank.
        if (anyLine_ && !lastBlank_) {
            Push({});
        }
        pendingGap_ = false;
    }
}

void HtmlLines::Push(std::string line) {
    // An empty line of its own (<br><br>) is the blank line a paragraph asks for.
    lastBlank_ = line.empty();
    // Pushing a blank line meets a pending gap; pushing text leaves the gap for the next
    // StartLine.
    pendingGap_ = pendingGap_ && !lastBlank_;
    anyLine_ = true;
    // endedBytes_ counts each line plus its CR LF, which matches what JoinEnded emits.
    endedBytes_ += line.size() + 2;
    lines_.push_back(std::move(line));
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
        out.Element(name, true);
        // The pre state is inherited, so text at any depth below a pre keeps its newlines.
        WalkHtml(node->children, out, preformatted || name == "pre");
        out.Element(name, false);
    }
}

}  // namespace vellumar::plugin
