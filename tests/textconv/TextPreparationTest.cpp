#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestBook.h"
#include "platform/ManualDispatcher.h"
#include "textconv/ProcTextThread.h"
#include "textconv/TextLines.h"
#include "textconv/TextPreparation.h"

namespace vellumar {
namespace {

using Events = std::vector<std::string>;
using testing::TestBook;

// Lines "line0000" ... : ten bytes each in the book text.
std::string NumberedText(int count) {
    std::string text;
    char line[16];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "line%04d\r\n", i);
        text += line;
    }
    return text;
}

std::shared_ptr<TextPreparation> Fresh(bool reflow = false) {
    auto prep = std::make_shared<TextPreparation>();
    prep->SetReflow(reflow);
    return prep;
}

// Runs a background preparation to its end and delivers everything it posted.
void RunThreaded(const std::shared_ptr<TextPreparation>& prep, TestBook& book, std::string text,
                 bool cleaning = true) {
    ManualDispatcher ui;
    TProcTextThread::Start(prep, cleaning, book, std::move(text), ui);
    ASSERT_TRUE(ui.RunUntil([&] { return !prep->PrepRunning(); }));
    ui.RunPending();
}

TEST(TextPreparationTest, InlineCleansAndFillsTheBookInOneStep) {
    auto prep = Fresh();
    TestBook book(false, 1);
    book.lines.Append(std::vector<std::string>{"old"});
    book.events.clear();
    book.resets = 0;
    prep->PrepareText(true, std::string("a\tb\0c\r\nsecond\rthird\n", 20), book);
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{"a b c", "second", "third"}));
    EXPECT_EQ(book.events, (Events{"loading on", "clear", "loading off", "append 3", "reset"}));
    EXPECT_EQ(*prep->RawText(), std::string("a b c\r\nsecond\rthird\n"));
    EXPECT_EQ(TextPreparation::kInlineLimit, 10000u);
}

TEST(TextPreparationTest, ThreadedHandsOverChunksInOrderOnTheUiThread) {
    auto prep = Fresh();
    TestBook book(true, 1);
    RunThreaded(prep, book, NumberedText(3500));
    EXPECT_FALSE(book.offThreadCall);
    EXPECT_EQ(book.events, (Events{"loading on", "clear", "loading off",  //
                                   "loading on", "append 1000", "reset",  //
                                   "loading on", "append 1000",           //
                                   "loading on", "append 1000", "append 500", "loading off"}));
    EXPECT_EQ(book.AllLines(), SplitLines(NumberedText(3500)));
    EXPECT_EQ(book.resets, 1);
    EXPECT_FALSE(book.Loading());
}

TEST(TextPreparationTest, FirstChunkReachesPastTheReadingPosition) {
    struct Case {
        std::int64_t startOffset;
        Events appends;
    };
    // 1000 lines are 10000 bytes of book text; the chunk is handed over at the first 1000-line
    // mark where it is longer than the reading position.
    const std::vector<Case> cases = {
        {9999, {"append 1000", "append 1000", "append 1000", "append 500"}},
        {10000, {"append 2000", "append 1500"}},
        {15000, {"append 2000", "append 1500"}},
        {40000, {"append 3500"}},
    };
    for (const auto& c : cases) {
        auto prep = Fresh();
        TestBook book(true, c.startOffset);
        RunThreaded(prep, book, NumberedText(3500));
        Events appends;
        for (const auto& e : book.events) {
            if (e.starts_with("append")) {
                appends.push_back(e);
            }
        }
        EXPECT_EQ(appends, c.appends) << c.startOffset;
        EXPECT_EQ(book.resets, 1) << c.startOffset;
        EXPECT_EQ(book.lines.Size(), 3500u);
    }
}

