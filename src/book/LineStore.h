#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "platform/LargeBlockMemory.h"

namespace vellumar {

/// Byte strings kept back to back in large chunks, with one 32-bit end per string.
///
/// A book of millions of short lines would otherwise pay a string header and a heap block per
/// line, several times the text itself. A string never spans two chunks; one longer than a chunk
/// gets a chunk of its own. Chunks grow up to `chunkBytes`, so a small list stays small and a
/// large one is never copied as a whole while it grows. The chunks come from `memory`; by
/// default the large ones are backed by huge pages. Not thread-safe: the owner serialises.
class LineStore {
public:
    static constexpr std::size_t kDefaultChunkBytes = std::size_t{32} << 20;
    /// The longest string a store takes: an end within its chunk is kept in 32 bits.
    static constexpr std::size_t kLongestLine = UINT32_MAX;

    explicit LineStore(std::size_t chunkBytes = kDefaultChunkBytes,
                       std::pmr::memory_resource* memory = &LargeBlockMemory());

    std::size_t Size() const { return ends_.size(); }
    /// Line `index` (< Size()); valid until the store changes.
    std::string_view At(std::size_t index) const;

    /// Throws std::length_error for a line longer than `kLongestLine`.
    void Append(std::string_view line);
    /// Keeps the first `count` lines and drops the rest.
    void Truncate(std::size_t count);
    /// Drops every line and gives the memory back.
    void Clear();
    /// Gives back the room the last chunk keeps for lines to come, once none are expected; more
    /// lines may still follow.
    void ReleaseSpare();

private:
    /// Gives a chunk's bytes back to the resource they came from.
    class ChunkRelease {
    public:
        ChunkRelease() : memory_(nullptr), bytes_(0) {}
        ChunkRelease(std::pmr::memory_resource* memory, std::size_t bytes)
            : memory_(memory), bytes_(bytes) {}
        void operator()(char* bytes) const { memory_->deallocate(bytes, bytes_, alignof(char)); }

    private:
        std::pmr::memory_resource* memory_;
        std::size_t bytes_;
    };

    struct Chunk {
        std::unique_ptr<char[], ChunkRelease> bytes;
        std::size_t used = 0;
        std::size_t capacity = 0;
        /// The first line kept here; the lines from it up to the next chunk's first are here.
        std::size_t firstLine = 0;
    };

    Chunk NewChunk(std::size_t capacity, std::size_t firstLine);
    void OpenChunk(std::size_t atLeast);
    void CloseChunk();
    /// The chunk holding line `index`, which comes at or after the first chunk's first line.
    const Chunk& ChunkOfLine(std::size_t index) const;

    /// The line ends in blocks of fixed size: a book of millions of lines then grows without
    /// ever holding its old and its new list of ends at once, nor copying them.
    class Ends {
    public:
        std::size_t size() const { return size_; }
        std::uint32_t operator[](std::size_t i) const { return blocks_[i >> kShift][i & kMask]; }
        void push_back(std::uint32_t end);
        /// Keeps the first `count` ends.
        void Shrink(std::size_t count);

    private:
        static constexpr int kShift = 14;
        static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
        std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
        std::size_t size_ = 0;
    };

    std::size_t chunkBytes_;
    std::pmr::memory_resource* memory_;
    std::size_t storedBytes_ = 0;
    std::vector<Chunk> chunks_;
    // Where each line ends within its chunk; it begins where the line before it ends, or at the
    // chunk's start when it is the chunk's first. Lines before the first chunk's are empty.
    Ends ends_;
};

inline const LineStore::Chunk& LineStore::ChunkOfLine(std::size_t index) const {
    const auto after = std::upper_bound(
        chunks_.begin(), chunks_.end(), index,
        [](std::size_t line, const Chunk& chunk) { return line < chunk.firstLine; });
    return *(after - 1);
}

inline std::string_view LineStore::At(std::size_t index) const {
    if (chunks_.empty() || index < chunks_.front().firstLine) {
        return {};
    }
    const Chunk& chunk = ChunkOfLine(index);
    const std::size_t begin = index == chunk.firstLine ? 0 : ends_[index - 1];
    return {chunk.bytes.get() + begin, ends_[index] - begin};
}

}  // namespace vellumar
