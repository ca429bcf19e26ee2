/*
 * Tests for CodePage and for ManualDispatcher. CodePage classifies each byte of a double-byte page
 * as single, lead or trail by scanning from the start of the string, and it converts to and from
 * UTF-8, writing a replacement for anything that does not fit. SetRunning changes a page that all
 * CodePage::Running callers share, so the fixture puts 936 back after every test, and tests that
 * never call SetRunning depend on that. Environment tests change LC_ALL and VELLUMAR_CODEPAGE in
 * place.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/CodePage.h"
#include "platform/ManualDispatcher.h"

namespace vellumar {
namespace {

class CodePageTest : public ::testing::Test {
protected:
    // Restoring 936 keeps a test's SetRunning from leaking into the next test.
    void TearDown() override { CodePage::SetRunning(936); }
};

TEST_F(CodePageTest, ClassifiesBytesByScanningFromTheStart) {
    CodePage::SetRunning(936);
    const CodePage& page = CodePage::Running();
    // "a", then the two characters B0 A1 and C4 E3, then "z".
    std::string s = "a\xB0\xA1\xC4\xE3z";
    EXPECT_EQ(page.ClassOf(s, 0), CharClass::Single);
    EXPECT_EQ(page.ClassOf(s, 1), CharClass::Lead);
    EXPECT_EQ(page.ClassOf(s, 2), CharClass::Trail);
    EXPECT_EQ(page.ClassOf(s, 3), CharClass::Lead);
    EXPECT_EQ(page.ClassOf(s, 4), CharClass::Trail);
    EXPECT_EQ(page.ClassOf(s, 5), CharClass::Single);
    EXPECT_EQ(page.CountChars(s), 4u);
    // Offset 2 is the trail of B0 A1, so it is not a boundary, while offset 3 begins C4 E3.
    EXPECT_FALSE(page.IsCharBoundary(s, 2));
    EXPECT_TRUE(page.IsCharBoundary(s, 3));
}

// A4 is valid both as a Big5 lead and as a trail, so its class can only come from scanning
// forward. The second byte is a trail, and the third starts a new character.
TEST_F(CodePageTest, ATrailByteInTheLeadRangeIsStillATrail) {
    CodePage::SetRunning(950);
    const CodePage& page = CodePage::Running();
    std::string s = "\xA4\xA4\xA4\xA4";  // two Big5 characters whose trail bytes are lead-range
    EXPECT_EQ(page.ClassOf(s, 1), CharClass::Trail);
    EXPECT_EQ(page.ClassOf(s, 2), CharClass::Lead);
    EXPECT_EQ(page.CountChars(s), 2u);
}

// A lead byte with nothing after it counts as a one-byte character: "a", "b" and B0 give a count
// of 3.
TEST_F(CodePageTest, ALoneLeadByteAtTheEndIsOneCharacter) {
    const CodePage& page = CodePage::Running();
    std::string s = "ab\xB0";
    EXPECT_EQ(page.ClassOf(s, 2), CharClass::Lead);
    EXPECT_EQ(page.CharLength(s, 2), 1u);
    EXPECT_EQ(page.CountChars(s), 3u);
}

TEST_F(CodePageTest, WesternPageHasOnlySingleBytes) {
    ASSERT_TRUE(CodePage::SetRunning(1252));
    const CodePage& page = CodePage::Running();
    EXPECT_FALSE(page.IsDoubleByte());
    EXPECT_EQ(page.ClassOf("\xB0\xA1", 1), CharClass::Single);
    EXPECT_EQ(page.ToUtf8("caf\xE9"), "caf\xC3\xA9");
}

// A refused SetRunning leaves the running page at 936.
TEST_F(CodePageTest, UnknownNumbersAreRefused) {
    EXPECT_FALSE(CodePage::SetRunning(65001));
    EXPECT_EQ(CodePage::ForNumber(437), nullptr);
    EXPECT_EQ(CodePage::Running().Number(), 936);
}

TEST_F(CodePageTest, ConvertsBothWaysAndReplacesWhatDoesNotFit) {
    const CodePage& gbk = *CodePage::ForNumber(936);
    EXPECT_EQ(gbk.ToUtf8("\xC4\xE3\xBA\xC3"), "\xE4\xBD\xA0\xE5\xA5\xBD");  // ni hao
    EXPECT_EQ(gbk.FromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"), "\xC4\xE3\xBA\xC3");
    // A character missing from GBK becomes "?", while an invalid GBK byte decodes to U+FFFD (EF BF
    // BD).
    EXPECT_EQ(gbk.FromUtf8("a\xF0\x9F\x98\x80z"), "a?z");  // an emoji GBK lacks
    EXPECT_EQ(gbk.ToUtf8("a\xFF"), "a\xEF\xBF\xBD");       // an invalid byte
}

// Each thread converts with descriptors of its own, and a call that met bad input leaves
// nothing behind for the next one.
TEST_F(CodePageTest, ConvertsAlikeOnEveryThreadAndAfterBadInput) {
    const CodePage& gbk = *CodePage::ForNumber(936);
    const CodePage& big5 = *CodePage::ForNumber(950);
    // Truncated input at the end is replaced, and the following calls still convert correctly.
    EXPECT_EQ(gbk.ToUtf8("\xC4"), "\xEF\xBF\xBD") << "a lead byte cut off at the end";
    EXPECT_EQ(gbk.ToUtf8("\xC4\xE3"), "\xE4\xBD\xA0");
    EXPECT_EQ(gbk.FromUtf8("\xE4\xBD"), "?") << "a UTF-8 sequence cut off at the end";
    EXPECT_EQ(gbk.FromUtf8("\xE4\xBD\xA0"), "\xC4\xE3");

    // Four threads run 2000 rounds each of mixed good and bad input, and every mismatch is
    // counted. Any converter state shared between threads or carried across calls would make the
    // total nonzero.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                wrong += gbk.ToUtf8("a\xC4\xE3\xFF") != "a\xE4\xBD\xA0\xEF\xBF\xBD";
                wrong += big5.ToUtf8("\xA4\xA4") != "\xE4\xB8\xAD";
                wrong += gbk.FromUtf8("\xE4\xBD\xA0z") != "\xC4\xE3z";
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(CodePageTest, EnvironmentChoosesThePage) {
    struct Case {
        const char* forced;
        const char* lang;
        int expected;
    };
    // A forced page wins only when it names a known page. "12" does not, so zh_MO falls back to
    // 950. zh_TW, zh_HK and zh_MO give 950, and anything else, C included, gives 936.
    const Case cases[] = {
        {nullptr, "zh_TW.UTF-8", 950}, {nullptr, "zh_HK", 950},       {nullptr, "zh_CN.UTF-8", 936},
        {nullptr, "C.UTF-8", 936},     {"1252", "zh_TW.UTF-8", 1252}, {"12", "zh_MO", 950},
    };
    const char* savedForced = std::getenv("VELLUMAR_CODEPAGE");
    std::string saved = savedForced != nullptr ? savedForced : "";
    for (const auto& c : cases) {
        if (c.forced != nullptr) {
            setenv("VELLUMAR_CODEPAGE", c.forced, 1);
        } else {
            unsetenv("VELLUMAR_CODEPAGE");
        }
        setenv("LC_ALL", c.lang, 1);
        EXPECT_EQ(CodePageFromEnvironment(), c.expected) << c.lang;
    }
    unsetenv("LC_ALL");
    setenv("VELLUMAR_CODEPAGE", saved.c_str(), 1);
}

// The call posted from inside "a" runs after the already queued "b", and RunPending counts it too,
// making 3.
TEST(ManualDispatcherTest, RunsPostedCallsInOrderIncludingNestedOnes) {
    ManualDispatcher dispatcher;
    std::string trace;
    dispatcher.Post([&] {
        trace += "a";
        dispatcher.Post([&] { trace += "c"; });
    });
    dispatcher.Post([&] { trace += "b"; });
    EXPECT_EQ(dispatcher.RunPending(), 3u);
    EXPECT_EQ(trace, "abc");
}

}  // namespace
}  // namespace vellumar
