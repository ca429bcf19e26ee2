// EPUB to text: the documents of the spine in order, each opened by its title as a heading line
// of its own, pictures dropped, with a blank line between documents, after a heading and between
// paragraphs. A document is converted only when the program reads that far,
// so a preview of a large book stops after the first documents.

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ConverterPlugin.h"
#include "common/HtmlLines.h"
#include "epub/EpubContainer.h"

namespace vellumar::plugin {
namespace {

using HtmlDoc = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

// A preview parses no more of a document than this many bytes per byte of text it wants (at least
// a megabyte, for documents that open with long styles): a chapter of 60 MB is not parsed whole
// for the first screen.
constexpr std::size_t kPreviewBytesPerTextByte = 64;
constexpr std::size_t kMinPreviewDocumentBytes = std::size_t{1} << 20;

const xmlNode* FindElement(const xmlNode* node, bool (*wanted)(std::string_view name)) {
    for (; node != nullptr; node = node->next) {
        if (node->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (wanted(ElementName(node))) {
            return node;
        }
        if (const xmlNode* found = FindElement(node->children, wanted)) {
            return found;
        }
    }
    return nullptr;
}

// The text of an element on one line, white space collapsed.
std::string LineOf(const xmlNode* node) {
    if (node == nullptr) {
        return {};
    }
    HtmlLines lines;
    WalkHtml(node->children, lines);
    std::string line;
    for (const std::string& piece : lines.Take()) {
        line += (line.empty() || piece.empty() ? "" : " ") + piece;
    }
    return line;
}

class EpubText final : public TextSource {
public:
    EpubText(EpubBook book, std::size_t wanted)
        : book_(std::move(book)),
          prefix_(wanted > 0 ? std::max(kMinPreviewDocumentBytes, wanted * kPreviewBytesPerTextByte)
                             : 0) {}

    bool Next(std::string& text) override {
        if (next_ >= book_.documents.size()) {
            return false;
        }
        // A damaged document ends the book: what came before it stays.
        const std::optional<std::string> document =
            book_.archive->Read(book_.documents[next_++], prefix_);
        if (!document) {
            next_ = book_.documents.size();
            return false;
        }
        text += Convert(*document);
        return true;
    }

private:
    // A document's title is its <title>, unless that is missing or merely the book's title
    // again, as it is in many books: then its first heading.
    std::string TitleOf(const xmlNode* root, const xmlNode* body) const {
        std::string title =
            LineOf(FindElement(root, [](std::string_view name) { return name == "title"; }));
        if (title.empty() || title == book_.title) {
            std::string heading = LineOf(FindElement(body, [](std::string_view name) {
                return name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
            }));
            if (!heading.empty()) {
                title = std::move(heading);
            }
        }
        return title;
    }

    std::string Convert(const std::string& document) {
        HtmlDoc parsed(
            htmlReadMemory(
                document.data(), static_cast<int>(document.size()), nullptr, "UTF-8",
                HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET),
            &xmlFreeDoc);
        if (!parsed) {
            return {};
        }
        const xmlNode* root = xmlDocGetRootElement(parsed.get());
        const xmlNode* body =
            FindElement(root, [](std::string_view name) { return name == "body"; });
        const std::string title = TitleOf(root, body);
        HtmlLines lines;
        WalkHtml(body != nullptr ? body->children : nullptr, lines);
        std::vector<std::string> text = lines.Take();
        // The heading line stands for the document's own first line when they say the same.
        if (!text.empty() && text.front() == title) {
            text.erase(text.begin());
            if (!text.empty() && text.front().empty()) {
                text.erase(text.begin());
            }
        }
        // A document stands apart from the one before, and its heading from its text, as the
        // paragraphs within a document do.
        std::string out;
        const auto apart = [&out, this] {
            out += written_ ? "\r\n" : "";
            written_ = true;
        };
        // Documents that continue a chapter under the same title do not repeat the heading.
        if (!title.empty() && title != lastTitle_) {
            apart();
            out += title + "\r\n";
        }
        lastTitle_ = title;
        if (!text.empty()) {
            apart();
        }
        for (const std::string& line : text) {
            out += line + "\r\n";
        }
        return out;
    }

    EpubBook book_;
    std::size_t prefix_;  // bytes of each document parsed; 0 for all
    std::size_t next_ = 0;
    std::string lastTitle_;
    bool written_ = false;  // a line of the book was given out
};

}  // namespace

// EPUB documents are UTF-8 XHTML: the running code page plays no part in reading them.
std::unique_ptr<TextSource> OpenText(Document& document, const Request& request) {
    return std::make_unique<EpubText>(ReadEpub(document.ReadAll()), request.wanted);
}

}  // namespace vellumar::plugin
