#include "book/LineStore.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace vellumar {
namespace {

// The first chunk's size: a book of a few lines takes no more.
constexpr std::size_t kFirstChunkBytes = 4096;

}  // namespace

LineStore::LineStore(std::size_t chunkBytes, std::pmr::memory_resource* memory)
    : chunkBytes_(std::max<std::size_t>(chunkBytes, 1)), memory_(memory) {}

void LineStore::Append(std::string_view line) {
    if (line.empty()) {
        starts_.push_back(starts_.back());
        return;
    }
    if (chunks_.empty() || chunks_.back().capacity - chunks_.back().used < line.size()) {
        OpenChunk(line.size());
        // Lines that ended the previous chunk still end at its end, as the new start now lies
        // in a later chunk.
        starts_.back() = Pack(chunks_.size() - 1, 0);
    }
    Chunk& chunk = chunks_.back();
    std::memcpy(chunk.bytes.get() + chunk.used, line.data(), line.size());
    chunk.used += line.size();
    storedBytes_ += line.size();
    starts_.push_back(Pack(chunks_.size() - 1, chunk.used));
}

void LineStore::Truncate(std::size_t count) {
    if (count >= Size()) {
        return;
    }
    const std::uint64_t end = starts_[count];
    const std::size_t chunk = ChunkOf(end);
    if (chunk < chunks_.size()) {
        Chunk& last = chunks_[chunk];
        storedBytes_ -= last.used - OffsetOf(end);
        last.used = OffsetOf(end);
        for (std::size_t i = chunk + 1; i < chunks_.size(); ++i) {
            storedBytes_ -= chunks_[i].used;
        }
        chunks_.resize(chunk + 1);
    }
    starts_.Shrink(count + 1);
}

void LineStore::Clear() {
    std::vector<Chunk>().swap(chunks_);
    starts_ = Starts();
    storedBytes_ = 0;
}

std::uint64_t LineStore::Pack(std::size_t chunk, std::size_t offset) {
    return (static_cast<std::uint64_t>(chunk) << kOffsetBits) | offset;
}

// Chunks double up to the full chunk size, so the store grows in proportion to the text.
void LineStore::OpenChunk(std::size_t atLeast) {
    if (atLeast > kOffsetMask || chunks_.size() >= (std::size_t{1} << (64 - kOffsetBits)) - 1) {
        throw std::length_error("book text too large");
    }
    CloseChunk();
    const std::size_t grown = std::min(std::max(storedBytes_, kFirstChunkBytes), chunkBytes_);
    chunks_.push_back(NewChunk(std::max(grown, atLeast)));
}

LineStore::Chunk LineStore::NewChunk(std::size_t capacity) {
    Chunk chunk;
    chunk.bytes = {static_cast<char*>(memory_->allocate(capacity, 1)), {memory_, capacity}};
    chunk.capacity = capacity;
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
    Chunk fitted = NewChunk(chunk.used);
    std::memcpy(fitted.bytes.get(), chunk.bytes.get(), chunk.used);
    fitted.used = chunk.used;
    chunk = std::move(fitted);
}

void LineStore::Starts::push_back(std::uint64_t start) {
    if ((size_ >> kShift) == blocks_.size()) {
        blocks_.push_back(std::make_unique_for_overwrite<std::uint64_t[]>(kMask + 1));
    }
    blocks_[size_ >> kShift][size_ & kMask] = start;
    ++size_;
}

void LineStore::Starts::Shrink(std::size_t count) {
    if (count >= 1 && count < size_) {
        size_ = count;
        blocks_.resize(((count - 1) >> kShift) + 1);
    }
}

}  // namespace vellumar
