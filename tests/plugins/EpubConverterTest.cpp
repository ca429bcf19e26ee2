#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../browser/ArchiveFixture.h"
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
using testing::ZipMember;

const char kContainer[] =
    "<?xml version=\"1.0\"?><container version=\"1.0\" "
    "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
    "<rootfile full-path=\"OEBPS/content.opf\" media-type=\"application/oebps-package+xml\"/>"
    "</rootfiles></container>";

// The manifest lists the documents in another order than the spine, one of them in a nested
// folder under a name with a space, and a picture; the notes are outside the reading order.
const char kPackage[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\">"
    "<metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>山居笔记</dc:title>"
    "</metadata><manifest>"
    "<item id=\"notes\" href=\"Text/notes.xhtml\" media-type=\"application/xhtml+xml\"/>"
    "<item id=\"c2\" href=\"Text/part%20two/c2.xhtml\" media-type=\"application/xhtml+xml\"/>"
    "<item id=\"c1\" href=\"./Text/c1.xhtml#start\" media-type=\"application/xhtml+xml\"/>"
    "<item id=\"pic\" href=\"Images/cover.png\" media-type=\"image/png\"/>"
    "</manifest><spine><itemref idref=\"notes\" linear=\"no\"/><itemref idref=\"c1\"/>"
    "<itemref idref=\"pic\"/><itemref idref=\"c2\"/></spine></package>";

std::string Xhtml(const std::string& title, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><html "
           "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>" +
           title + "</title><style>p{margin:0}</style></head><body>" + body + "</body></html>";
}

std::vector<ZipMember> Book() {
    return {
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml", kContainer},
        {"OEBPS/content.opf", kPackage},
        {"OEBPS/Images/cover.png", std::string(3000, '\x89')},
        {"OEBPS/Text/c1.xhtml",
         Xhtml("第一章 入山",
               "<h1>第一章 入山</h1><p>山中无甲子，</p><p><img src=\"../Images/"
               "cover.png\" alt=\"封面\"/>寒尽不知年。</p>")},
        {"OEBPS/Text/part two/c2.xhtml",
         Xhtml("山居笔记", "<div><h2>第二章 归来</h2><p>归来<br/>见&#x6708;明。</p></div>")},
        {"OEBPS/Text/notes.xhtml", Xhtml("注释", "<p>一条注释。</p>")},
    };
}

const std::string kBookText =
    "第一章 入山\r\n\r\n山中无甲子，\r\n\r\n寒尽不知年。\r\n"
    "\r\n第二章 归来\r\n\r\n归来\r\n见月明。\r\n"
    "\r\n注释\r\n\r\n一条注释。\r\n";

class EpubConverterTest : public ::testing::Test {
protected:
    std::int64_t Convert(const std::string& bytesOrEmpty, std::int64_t limit = 0) {
        const std::string path = (dir.Path() / "book.epub").string();
        if (bytesOrEmpty.empty()) {
            testing::WriteZip(path, members);
        } else {
            dir.Write("book.epub", bytesOrEmpty);
        }
        return converters.ConvertFile(path, "EPU", limit, text);
    }

    std::string Utf8() const { return CodePage::ForNumber(936)->ToUtf8(text); }

    TempDir dir;
    Converters converters{VELLUMAR_PLUGIN_DIR};
    std::vector<ZipMember> members = Book();
    std::string text;
};

TEST_F(EpubConverterTest, DocumentsInSpineOrderEachUnderItsTitle) {
    ASSERT_TRUE(converters.IsLoaded("EPU"));
    EXPECT_GT(Convert({}), 0);
    EXPECT_EQ(Utf8(), kBookText);
}

TEST_F(EpubConverterTest, TheHeadingLinesAreTheBooksChapters) {
    Convert({});
    auto rules = ChapterRules::Build(HeadingEncodingOf(*CodePage::ForNumber(936))).rules;
    std::vector<std::string> titles;
    rules->ScanText(text, 1, [&](const Chapter& chapter) { titles.push_back(chapter.title); });
    EXPECT_EQ(titles, (std::vector<std::string>{"第一章 入山", "第二章 归来"}));
}

// Read as a book is, with paragraphs joined again: each paragraph is one long line, which ran
// into the next paragraph and took a long heading with it.
TEST_F(EpubConverterTest, ChaptersAndParagraphsSurviveReflow) {
    std::string para;
    while (para.size() < 300) {
        para += "春眠不觉晓，处处闻啼鸟。";
    }
    // Longer than a short line, so only a blank line keeps the text after it off its line.
    const std::string heading = "第二章 归来之后那些漫长日子里我们一起走过的那条弯弯曲曲的山路";
    members[4].content = Xhtml("第一章 入山", "<p>" + para + "</p><p>" + para + "</p>");
    members[5].content = Xhtml(heading, "<p>" + para + "</p><p>完</p>");
    Convert({});
    const CodePage& gbk = *CodePage::ForNumber(936);
    std::vector<std::string> lines = SplitLines(text);
    ReflowParagraphs(lines, gbk);
    const std::string p = gbk.FromUtf8(para);
    EXPECT_EQ(lines, (std::vector<std::string>{gbk.FromUtf8("第一章 入山"), p, "", p, "",
                                               gbk.FromUtf8(heading), "", p, "", gbk.FromUtf8("完"),
                                               gbk.FromUtf8("注释"), gbk.FromUtf8("一条注释。")}));
    auto rules = ChapterRules::Build(HeadingEncodingOf(gbk)).rules;
    std::vector<std::string> titles;
    rules->ScanText(JoinLines(lines), 1,
                    [&](const Chapter& chapter) { titles.push_back(chapter.title); });
    EXPECT_EQ(titles, (std::vector<std::string>{"第一章 入山", heading}));
}

TEST_F(EpubConverterTest, APreviewIsCutAtTheLimit) {
    EXPECT_EQ(Convert({}, 20), 20);
    EXPECT_EQ(Utf8().substr(0, 18), "第一章 入山\r\n");
}

TEST_F(EpubConverterTest, ADamagedContainerGivesWhatCanStillBeRead) {
    // Cut the file inside its last document: the documents before it are still read.
    std::string noise;
    std::uint32_t seed = 1;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>('a' + (seed >> 16) % 26);
    }
    members[6].content = Xhtml("注释", "<p>" + noise + "</p>");
    const std::string zip = (dir.Path() / "whole.epub").string();
    testing::WriteZip(zip, members);
    const std::string whole = testing::ReadAll(zip);
    EXPECT_GT(Convert(whole.substr(0, whole.size() - 6000)), 0);
    EXPECT_EQ(Utf8(), kBookText.substr(0, kBookText.find("\r\n注释")));

    EXPECT_EQ(Convert("PK\x03\x04 this is no container"), 0);
    EXPECT_EQ(Convert(std::string(100, '\0')), 0);
}

