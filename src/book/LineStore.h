#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "platform/LargeBlockMemory.h"

namespace vellumar {

/// Byte strings kept back to back in large chunks, with one 64-bit start per string.
///
/// A book of millions of short lines would otherwise pay a string header and a heap block per
/// line, several times the text itself. A string never spans two chunks; one longer than a chunk
/// gets a chunk of its own. Chunks grow up to `chunkBytes`, so a small list stays small and a
/// large one is never copied as a whole while it grows. The chunks come from `memory`; by
/// default the large ones are backed by huge pages. Not thread-safe: the owner serialises.
class LineStore {
public:
    static constexpr std::size_t kDefaultChunkBytes = std::size_t{32} << 20;

    explicit LineStore(std::size_t chunkBytes = kDefaultChunkBytes,
                       std::pmr::memory_resource* memory = &LargeBlockMemory());

    std::size_t Size() const { return starts_.size() - 1; }
    /// Line `index` (< Size()); valid until the store changes.
    std::string_view At(std::size_t index) const;

    void Append(std::string_view line);
    /// Keeps the first `count` lines and drops the rest.
    void Truncate(std::size_t count);
    /// Drops every line and gives the memory back.
    void Clear();

private:
    /// Gives a chunk's bytes back to the resource they came from.
    class ChunkRelease {
    public:
        ChunkRelease() : memory_(nullptr), bytes_(0) {}
        ChunkRelease(std::pmr::memory_resource* memory, std::size_t bytes)
            : memory_(memory), bytes_(bytes) {}
        void operator()(char* bytes) const { memory_->deallocate(bytes, bytes_); }

    private:
        std::pmr::memory_resource* memory_;
        std::size_t bytes_;
    };

    struct Chunk {
        std::unique_ptr<char[], ChunkRelease> bytes;
        std::size_t used = 0;
        std::size_t capacity = 0;
    };

    // A start is its chunk's index in the high bits and the byte within the chunk in the low.
    static constexpr int kOffsetBits = 40;
    static constexpr std::uint64_t kOffsetMask = (std::uint64_t{1} << kOffsetBits) - 1;
    static std::uint64_t Pack(std::size_t chunk, std::size_t offset);
    static std::size_t ChunkOf(std::uint64_t start) { return start >> kOffsetBits; }
    static std::size_t OffsetOf(std::uint64_t start) { return start & kOffsetMask; }

    Chunk NewChunk(std::size_t capacity);
    void OpenChunk(std::size_t atLeast);
    void CloseChunk();

    /// The line starts in blocks of fixed size: a book of millions of lines then grows without
    /// ever holding its old and its new list of starts at once, nor copying them.
    class Starts {
    public:
        Starts() { push_back(0); }
        std::size_t size() const { return size_; }
        std::uint64_t operator[](std::size_t i) const { return blocks_[i >> kShift][i & kMask]; }
        std::uint64_t& back() { return blocks_[(size_ - 1) >> kShift][(size_ - 1) & kMask]; }
        void push_back(std::uint64_t start);
        /// Keeps the first `count` starts (at least one).
        void Shrink(std::size_t count);

    private:
        static constexpr int kShift = 13;
        static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
        std::vector<std::unique_ptr<std::uint64_t[]>> blocks_;
        std::size_t size_ = 0;
    };

    std::size_t chunkBytes_;
    std::pmr::memory_resource* memory_;
    std::size_t storedBytes_ = 0;
    std::vector<Chunk> chunks_;
    // One start per line plus the end of the last line. A line ends where the next begins, or at
    // its chunk's end when the next begins in a later chunk.
    Starts starts_;
};

inline std::string_view LineStore::At(std::size_t index) const {
    const std::uint64_t begin = starts_[index];
    const std::uint64_t end = starts_[index + 1];
    if (begin == end) {
        return {};
    }
    const Chunk& chunk = chunks_[ChunkOf(begin)];
    const std::size_t from = OffsetOf(begin);
    const std::size_t to = ChunkOf(end) == ChunkOf(begin) ? OffsetOf(end) : chunk.used;
    return {chunk.bytes.get() + from, to - from};
}

}  // namespace vellumar
