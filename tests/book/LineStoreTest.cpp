#include <gtest/gtest.h>

#include <map>
#include <memory_resource>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "book/LineStore.h"
#include "book/LinesView.h"

namespace vellumar {
namespace {

std::vector<std::string> Contents(const LineStore& store) {
    LinesView view(store, 0, store.Size());
    return {view.begin(), view.end()};
}

LineStore StoreOf(const std::vector<std::string>& lines, std::size_t chunkBytes) {
    LineStore store(chunkBytes);
    for (const std::string& line : lines) {
        store.Append(line);
    }
    return store;
}

// Lines that end exactly at a chunk's end, outgrow a chunk, and sit empty on either side of a
// chunk change, for chunks of 8 bytes.
const std::vector<std::string> kAwkwardLines = {
    "",   "abc",     "defgh", "", "12345678",  "", "a much longer line than any chunk", "x", "", "",
    "yz", "0123456", "7",     "", "ninebytes", "",
};

TEST(LineStore, KeepsEveryLineWhateverTheChunkSize) {
    for (std::size_t chunkBytes : {1, 8, 13, 4096, 1 << 20}) {
        SCOPED_TRACE(chunkBytes);
        LineStore store = StoreOf(kAwkwardLines, chunkBytes);
        EXPECT_EQ(store.Size(), kAwkwardLines.size());
        EXPECT_EQ(Contents(store), kAwkwardLines);
    }
}

TEST(LineStore, TruncatingAtAnyLineLeavesTheHeadAndTakesNewLinesAfterIt) {
    for (std::size_t cut = 0; cut <= kAwkwardLines.size(); ++cut) {
        SCOPED_TRACE(cut);
        LineStore store = StoreOf(kAwkwardLines, 8);
        store.Truncate(cut);
        std::vector<std::string> expected(kAwkwardLines.begin(),
                                          kAwkwardLines.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(Contents(store), expected);

        for (const char* line : {"", "after", "", "a line past eight bytes", "z"}) {
            store.Append(line);
            expected.emplace_back(line);
        }
        EXPECT_EQ(Contents(store), expected);
    }
}

TEST(LineStore, ClearLeavesAnEmptyStoreThatTakesLinesAgain) {
    LineStore store = StoreOf(kAwkwardLines, 8);
    store.Clear();
    EXPECT_EQ(store.Size(), 0u);
    store.Append("");
    store.Append("again");
    EXPECT_EQ(Contents(store), (std::vector<std::string>{"", "again"}));
}

// Random appends and cuts against a plain list of strings, with chunks small enough that
// nearly every line meets a chunk boundary.
TEST(LineStore, AgreesWithAPlainListUnderRandomAppendsAndCuts) {
    std::mt19937 random(7);
    auto between = [&random](std::size_t low, std::size_t high) {
        return std::uniform_int_distribution<std::size_t>(low, high)(random);
    };
    LineStore store(32);
    std::vector<std::string> model;
    for (int step = 0; step < 3000; ++step) {
        if (between(0, 9) == 0) {
            std::size_t cut = between(0, model.size());
            store.Truncate(cut);
            model.resize(cut);
        } else {
            std::string line(between(0, 3) == 0 ? 0 : between(1, 80),
                             static_cast<char>('a' + step % 26));
            store.Append(line);
            model.push_back(line);
        }
    }
    EXPECT_EQ(Contents(store), model);
}

/// Hands out blocks from the heap and remembers each one's size and alignment until it comes
/// back.
class TrackedMemory final : public std::pmr::memory_resource {
public:
    std::map<void*, std::pair<std::size_t, std::size_t>> outstanding;
    std::vector<std::string> faults;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        void* block = std::pmr::new_delete_resource()->allocate(bytes, alignment);
        outstanding[block] = {bytes, alignment};
        return block;
    }
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
        const auto found = outstanding.find(block);
        if (found == outstanding.end()) {
            faults.push_back("a block given back that was not handed out");
            return;
        }
        if (found->second != std::pair(bytes, alignment)) {
            faults.push_back("a block given back with another size or alignment");
        }
        std::pmr::new_delete_resource()->deallocate(block, found->second.first,
                                                    found->second.second);
        outstanding.erase(found);
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

// Growing, refitting a chunk left half empty, cutting back, moving and clearing all give every
// block back to where it came from, as it was handed out.
TEST(LineStore, GivesEveryChunkBackToItsMemoryWithItsSize) {
    TrackedMemory memory;
    {
        LineStore store(64, &memory);
        for (const std::string& line : kAwkwardLines) {
            store.Append(line);
        }
        store.Append(std::string(200, 'w'));  // leaves the open chunk mostly empty
        store.Truncate(3);
        LineStore moved = std::move(store);
        moved.Append("after the move");
        EXPECT_EQ(Contents(moved).back(), "after the move");
        moved.Clear();
        EXPECT_TRUE(memory.outstanding.empty());
        moved.Append("again");
    }
    EXPECT_TRUE(memory.outstanding.empty());
    EXPECT_TRUE(memory.faults.empty()) << memory.faults.front();
}

// Chunks of several megabytes come from the huge-page memory: lines on either side of their
// edges read back.
TEST(LineStore, KeepsLinesInChunksOfHugePages) {
    std::vector<std::string> lines;
    for (int i = 0; i < 12; ++i) {
        lines.push_back(std::string((std::size_t{1} << 20) + 7 * i, static_cast<char>('a' + i)));
        lines.push_back("short " + std::to_string(i));
    }
    LineStore store = StoreOf(lines, std::size_t{3} << 20);
    EXPECT_EQ(Contents(store), lines);
}

// Releasing the room kept for more lines loses no line, and lines may still follow.
TEST(LineStore, ReleasingTheSpareRoomKeepsTheLinesAndTakesMore) {
    std::vector<std::string> lines;
    LineStore store;
    for (int i = 0; store.Size() < 40000; ++i) {
        lines.push_back("line " + std::to_string(i) +
                        std::string(static_cast<std::size_t>(i % 90), '.'));
        store.Append(lines.back());
    }
    store.ReleaseSpare();
    for (const char* line : {"after the release", "", "and one more"}) {
        lines.emplace_back(line);
        store.Append(line);
    }
    EXPECT_EQ(Contents(store), lines);
}

TEST(LineStore, ALineTooLongToKeepIsRefusedAndTheStoreStaysAsItWas) {
    LineStore store = StoreOf({"one", "two"}, 8);
    const char text[] = "x";
    // Never read: the length alone is refused.
    const std::string_view tooLong(text, LineStore::kLongestLine + std::size_t{1});
    EXPECT_THROW(store.Append(tooLong), std::length_error);
    EXPECT_EQ(Contents(store), (std::vector<std::string>{"one", "two"}));
}

TEST(LinesView, ShowsItsRunOfLinesOnly) {
    LineStore store = StoreOf({"zero", "one", "", "three"}, 8);
    LinesView view(store, 1, 2);
    ASSERT_EQ(view.size(), 2u);
    EXPECT_EQ(view[0], "one");
    EXPECT_EQ(view[1], "");
    EXPECT_EQ(std::vector<std::string>(view.begin(), view.end()),
              (std::vector<std::string>{"one", ""}));
    EXPECT_TRUE(LinesView().empty());
}

}  // namespace
}  // namespace vellumar