TEST(TextPreparationTest, StopEndsTheRunAndKeepsWhatWasAppended) {
    auto prep = Fresh();
    TestBook book(true, 1);
    ManualDispatcher ui;
    const int total = 1000000;
    TProcTextThread::Start(prep, true, book, NumberedText(total), ui);
    prep->StopPreparation();
    EXPECT_FALSE(prep->PrepRunning());
    EXPECT_FALSE(prep->PrepStop());
    ui.RunPending();
    EXPECT_LT(book.lines.Size(), static_cast<std::size_t>(total));
    EXPECT_EQ(book.events.back(), "loading off");
    EXPECT_FALSE(book.Loading());
}

// A change of decoding prepares the raw text again: after a stopped run that must be neither
// the cut-off start of the stopped book nor the book before it.
TEST(TextPreparationTest, AStoppedRunLeavesNoCutOrEarlierRawText) {
    auto prep = Fresh();
    TestBook previous(false, 1);
    prep->PrepareText(true, "previous book\r\n", previous);
    ASSERT_EQ(*prep->RawText(), "previous book\r\n");
    TestBook book(true, 1);
    ManualDispatcher ui;
    TProcTextThread::Start(prep, true, book, NumberedText(1000000), ui);
    prep->StopPreparation();
    ui.RunPending();
    ASSERT_LT(book.lines.Size(), 1000000u);
    EXPECT_TRUE(prep->RawText()->empty()) << prep->RawText()->size() << " bytes";
}

// The loader stops a background run and prepares the next text at once, while the UI thread
// has not yet run what the stopped run posted: none of that may land in the new text.
TEST(TextPreparationTest, AStoppedRunsPendingChunksDoNotReachTheNextText) {
    class CountingDispatcher final : public IUiDispatcher {
    public:
        void Post(std::function<void()> call) override {
            ui.Post(std::move(call));
            ++posted;
        }
        ManualDispatcher ui;
        std::atomic<int> posted{0};
    };
    auto prep = Fresh();
    TestBook book(true, 1);
    CountingDispatcher dispatcher;
    TProcTextThread::Start(prep, true, book, NumberedText(1000000), dispatcher);
    // The clearing and at least one chunk are waiting for the UI thread.
    while (dispatcher.posted < 2) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    prep->StopPreparation();
    prep->PrepareText(true, "next book\r\n", book);
    dispatcher.ui.RunPending();
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{"next book"}));
    EXPECT_FALSE(book.Loading());
}

// The clipboard is opened while a large book is still being prepared in the background: the
// clipboard's text is what a later change of decoding prepares again, however late the
// background run ends.
TEST(TextPreparationTest, ABackgroundRunEndingLateKeepsTheNewerRawText) {
    auto prep = Fresh();
    TestBook book(true, 1);
    TestBook clipboardBook(false, 1);
    ManualDispatcher ui;
    TProcTextThread::Start(prep, true, book, NumberedText(1000000), ui);
    prep->PrepareText(true, "clipboard\r\n", clipboardBook);
    ASSERT_TRUE(ui.RunUntil([&] { return !prep->PrepRunning(); }, 60000));
    // Compared whole but not printed: the book's text is ten megabytes.
    EXPECT_TRUE(*prep->RawText() == "clipboard\r\n") << prep->RawText()->size() << " bytes";
    prep->RedecodeText(ConversionType::None, clipboardBook);
    EXPECT_EQ(clipboardBook.AllLines(), (std::vector<std::string>{"clipboard"}));
}

