#include "book/LineStore.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace vellumar {
namespace {

// The first chunk's size: a book of a few lines takes no more.
constexpr std::size_t kFirstChunkBytes = 4096;

}  // namespace

LineStore::LineStore(std::size_t chunkBytes, std::pmr::memory_resource* memory)
    : chunkBytes_(std::clamp<std::size_t>(chunkBytes, 1, kLongestLine)), memory_(memory) {}

void LineStore::Append(std::string_view line) {
    if (line.size() > kLongestLine) {
        throw std::length_error("book line too long");
    }
    if (line.empty()) {
        ends_.push_back(chunks_.empty() ? 0 : static_cast<std::uint32_t>(chunks_.back().used));
        return;
    }
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < line.size()) {
        OpenChunk(line.size());
    }
    Chunk& chunk = chunks_.back();
    std::memcpy(chunk.bytes.get() + chunk.used, line.data(), line.size());
    chunk.used += line.size();
    storedBytes_ += line.size();
    ends_.push_back(static_cast<std::uint32_t>(chunk.used));
}

void LineStore::Truncate(std::size_t count) {
    if (count >= Size()) {
        return;
    }
    while (!chunks_.empty() && chunks_.back().firstLine >= count) {
        storedBytes_ -= chunks_.back().used;
        chunks_.pop_back();
    }
    if (!chunks_.empty()) {
        // The last line kept is in the last chunk kept, which ends with it.
        Chunk& last = chunks_.back();
        const std::size_t used = ends_[count - 1];
        storedBytes_ -= last.used - used;
        last.used = used;
    }
    ends_.Shrink(count);
}

void LineStore::Clear() {
    std::vector<Chunk>().swap(chunks_);
    ends_ = Ends();
    storedBytes_ = 0;
}

void LineStore::ReleaseSpare() {
    if (memory_ == &LargeBlockMemory() && !chunks_.empty()) {
        Chunk& last = chunks_.back();
        ReleaseUnusedPages(last.bytes.get(), last.used, last.capacity);
    }
}

// Chunks double up to the full chunk size, so the store grows in proportion to the text. Their
// sizes are powers of two: memory comes in pages, and a chunk that fills its pages wastes none.
void LineStore::OpenChunk(std::size_t atLeast) {
    CloseChunk();
    const std::size_t grown =
        std::min(std::bit_ceil(std::max(storedBytes_, kFirstChunkBytes)), chunkBytes_);
    chunks_.push_back(NewChunk(std::max(grown, atLeast), Size()));
}

LineStore::Chunk LineStore::NewChunk(std::size_t capacity, std::size_t firstLine) {
    Chunk chunk;
    chunk.bytes = {static_cast<char*>(memory_->allocate(capacity, alignof(char))),
                   {memory_, capacity}};
    chunk.capacity = capacity;
    chunk.firstLine = firstLine;
    return chunk;
}

// A chunk left mostly empty (a long line came next) gives its unused room back.
void LineStore::CloseChunk() {
    if (chunks_.empty()) {
        return;
    }
    Chunk& chunk = chunks_.back();
    if (chunk.capacity - chunk.used <= chunk.capacity / 4) {
        return;
    }
    Chunk fitted = NewChunk(chunk.used, chunk.firstLine);
    std::memcpy(fitted.bytes.get(), chunk.bytes.get(), chunk.used);
    fitted.used = chunk.used;
    chunk = std::move(fitted);
}

void LineStore::Ends::push_back(std::uint32_t end) {
    if ((size_ >> kShift) == blocks_.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(kMask + 1));
    }
    blocks_[size_ >> kShift][size_ & kMask] = end;
    ++size_;
}

void LineStore::Ends::Shrink(std::size_t count) {
    if (count < size_) {
        size_ = count;
        blocks_.resize((count + kMask) >> kShift);
    }
}

}  // namespace vellumar
