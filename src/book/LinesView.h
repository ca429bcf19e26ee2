#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "book/LineStore.h"

namespace vellumar {

/// A read-only run of lines of a `LineStore`; valid only while the store is left unchanged.
class LinesView {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(const LineStore* store, std::size_t index) : store_(store), index_(index) {}

        std::string_view operator*() const { return store_->At(index_); }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        const LineStore* store_ = nullptr;
        std::size_t index_ = 0;
    };

    LinesView() = default;
    /// The lines [first, first + count) of `store`; the caller keeps them within the store.
    LinesView(const LineStore& store, std::size_t first, std::size_t count)
        : store_(&store), first_(first), count_(count) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::string_view operator[](std::size_t index) const { return store_->At(first_ + index); }
    Iterator begin() const { return {store_, first_}; }
    Iterator end() const { return {store_, first_ + count_}; }

private:
    const LineStore* store_ = nullptr;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace vellumar
