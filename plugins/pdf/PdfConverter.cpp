// PDF to text: one line per text line in reading order, an empty line between pages, converted
// a page at a time as the program reads.
//
// A page's content stream can inflate from kilobytes to gigabytes of drawing operators. The text
// of a page is therefore gathered under a budget of glyphs: a preview stops drawing a page once
// it has many times the text it wants, reading stops at a page of more glyphs than any real page
// holds, and the whole document stops at kMaxTextBytes. What is left out is said in the text.
// poppler's core interface is used because only it lets drawing stop within a page.

#include <poppler/GlobalParams.h>
#include <poppler/PDFDoc.h>
#include <poppler/Stream.h>
#include <poppler/TextOutputDev.h>

#include <algorithm>
#include <memory>
#include <string>

#include "common/ConverterPlugin.h"

namespace vellumar::plugin {
namespace {

// Glyphs drawn for one page when reading: a dense page of a real book holds some ten thousand.
// Laying out text costs far more than drawing it (about 2 s and 100 MB for this many glyphs
// drawn over each other), so the margin is kept modest.
constexpr std::size_t kMaxPageGlyphs = std::size_t{1} << 18;
// Glyphs drawn for a preview's page per byte of text it wants (glyphs off the page or drawn
// over each other give no text), and at least this many.
constexpr std::size_t kPreviewGlyphsPerTextByte = 16;
constexpr std::size_t kMinPreviewGlyphs = std::size_t{1} << 16;
// The most text a document gives: a book far longer than any real one.
constexpr std::size_t kMaxTextBytes = std::size_t{256} << 20;

const char kPageCut[] =
    "[The rest of this page is left out: it draws more text than a page holds.]";
const char kDocumentCut[] =
    "[The rest of this document is left out: it holds more than 256 MB of text.]";

void Quiet(ErrorCategory, Goffset, const char*) {}

void AppendPageLines(const std::string& utf8, std::string& text) {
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

// Gathers a page's text as poppler lays it out, drawing no more than `glyphs` glyphs.
class BoundedPageText final : public TextOutputDev {
public:
    BoundedPageText(std::string& utf8, std::size_t glyphs)
        : TextOutputDev(&Append, &utf8, false, 0, false, false), left_(glyphs) {
        setTextPageBreaks(false);
        setTextEOL(eolUnix);
    }

    void drawChar(GfxState* state, double x, double y, double dx, double dy, double originX,
                  double originY, CharCode c, int nBytes, const Unicode* u, int uLen) override {
        if (left_ == 0) {
            cut_ = true;
            return;
        }
        --left_;
        TextOutputDev::drawChar(state, x, y, dx, dy, originX, originY, c, nBytes, u, uLen);
    }

    /// Asked by poppler between drawing operators: stop once the budget is spent.
    static bool Spent(void* self) { return static_cast<BoundedPageText*>(self)->left_ == 0; }
    bool Cut() const { return cut_ || left_ == 0; }

private:
    static void Append(void* utf8, const char* text, int length) {
        static_cast<std::string*>(utf8)->append(text, static_cast<std::size_t>(length));
    }

    std::size_t left_;
    bool cut_ = false;
};

// poppler's process-wide settings, made once and kept while the plug-in is loaded.
void InitPoppler() {
    static GlobalParamsIniter params(&Quiet);
    static const bool configured = [] {
        globalParams->setTextEncoding("UTF-8");
        globalParams->setErrQuiet(true);
        return true;
    }();
    (void)configured;
}

// The document stays open and is turned into text one page per request.
class PdfText final : public TextSource {
public:
    PdfText(std::string bytes, std::size_t wanted)
        : bytes_(std::move(bytes)),
          pageGlyphs_(wanted > 0 ? std::clamp(wanted * kPreviewGlyphsPerTextByte, kMinPreviewGlyphs,
                                              kMaxPageGlyphs)
                                 : kMaxPageGlyphs) {
        InitPoppler();
        // The stream reads from bytes_, which lives as long as the document.
        pdf_ = std::make_unique<PDFDoc>(
            new MemStream(bytes_.data(), 0, static_cast<Goffset>(bytes_.size()), Object(objNull)));
        if (!pdf_->isOk()) {
            throw ConversionFailed{};
        }
    }

    bool Next(std::string& text) override {
        if (next_ >= pdf_->getNumPages()) {
            return false;
        }
        if (produced_ >= kMaxTextBytes) {
            text += std::string(kDocumentCut) + "\r\n";
            next_ = pdf_->getNumPages();
            return true;
        }
        std::string lines;
        if (next_ > 0) {
            lines += "\r\n";  // an empty line between pages
        }
        std::string utf8;
        BoundedPageText page(utf8, pageGlyphs_);
        if (page.isOk()) {
            pdf_->displayPage(&page, ++next_, 72, 72, 0, false, true, false,
                              &BoundedPageText::Spent, &page);
        } else {
            ++next_;
        }
        AppendPageLines(utf8, lines);
        if (page.Cut()) {
            lines += std::string(kPageCut) + "\r\n";
        }
        produced_ += lines.size();
        text += lines;
        return true;
    }

private:
    std::string bytes_;  // poppler reads the document from here for as long as it is open
    std::size_t pageGlyphs_;
    std::unique_ptr<PDFDoc> pdf_;
    int next_ = 0;  // pages done; poppler counts pages from 1
    std::size_t produced_ = 0;
};

}  // namespace

// PDF text is Unicode already: the running code page plays no part in reading it.
std::unique_ptr<TextSource> OpenText(Document& document, const Request& request) {
    return std::make_unique<PdfText>(document.ReadAll(), request.wanted);
}

}  // namespace vellumar::plugin