TEST(TextPreparationTest, NothingPostedReachesADestroyedBook) {
    auto prep = Fresh();
    ManualDispatcher ui;
    auto book = std::make_unique<TestBook>(true, 1);
    TProcTextThread::Start(prep, true, *book, NumberedText(2500), ui);
    while (prep->PrepRunning()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    book.reset();
    EXPECT_GT(ui.RunPending(), 0u);
}

TEST(TextPreparationTest, RedecodeRebuildsFromTheKeptRawText) {
    auto prep = Fresh();
    TestBook book(false, 1);
    prep->PrepareText(true, "QUJD\r\nREVG\r\n", book);

    prep->SetSwitches({.base64 = true});
    prep->RedecodeText(ConversionType::None, book);
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{"ABC", "DEF"}));
    EXPECT_EQ(book.events.back(), "reset");

    prep->SetSwitches({});
    prep->RedecodeText(ConversionType::None, book);
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{"QUJD", "REVG"}));

    // A long raw line is not cut when prepared again.
    prep->PrepareText(true, std::string(1500, 'x') + "\r\n\xD6\xD0", book);
    EXPECT_EQ(book.lines.Size(), 3u);
    prep->RedecodeText(ConversionType::GbToBig5, book);
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{std::string(1500, 'x'), "\xA4\xA4"}));
    EXPECT_TRUE(prep->ConversionFlagB());
    EXPECT_FALSE(prep->ConversionFlagA());
    prep->RedecodeText(ConversionType::Big5ToGb, book);
    EXPECT_TRUE(prep->ConversionFlagA());
    EXPECT_FALSE(prep->ConversionFlagB());
}

// A conversion made elsewhere (by phrases) is a view: decoded and reflowed like the kept text,
// which itself stays, so no conversion gives the book back.
TEST(TextPreparationTest, AConvertedTextIsShownWithoutReplacingTheKeptText) {
    auto prep = Fresh();
    TestBook book(false, 1);
    prep->PrepareText(true, "QUJD\r\n", book);
    prep->RedecodeText(ConversionType::GbToBig5, book);
    ASSERT_TRUE(prep->ConversionFlagB());

    prep->SetSwitches({.base64 = true});
    prep->RedecodeConverted("REVG\r\nR0hJ", book);
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{"DEF", "GHI"}));
    EXPECT_FALSE(prep->ConversionFlagB()) << "the GB/Big5 check marks go";
    EXPECT_EQ(*prep->RawText(), "QUJD\r\n");

    prep->SetSwitches({});
    prep->RedecodeText(ConversionType::None, book);
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{"QUJD"}));
}

TEST(TextPreparationTest, AutomaticConversionDecidesPerChunkAndSetsItsFlag) {
    auto prep = Fresh();
    TestBook book(false, 1);
    const std::string gb = "\xD6\xD0\xB9\xFA\r\n";
    prep->SetHtmlFlag(true);

    prep->SetMode(ConversionMode::AutoBig5ToGb);
    prep->PrepareText(true, gb, book);
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{"\xD6\xD0\xB9\xFA"}));
    EXPECT_FALSE(prep->ConversionFlagB());
    EXPECT_FALSE(prep->HtmlFlag());

    prep->SetMode(ConversionMode::AutoGbToBig5);
    prep->PrepareText(true, gb, book);
    EXPECT_EQ(book.AllLines(), (std::vector<std::string>{"\xA4\xA4\xB0\xEA"}));
    EXPECT_TRUE(prep->ConversionFlagA());

    // Big5 一國人: second bytes below 0x80 mark it as Big5.
    prep->SetMode(ConversionMode::AutoBig5ToGb);
    prep->PrepareText(true, "\xA4\x40\xB0\xEA\xA4\x48", book);
    ASSERT_EQ(book.lines.Size(), 1u);
    EXPECT_EQ(book.AllLines()[0].substr(2, 2), "\xB9\xFA");
    EXPECT_TRUE(prep->ConversionFlagB());
}

TEST(TextPreparationTest, PreparingAgainWithoutCleaningUsesTheKeptLines) {
    auto prep = Fresh();
    TestBook book(true, 1);
    RunThreaded(prep, book, std::string(60, 'a') + "\r\n" + std::string(60, 'b') + "\r\nend");
    EXPECT_EQ(book.lines.Size(), 3u);

    prep->SetReflow(true);
    TestBook preview(false, 1);
    RunThreaded(prep, preview, "ignored", false);
    EXPECT_EQ(preview.AllLines(),
              (std::vector<std::string>{std::string(60, 'a') + " " + std::string(60, 'b'), "end"}));
}

