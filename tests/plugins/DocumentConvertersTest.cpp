/*
 * Tests the document converter plug-ins from the build's plug-in folder through
 * Converters::ConvertFile. HTML and PDF files written to a temporary folder come back as CRLF
 * lines in code page 936 (GBK). When that page cannot show the text, it comes back as UTF-8 and
 * the page is reported through the code-page pointer. WritePdf builds small PDFs in memory. The
 * tests of huge or hostile pages wrap the conversion in RunUnderMemoryCap, so a converter that
 * keeps everything fails the test instead of exhausting memory.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "MemoryCap.h"
#include "TempDir.h"
#include "book/ChapterRules.h"
#include "browser/Converters.h"
#include "platform/CodePage.h"
#include "textconv/Reflow.h"
#include "textconv/TextLines.h"

namespace vellumar {
namespace {

using testing::TempDir;

// compressBound gives the largest size deflate can produce; compress2 at level 9 stores the real
// size back in size, and the string is cut to it.
std::string Deflate(const std::string& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                        reinterpret_cast<const Bytef*>(bytes.data()),
                        static_cast<uLong>(bytes.size()), 9),
              Z_OK);
    packed.resize(size);
    return packed;
}

// A PDF of one text line per entry of each page, in the base-14 Helvetica font. Pages given as
// `contents` are content streams of their own, stored deflated.
std::string WritePdf(const std::vector<std::vector<std::string>>& pages,
                     const std::vector<std::string>& contents = {}) {
    std::vector<std::string> streams;
    for (const auto& lines : pages) {
        // Text starts at x 20, y 170 in 14-point Helvetica, and each line moves 24 points down.
        std::string content = "BT /F1 14 Tf 20 170 Td";
        for (const auto& line : lines) {
            content += " (" + line + ") Tj 0 -24 Td";
        }
        // The Length counts the content plus the three bytes of " ET" appended after it in the
        // stream.
        streams.push_back("<< /Length " + std::to_string(content.size() + 3) + " >>\nstream\n" +
                          content + " ET\nendstream");
    }
    for (const auto& content : contents) {
        const std::string packed = Deflate(content);
        // Deflated streams declare exactly the packed size; the newline before endstream lies
        // outside the stream data.
        streams.push_back("<< /Length " + std::to_string(packed.size()) +
                          " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream");
    }
    std::vector<std::string> objects;
    std::string kids;
    // Objects are numbered 1 for the catalog, 2 for the page tree, then a page and its content
    // stream for each stream, and the font last: with two streams the pages are 3 and 5, their
    // contents 4 and 6, and the font 7.
    const std::size_t fontObject = 3 + 2 * streams.size();
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const std::size_t page = 3 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents " +
                          std::to_string(page + 1) + " 0 R /Resources << /Font << /F1 " +
                          std::to_string(fontObject) + " 0 R >> >> >>");
        objects.push_back(streams[i]);
    }
    // Inserting the page tree and then the catalog at the front makes each object's index one less
    // than its number.
    objects.insert(objects.begin(), "<< /Type /Pages /Kids [" + kids + "] /Count " +
                                        std::to_string(streams.size()) + " >>");
    objects.insert(objects.begin(), "<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");

    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Each offset is taken before its object is appended, so it points at that object's "N 0
        // obj" line, as the cross-reference table needs.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        // Each entry is a ten-digit zero-padded offset, generation 00000 and the in-use mark n, 20
        // bytes in all; entry 0 written above is the free head.
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

class DocumentConvertersTest : public ::testing::Test {
protected:
    std::int64_t Convert(const std::string& name, const std::string& bytes, const char* code,
                         std::int64_t limit = 0) {
        // Writes the bytes to a file of the given name and converts it; the plug-in reports the
        // code page of the text through textCodePage.
        return converters.ConvertFile(dir.Write(name, bytes).string(), code, limit, text,
                                      &textCodePage);
    }

    TempDir dir;
    Converters converters{VELLUMAR_PLUGIN_DIR};
    std::string text;
    int textCodePage = 0;
};

TEST_F(DocumentConvertersTest, HtmlBecomesLinesOfTextInTheRunningCodePage) {
    struct Case {
        const char* what;
        std::string html;
        std::string text;
    };
    const Case cases[] = {
        {"blocks become lines",
         "<div>One</div><li>Two <b>bold</b></li><table><tr><td>3</td>"
         "</tr></table>x<br>y",
         "One\r\nTwo bold\r\n3\r\nx\r\ny\r\n"},
        {"paragraphs and headings stand apart",
         "<h1>Title</h1><p>One</p><p>Two</p>three<h2>Sub</h2><div>four</div>",
         "Title\r\n\r\nOne\r\n\r\nTwo\r\n\r\nthree\r\n\r\nSub\r\n\r\nfour\r\n"},
        {"a blank line of the page is the one between paragraphs", "<p>a</p><br><p>b</p><br>",
         "a\r\n\r\nb\r\n\r\n"},
        {"scripts and styles dropped",
         "<html><head><title>T</title><style>p{color:red}</style></head><body><script>var x;"
         "</script><p>Body</p></body></html>",
         "T\r\n\r\nBody\r\n"},
        {"white space collapses", "<p>  a\n\n   b\t c </p>", "a b c\r\n"},
        {"line breaks, also empty ones", "a<br>b<br><br>c", "a\r\nb\r\n\r\nc\r\n"},
        {"preformatted text kept", "<pre>x  y\nz</pre>", "x  y\r\nz\r\n"},
        {"entities decoded into GBK", "<p>&amp;&lt;&#20013;&#x6587;&nbsp;!</p>",
         "&<\xD6\xD0\xCE\xC4 !\r\n"},
        {"undeclared GBK bytes read as the running code page", "<p>\xD6\xD0\xCE\xC4</p>",
         "\xD6\xD0\xCE\xC4\r\n"},
        {"UTF-8 without a declaration", "<p>\xE4\xB8\xAD\xE6\x96\x87</p>", "\xD6\xD0\xCE\xC4\r\n"},
        {"a declared Big5 page", "<meta charset=\"big5\"><p>\xA4\xA4\xA4\xE5</p>",
         "\xD6\xD0\xCE\xC4\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t length = Convert("page.htm", c.html, "HTM");
        EXPECT_EQ(text, c.text);
        // The return value is the byte length of the text handed back, CRLFs included.
        EXPECT_EQ(length, static_cast<std::int64_t>(c.text.size()));
    }
}

TEST_F(DocumentConvertersTest, HtmlPreviewIsCutAtTheLimit) {
    std::string html;
    for (int i = 0; i < 2000; ++i) {
        html += "<p>line " + std::to_string(i) + "</p>";
    }
    EXPECT_EQ(Convert("long.html", html, "HTM", 100), 100);
    EXPECT_EQ(text.substr(0, 18), "line 0\r\n\r\nline 1\r\n");
}

// Each paragraph of a page is one long line: joined again as a hard-wrapped book is, they ran
// into each other and took the heading with them, so the contents panel never saw it.
TEST_F(DocumentConvertersTest, HtmlParagraphsAndHeadingsSurviveReflow) {
    const std::string one(200, 'a');
    const std::string two(200, 'b');
    const std::string three(200, 'c');
    Convert("page.html",
            "<p>" + one + "</p><p>" + two + "</p><h2>Chapter 2 The Way Home</h2><p>" + three +
                "</p><p>end</p>",
            "HTM");
    std::vector<std::string> lines = SplitLines(text);
    ReflowParagraphs(lines);
    // The heading keeps its own line and the paragraph after it follows with no blank line, yet
    // the chapter rules still find the heading as the only title.
    EXPECT_EQ(lines, (std::vector<std::string>{one, "", two, "", "Chapter 2 The Way Home", three,
                                               "", "end"}));
    auto rules = ChapterRules::Build(HeadingEncodingOf(*CodePage::ForNumber(936))).rules;
    std::vector<std::string> titles;
    rules->ScanText(JoinLines(lines), 1,
                    [&](const Chapter& chapter) { titles.push_back(chapter.title); });
    EXPECT_EQ(titles, (std::vector<std::string>{"Chapter 2 The Way Home"}));
}

TEST_F(DocumentConvertersTest, PdfGivesOneLinePerTextLineAndAnEmptyLineBetweenPages) {
    const std::string pdf = WritePdf({{"First line", "Second line"}, {"Next page"}});
    EXPECT_GT(Convert("book.pdf", pdf, "PDF"), 0);
    // The blank line between "Second line" and "Next page" is the page break.
    EXPECT_EQ(text, "First line\r\nSecond line\r\n\r\nNext page\r\n");
}

TEST_F(DocumentConvertersTest, DocumentsThePluginCannotReadGiveNoText) {
    EXPECT_EQ(Convert("broken.pdf", "%PDF-1.4 this is not a document", "PDF"), 0);
    EXPECT_EQ(Convert("empty.htm", "", "HTM"), 0);
}

// Text the running code page cannot show comes over as UTF-8 instead of question marks.
TEST_F(DocumentConvertersTest, DocumentsBeyondTheRunningCodePageArriveAsUtf8) {
    struct Case {
        const char* what;
        std::string name;
        std::string bytes;
        const char* code;
        std::string text;
        int page;
    };
    const Case cases[] = {
        {"GBK can show it", "zh.htm", "<p>&#20013;&#x6587;</p>", "HTM", "\xD6\xD0\xCE\xC4\r\n",
         936},
        {"a Latin letter with a mark", "loic.htm",
         "<meta charset=\"utf-8\"><p>Lo\xC3\xAF"
         "c</p>",
         "HTM",
         "Lo\xC3\xAF"
         "c\r\n",
         65001},
        {"an emoji beside Chinese", "mix.htm", "<p>&#20013;&#x1F600;</p>", "HTM",
         "\xE4\xB8\xAD\xF0\x9F\x98\x80\r\n", 65001},
        {"a PDF in ASCII stays in the running page", "plain.pdf", WritePdf({{"Plain"}}), "PDF",
         "Plain\r\n", 936},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // textCodePage must read 936 when GBK holds the text and 65001 when the text handed back
        // is UTF-8; an ASCII PDF stays in 936.
        Convert(c.name, c.bytes, c.code);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(textCodePage, c.page);
    }
}

// 32 MB of HTML: parsed whole it takes some 200 MB; a preview reads and parses only its start.
TEST_F(DocumentConvertersTest, APreviewOfAHugeHtmlPageParsesOnlyItsStart) {
    if (!testing::kMemoryCapWorks) {
        GTEST_SKIP() << "address space limits do not work under a sanitizer";
    }
    std::string html = "<html><body>";
    const std::string paragraph = "<p>" + std::string(200, 'w') + "</p>\n";
    // Each paragraph is 208 bytes, so some 161,000 of them fill 32 MiB.
    while (html.size() < (std::size_t{32} << 20)) {
        html += paragraph;
    }
    const std::string path = dir.Write("huge.html", html).string();
    // Drops the test's own copy of the page before the cap is measured; only the file on disk is
    // converted.
    std::string().swap(html);
    EXPECT_TRUE(testing::RunUnderMemoryCap(std::size_t{128} << 20, [&] {
        converters.ConvertFile(path, "HTM", 4096, text);
        // Passes only when the 4096-byte preview starts with a whole paragraph of 200 w's followed
        // by its line end.
        return text.size() == 4096 && text.rfind(std::string(200, 'w') + "\r\n", 0) == 0;
    }));
}

// A page that is all script up to its text: reading finds the text, a preview stops parsing a
// few megabytes in rather than wading through the rest of a script of any size.
TEST_F(DocumentConvertersTest, APreviewGivesUpOnAPageWithoutTextInItsFirstMegabytes) {
    std::string html = "<html><head><script>\n";
    const std::string line = "var x = \"" + std::string(200, 'a') + "\";\n";
    // Each line of script is 212 bytes, and the loop stops past 9 MiB, beyond the megabytes a
    // preview is willing to parse.
    while (html.size() < (std::size_t{9} << 20)) {
        html += line;
    }
    html += "</script></head><body><p>After the script.</p></body></html>";
    const std::string path = dir.Write("script.html", html).string();
    // The preview gives up with 0 bytes, while a full read returns the 19 bytes of "After the
    // script." and its CRLF.
    EXPECT_EQ(converters.ConvertFile(path, "HTM", 4096, text), 0);
    EXPECT_EQ(converters.ConvertFile(path, "HTM", 0, text), 19);
    EXPECT_EQ(text, "After the script.\r\n");
}

// One page whose deflated content stream of some kilobytes draws six million glyphs, one line
// over another: a preview stops drawing it early, reading stops at what a page can hold, and
// both say that the rest of the page is left out.
TEST_F(DocumentConvertersTest, APageDrawingMillionsOfGlyphsIsCut) {
    if (!testing::kMemoryCapWorks) {
        GTEST_SKIP() << "address space limits do not work under a sanitizer";
    }
    std::string bomb = "BT /F1 8 Tf\n";
    const std::string line = "0 -10 Td (The quick brown fox jumps over the lazy dog) Tj\n";
    while (bomb.size() < (std::size_t{8} << 20)) {
        // Each block of 18 lines starts again at y 190 with Tm and steps 10 points down per line,
        // so every line lands between 180 and 10, inside the 200-point-high page.
        bomb += "1 0 0 1 20 190 Tm\n";
        for (int i = 0; i < 18; ++i) {
            bomb += line;
        }
    }
    bomb += "ET";
    // The plain page comes before the deflated stream as page one, so the text must start with it
    // and the page-break blank line.
    const std::string path = dir.Write("bomb.pdf", WritePdf({{"First page"}}, {bomb})).string();
    std::string().swap(bomb);
    const std::string cut =
        "[The rest of this page is left out: it draws more text than a page holds.]\r\n";
    struct Case {
        const char* what;
        std::int64_t limit;
        std::size_t headroom;
    };
    const Case cases[] = {
        {"a preview", 4096, std::size_t{128} << 20},
        {"reading it", 0, std::size_t{384} << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(testing::RunUnderMemoryCap(c.headroom, [&] {
            converters.ConvertFile(path, "PDF", c.limit, text);
            // Both cases must end with the cut notice and stay under 16 MiB of text: the preview
            // within 128 MiB of headroom, the full read within 384 MiB.
            return text.rfind("First page\r\n\r\n", 0) == 0 && text.ends_with(cut) &&
                   text.size() < (std::size_t{16} << 20);
        }));
    }
}

}  // namespace
}  // namespace vellumar
