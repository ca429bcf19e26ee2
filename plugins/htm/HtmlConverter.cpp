// HTML to text: block elements become lines, paragraphs and headings stand apart with a blank
// line between them, scripts and styles are dropped, entities are decoded by the parser, and
// runs of white space collapse as a browser shows it (except in <pre>).
// The page is parsed as it is read, without building a tree, so that a preview reads and parses
// only the start of a page of hundreds of megabytes, and reading it whole takes no more memory
// than its text.

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/parserInternals.h>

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

// Bytes handed to the parser at a time.
constexpr std::size_t kChunkBytes = 64 * 1024;
// The start of the page that decides its encoding when it declares none.
constexpr std::size_t kSniffBytes = std::size_t{1} << 20;
// A preview parses at most this much of a page even when it has found too little text (a page
// of nothing but a 200 MB script), which keeps it to a fraction of a second.
constexpr std::size_t kMaxPreviewBytes = std::size_t{8} << 20;

// True when `head` is UTF-8, allowing a character cut at its end when more of the page follows.
bool LooksUtf8(std::string_view head, bool whole) {
    for (std::size_t cut = 0; cut <= (whole ? 0 : 3) && cut <= head.size(); ++cut) {
        if (IsValidUtf8(head.substr(0, head.size() - cut))) {
            return true;
        }
    }
    return false;
}

// The encoding to parse with: the page's own declaration when it has one, else UTF-8 when its
// start is valid UTF-8, else the running code page (Chinese pages often declare nothing).
const char* ChooseEncoding(std::string_view head, bool whole, const CodePage& page) {
    std::string lower(head.substr(0, 4096));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("charset") != std::string::npos || lower.rfind("\xEF\xBB\xBF", 0) == 0) {
        return nullptr;
    }
    return LooksUtf8(head, whole) ? "UTF-8" : page.IconvName();
}

// Turns the parser's events into lines, as WalkHtml does for a tree.
struct LineEvents {
    HtmlLines lines;
    int dropped = 0;  // depth inside a script, style or picture
    int preformatted = 0;

    static LineEvents& Of(void* context) {
        auto* parser = static_cast<htmlParserCtxtPtr>(context);
        return *static_cast<LineEvents*>(parser->_private);
    }

    static void Start(void* context, const xmlChar* name, const xmlChar**) {
        LineEvents& self = Of(context);
        const std::string_view element = reinterpret_cast<const char*>(name);
        if (self.dropped > 0 || IsDroppedElement(element)) {
            ++self.dropped;
        } else {
            self.preformatted += element == "pre" ? 1 : 0;
            self.lines.Element(element, true);
        }
    }

    static void End(void* context, const xmlChar* name) {
        LineEvents& self = Of(context);
        const std::string_view element = reinterpret_cast<const char*>(name);
        if (self.dropped > 0) {
            --self.dropped;
            return;
        }
        if (element == "pre" && self.preformatted > 0) {
            --self.preformatted;
        }
        self.lines.Element(element, false);
    }

    static void Characters(void* context, const xmlChar* text, int length) {
        LineEvents& self = Of(context);
        if (self.dropped == 0 && length > 0) {
            self.lines.Text(std::string_view(reinterpret_cast<const char*>(text),
                                             static_cast<std::size_t>(length)),
                            self.preformatted > 0);
        }
    }
};

using Parser = std::unique_ptr<htmlParserCtxt, decltype(&htmlFreeParserCtxt)>;

// The page, parsed a chunk at a time as text is asked for. Reading it whole gives one piece, so
// that the output's code page is judged on the whole text; a preview gets a piece as soon as
// there is as much text as it wants.
class HtmlText final : public TextSource {
public:
    HtmlText(Document& document, const Request& request)
        : document_(document), wanted_(request.wanted), parser_(nullptr, &htmlFreeParserCtxt) {
        std::string head(std::min<std::uint64_t>(document_.Size(), kSniffBytes), '\0');
        head.resize(document_.Read(head.data(), head.size()));
        if (head.empty()) {
            throw ConversionFailed{};
        }
        const bool whole = head.size() < kSniffBytes;
        Start(ChooseEncoding(head, whole, request.page));
        Feed(head);
    }

    bool Next(std::string& text) override {
        if (!parser_) {
            return false;
        }
        std::string chunk(kChunkBytes, '\0');
        while (wanted_ == 0 || events_.lines.Bytes() < wanted_) {
            const bool enough = wanted_ > 0 && fed_ >= kMaxPreviewBytes;
            chunk.resize(enough ? 0 : document_.Read(chunk.data(), kChunkBytes));
            if (chunk.empty()) {
                htmlParseChunk(parser_.get(), nullptr, 0, 1);
                parser_.reset();
                text += events_.lines.Join();
                return true;
            }
            Feed(chunk);
            chunk.resize(kChunkBytes);
        }
        // A preview has its text; a line running on past it is cut there rather than parsing
        // on to its end, which may be the end of the page.
        if (events_.lines.EndedBytes() < wanted_) {
            events_.lines.EndLine(false);
        }
        text += events_.lines.JoinEnded();
        return true;
    }

private:
    void Start(const char* encoding) {
        static htmlSAXHandler handler = [] {
            htmlSAXHandler events{};
            events.startElement = &LineEvents::Start;
            events.endElement = &LineEvents::End;
            events.characters = &LineEvents::Characters;
            events.ignorableWhitespace = &LineEvents::Characters;
            events.cdataBlock = &LineEvents::Characters;
            return events;
        }();
        parser_.reset(htmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr,
                                               XML_CHAR_ENCODING_NONE));
        if (!parser_) {
            throw ConversionFailed{};
        }
        // The events receive the parser itself (user data null); they find the lines here.
        parser_->_private = &events_;
        htmlCtxtUseOptions(parser_.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                                              HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
        if (encoding != nullptr) {
            if (xmlCharEncodingHandlerPtr converter = xmlFindCharEncodingHandler(encoding)) {
                xmlSwitchToEncoding(parser_.get(), converter);
            }
        }
    }

    void Feed(const std::string& bytes) {
        fed_ += bytes.size();
        htmlParseChunk(parser_.get(), bytes.data(), static_cast<int>(bytes.size()), 0);
    }

    Document& document_;
    std::size_t wanted_;
    std::size_t fed_ = 0;  // bytes handed to the parser
    LineEvents events_;
    Parser parser_;
};

}  // namespace

std::unique_ptr<TextSource> OpenText(Document& document, const Request& request) {
    return std::make_unique<HtmlText>(document, request);
}

}  // namespace vellumar::plugin