// Without the package the book's own title is unknown, so a document titled after the book
// keeps that title as its heading line.
TEST_F(EpubConverterTest, WithoutAPackageEveryDocumentIsReadInContainerOrder) {
    members.erase(members.begin() + 1);  // no META-INF/container.xml
    Convert({});
    EXPECT_EQ(Utf8(),
              "第一章 入山\r\n\r\n山中无甲子，\r\n\r\n寒尽不知年。\r\n"
              "\r\n山居笔记\r\n\r\n第二章 归来\r\n\r\n归来\r\n见月明。\r\n"
              "\r\n注释\r\n\r\n一条注释。\r\n");
}

// A package of a kilobyte that names one 50 KB entity 50,000 times stands for 2.5 GB of text
// when references are expanded. They add nothing: the book's title is "One", which the document
// repeats as its own title, so its heading stands in for it.
TEST_F(EpubConverterTest, EntitiesDeclaredInThePackageAreNeverExpanded) {
    if (!testing::kMemoryCapWorks) {
        GTEST_SKIP() << "address space limits do not work under a sanitizer";
    }
    std::string references;
    for (int i = 0; i < 50000; ++i) {
        references += "&e;";
    }
    const std::string entity =
        "<!DOCTYPE package [<!ENTITY e \"" + std::string(50000, 'x') + "\">]>";
    const std::string chapter = Xhtml("One", "<h1>Heading</h1><p>First words.</p>");
    struct Case {
        const char* what;
        std::string package;
    };
    const Case cases[] = {
        {"in the title",
         "<?xml version=\"1.0\"?>" + entity + "<package><metadata><title>One" + references +
             "</title></metadata><manifest><item id=\"c1\" href=\"c1.xhtml\" "
             "media-type=\"application/xhtml+xml\"/></manifest><spine><itemref idref=\"c1\"/>"
             "</spine></package>"},
        {"in an attribute",
         "<?xml version=\"1.0\"?>" + entity +
             "<package><metadata><title>One</title></metadata><manifest><item id=\"c1\" "
             "href=\"c1.xhtml\" media-type=\"application/xhtml+xml\"/></manifest><spine>"
             "<itemref idref=\"c1\" linear=\"" +
             references + "\"/></spine></package>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        members = {{"mimetype", "application/epub+zip"},
                   {"META-INF/container.xml", kContainer},
                   {"OEBPS/content.opf", c.package},
                   {"OEBPS/c1.xhtml", chapter}};
        const std::string path = (dir.Path() / "book.epub").string();
        testing::WriteZip(path, members);
        for (const std::int64_t limit : {std::int64_t{4096}, std::int64_t{0}}) {
            SCOPED_TRACE(limit);
            EXPECT_TRUE(testing::RunUnderMemoryCap(std::size_t{256} << 20, [&] {
                converters.ConvertFile(path, "EPU", limit, text);
                return text == "Heading\r\n\r\nFirst words.\r\n";
            }));
        }
    }
}

}  // namespace
}  // namespace vellumar
