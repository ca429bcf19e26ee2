/*
 * Tests PhraseConverter, which converts whole phrases between simplified and traditional Chinese.
 * The conversion is picked by a configuration name and works on text in any CodePage or directly
 * on UTF-8. PhraseJob runs such a conversion off the UI thread and hands the result to a callback
 * through a dispatcher. A ManualDispatcher stands in for the UI thread, so callbacks run only when
 * the test pumps it. A new Start replaces the running conversion, and Cancel or destroying the job
 * drops it without a callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/CodePage.h"
#include "platform/ManualDispatcher.h"
#include "platform/PhraseConverter.h"
#include "platform/PhraseJob.h"
#include "textconv/GbBig5.h"

namespace vellumar {
namespace {

// A null converter fails the test with the error text, but is still returned so the caller can
// assert on it.
std::unique_ptr<PhraseConverter> Open(const std::string& config) {
    std::string error;
    std::unique_ptr<PhraseConverter> converter = PhraseConverter::Open(config, error);
    EXPECT_NE(converter, nullptr) << error;
    return converter;
}

const CodePage& Gbk() {
    return *CodePage::ForNumber(936);
}
// ForNumber is dereferenced without a check, so pages 936 and 950 must exist.
const CodePage& Big5() {
    return *CodePage::ForNumber(950);
}

// Phrases whose simplified character stands for several traditional ones: the character tables
// pick one form for every phrase, the phrase conversion the one each phrase needs.
TEST(PhraseConverter, PhrasesTheCharacterTablesGetWrongRoundTrip) {
    const std::string simplified = "头发 发展 后来 皇后 干净 干部";
    const std::string traditional = "頭髮 發展 後來 皇后 乾淨 幹部";
    auto s2t = Open("s2t");
    // A configuration can be named with or without the .json suffix.
    auto t2s = Open("t2s.json");

    const std::string gbk = Gbk().FromUtf8(simplified);
    // Guards the test's premise: if the character tables alone produced the right text, the
    // phrases below would prove nothing.
    EXPECT_NE(Big5().ToUtf8(GbToBig5(gbk)), traditional) << "the tables would do as well";

    // GBK holds traditional characters too, so the converted book stays in its encoding.
    PhraseResult toTraditional = s2t->Convert(gbk, Gbk(), Gbk());
    ASSERT_TRUE(toTraditional.text) << toTraditional.error;
    EXPECT_EQ(Gbk().ToUtf8(*toTraditional.text), traditional);
    PhraseResult back = t2s->Convert(*toTraditional.text, Gbk(), Gbk());
    ASSERT_TRUE(back.text) << back.error;
    // Converting back gives the original GBK bytes exactly.
    EXPECT_EQ(*back.text, gbk);

    // A Big5 book read as simplified text: Big5 in, GBK out.
    PhraseResult fromBig5 = t2s->Convert(Big5().FromUtf8(traditional), Big5(), Gbk());
    ASSERT_TRUE(fromBig5.text) << fromBig5.error;
    EXPECT_EQ(*fromBig5.text, gbk);
}

TEST(PhraseConverter, RegionalForms) {
    struct Case {
        const char* config;
        const char* in;
        const char* out;
    };
    // The regional conversions differ on "着": the Taiwan form becomes "著", while the Hong Kong
    // form keeps it.
    const Case cases[] = {
        {"s2tw", "台湾的着落", "臺灣的著落"},
        {"s2hk", "台湾的着落", "台灣的着落"},
        {"tw2s", "臺灣的著落", "台湾的着落"},
        {"hk2s", "台灣的着落", "台湾的着落"},
    };
    for (const Case& c : cases) {
        auto converter = Open(c.config);
        ASSERT_NE(converter, nullptr);
        EXPECT_EQ(converter->ConvertUtf8(c.in).text.value_or("(failed)"), c.out) << c.config;
    }
}

TEST(PhraseConverter, LineBreaksAndZeroBytesSurvive) {
    auto s2t = Open("s2t");
    // The explicit length keeps the embedded zero byte in the input.
    const std::string in = std::string("发\r\n\0头发\n", 12) + "x";
    const std::string expected = std::string("發\r\n\0頭髮\n", 12) + "x";
    EXPECT_EQ(s2t->ConvertUtf8(in).text.value_or("(failed)"), expected);
    // Empty input succeeds with empty output rather than failing.
    EXPECT_EQ(s2t->ConvertUtf8("").text.value_or("(failed)"), "");
}

TEST(PhraseConverter, RefusesWhatItCannotConvert) {
    std::string error;
    EXPECT_EQ(PhraseConverter::Open("no-such-config", error), nullptr);
    EXPECT_NE(error.find("no-such-config"), std::string::npos) << error;

    auto s2t = Open("s2t");
    // These bytes are not valid UTF-8, so ConvertUtf8 returns no text and fills error.
    PhraseResult result = s2t->ConvertUtf8("\xD6\xD0 is GBK, not UTF-8");
    EXPECT_FALSE(result.text);
    EXPECT_FALSE(result.error.empty());
}

TEST(PhraseConverter, OffersTheSixConversionsOfTheFileCodeMenu) {
    // Every entry of the list must name a configuration that opens.
    ASSERT_EQ(PhraseConversions().size(), 6u);
    for (const PhraseConversion& conversion : PhraseConversions()) {
        EXPECT_NE(Open(conversion.config), nullptr) << conversion.config;
    }
}

// A long book goes through in pieces; the result comes on the UI thread, whole and in order.
TEST(PhraseJob, ConvertsABookInTheBackground) {
    ManualDispatcher ui;
    PhraseJob job(ui);
    std::string book;
    std::string expected;
    // 40000 short lines make a book long enough to be converted in pieces.
    for (int i = 0; i < 40000; ++i) {
        book += Gbk().FromUtf8(std::to_string(i) + " 头发\r\n");
        expected += Gbk().FromUtf8(std::to_string(i) + " 頭髮\r\n");
    }
    std::optional<PhraseResult> result;
    job.Start("s2t", std::make_shared<const std::string>(book), Gbk(), Gbk(),
              [&](PhraseResult r) { result = std::move(r); });
    EXPECT_TRUE(job.Running());
    // The callback only runs while RunUntil pumps the dispatcher, so the result appears here.
    ASSERT_TRUE(ui.RunUntil([&] { return result.has_value(); }, 60000));
    ASSERT_TRUE(result->text) << result->error;
    // EXPECT_TRUE on == keeps a failure from printing both large strings; only their sizes are
    // shown.
    EXPECT_TRUE(*result->text == expected)
        << "sizes " << result->text->size() << " and " << expected.size();
    EXPECT_FALSE(job.Running());
}

TEST(PhraseJob, NothingArrivesFromACancelledConversion) {
    ManualDispatcher ui;
    int delivered = 0;
    {
        PhraseJob job(ui);
        job.Start("s2t", std::make_shared<const std::string>("发"), Gbk(), Gbk(),
                  [&](PhraseResult) { ++delivered; });
        // This Start replaces the first one, so the first callback never runs. The unknown
        // configuration reports its failure through the callback.
        job.Start("no-such", std::make_shared<const std::string>("发"), Gbk(), Gbk(),
                  [&](PhraseResult r) {
                      ++delivered;
                      EXPECT_FALSE(r.text);
                      EXPECT_NE(r.error.find("no-such"), std::string::npos);
                  });
        ASSERT_TRUE(ui.RunUntil([&] { return delivered > 0; }, 60000));
        job.Start("s2t", std::make_shared<const std::string>("发"), Gbk(), Gbk(),
                  [&](PhraseResult) { ++delivered; });
        // The third conversion is cancelled at once, and the job is destroyed at the end of the
        // scope.
        job.Cancel();
    }
    // Runs whatever was still queued for the UI thread, so a late result would be counted here.
    ui.RunPending();
    EXPECT_EQ(delivered, 1) << "only the unreplaced, uncancelled conversion reports";
}

}  // namespace
}  // namespace vellumar