// Reflow (on by default) put a space between the pieces of a line cut at 1023 bytes, in the
// middle of a word.
TEST(TextPreparationTest, ACutLineComesBackWholeWithReflow) {
    std::string words;
    while (words.size() < 2500) {
        words += "the letter had already gone ";
    }
    const std::string text = "Title\r\n" + words + "\r\n" + std::string(70, 'b') + "\r\n" +
                             std::string(70, 'c') + "\r\nend\r\n";
    for (const bool threaded : {false, true}) {
        auto prep = Fresh(true);
        TestBook book(threaded, 1);
        if (threaded) {
            RunThreaded(prep, book, text);
        } else {
            prep->PrepareText(true, text, book);
        }
        const std::vector<std::string> lines = book.AllLines();
        ASSERT_EQ(lines.size(), 5u) << threaded;
        EXPECT_EQ(lines[1] + lines[2], words) << threaded;
        EXPECT_EQ(lines[3], std::string(70, 'b') + " " + std::string(70, 'c')) << threaded;
    }
}

// Bytes of every kind, megabyte lines and lone lead bytes: preparation ends, keeps every
// cleaned byte in the raw text and never hands over a raw line longer than 1023 bytes.
TEST(TextPreparationTest, RandomAndHostileInputIsPreparedSafely) {
    std::mt19937 random(4242);
    std::vector<std::string> inputs = {
        std::string(3 * 1024 * 1024, 'm'),
        std::string(2 * 1024 * 1024, '\xB0'),
        "line ending in a lead byte \xB0\r\nlast \xD6",
        std::string(5000, '\0'),
        "=\r\n=4\r\n~{~{~}~}~{\r\n====\r\n",
    };

    for (int round = 0; round < 30; ++round) {
        std::string bytes(static_cast<std::size_t>(random() % 20000), '\0');
        for (auto& b : bytes) {
            b = static_cast<char>(random() & 0xFF);
        }
        inputs.push_back(std::move(bytes));
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto prep = Fresh(i % 2 == 0);
        prep->SetMode(static_cast<ConversionMode>(i % 3));
        prep->SetSwitches({.base64 = i % 4 == 1, .quotedPrintable = i % 4 == 2, .hz = i % 4 == 3});
        TestBook book(false, 1);
        prep->PrepareText(true, inputs[i], book);
        EXPECT_EQ(prep->RawText()->size(), inputs[i].size()) << i;
        for (const auto& line : prep->RawLines()) {
            ASSERT_LE(line.size(), kMaxLineBytes) << i;
        }
        prep->RedecodeText(static_cast<ConversionType>(i % 3), book);
    }
}

// A megabyte line of decoder garbage reaches the decoders whole when the text is decoded again
// (no 1023-byte cut there); every decoder must stay linear in it.
TEST(TextPreparationTest, MegabyteLinesOfDecoderGarbage) {
    std::string garbage;
    for (int i = 0; i < 200000; ++i) {
        garbage += "~{a~}=B0 =";
    }
    auto prep = Fresh(true);
    TestBook book(false, 1);
    prep->PrepareText(true, garbage, book);
    for (const DecodeSwitches switches :
         {DecodeSwitches{.base64 = true}, DecodeSwitches{.quotedPrintable = true},
          DecodeSwitches{.hz = true}}) {
        prep->SetSwitches(switches);
        prep->RedecodeText(ConversionType::GbToBig5, book);
        ASSERT_EQ(book.AllLines().size(), 1u);
    }
    // HZ: each stretch became one byte, the rest stayed.
    EXPECT_EQ(book.AllLines()[0].substr(0, 12), "\xE1=B0 =\xE1=B0 =");
}

}  // namespace
}  // namespace vellumar
