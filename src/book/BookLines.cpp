#include "book/BookLines.h"

#include <algorithm>
#include <utility>

namespace vellumar {

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(begin));
            break;
        }
        lines.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n') {
            ++begin;
        }
    }
    return lines;
}

namespace {

std::int64_t TextSizeOf(std::span<const std::string> lines) {
    std::int64_t size = 0;
    for (const std::string& line : lines) {
        size += static_cast<std::int64_t>(line.size()) + 2;
    }
    return size;
}

}  // namespace

void BookLines::SetChangeHooks(Hook changing, Hook changed) {
    std::lock_guard lock(mutex_);
    changing_ = std::move(changing);
    changed_ = std::move(changed);
}

std::size_t BookLines::Size() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

bool BookLines::Empty() const {
    return Size() == 0;
}

std::string BookLines::Line(std::size_t index) const {
    std::lock_guard lock(mutex_);
    return index < lines_.size() ? lines_[index] : std::string();
}

std::int64_t BookLines::TextSize() const {
    std::lock_guard lock(mutex_);
    return textSize_;
}

std::string BookLines::Text() const {
    std::lock_guard lock(mutex_);
    std::string text;
    text.reserve(static_cast<std::size_t>(textSize_));
    for (const std::string& line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void BookLines::Append(std::string line) {
    Notify(changing_);
    AppendSilently(std::move(line));
    Notify(changed_);
}

void BookLines::Append(std::vector<std::string> lines) {
    Notify(changing_);
    AppendSilently(std::move(lines));
    Notify(changed_);
}

void BookLines::Assign(std::vector<std::string> lines) {
    Notify(changing_);
    AssignSilently(std::move(lines));
    Notify(changed_);
}

void BookLines::SetText(std::string_view text) {
    Assign(SplitTextLines(text));
}

void BookLines::Replace(std::size_t first, std::size_t count, std::vector<std::string> lines) {
    Notify(changing_);
    {
        std::lock_guard lock(mutex_);
        std::size_t begin = std::min(first, lines_.size());
        std::size_t end = begin + std::min(count, lines_.size() - begin);
        auto from = lines_.begin() + static_cast<std::ptrdiff_t>(begin);
        auto to = lines_.begin() + static_cast<std::ptrdiff_t>(end);
        textSize_ -= TextSizeOf(std::span<const std::string>(lines_).subspan(begin, end - begin));
        textSize_ += TextSizeOf(lines);
        lines_.erase(from, to);
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(begin),
                      std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
    Notify(changed_);
}

void BookLines::Clear() {
    Notify(changing_);
    ClearSilently();
    Notify(changed_);
}

void BookLines::AppendSilently(std::string line) {
    std::lock_guard lock(mutex_);
    AppendLocked(std::move(line));
}

void BookLines::AppendSilently(std::vector<std::string> lines) {
    std::lock_guard lock(mutex_);
    lines_.reserve(lines_.size() + lines.size());
    for (std::string& line : lines) {
        AppendLocked(std::move(line));
    }
}

void BookLines::AssignSilently(std::vector<std::string> lines) {
    std::int64_t size = TextSizeOf(lines);
    std::lock_guard lock(mutex_);
    lines_ = std::move(lines);
    textSize_ = size;
}

void BookLines::ClearSilently() {
    std::lock_guard lock(mutex_);
    lines_.clear();
    textSize_ = 0;
}

void BookLines::Read(const Reader& reader) const {
    std::lock_guard lock(mutex_);
    reader(std::span<const std::string>(lines_));
}

void BookLines::ReadRange(std::size_t first, std::size_t count, const Reader& reader) const {
    std::lock_guard lock(mutex_);
    std::size_t begin = std::min(first, lines_.size());
    std::size_t end = begin + std::min(count, lines_.size() - begin);
    reader(std::span<const std::string>(lines_).subspan(begin, end - begin));
}

// The hook is copied under the lock but called outside it: a hook that stops the division must
// not hold the lock the division thread needs to finish.
void BookLines::Notify(const Hook& hook) const {
    Hook copy;
    {
        std::lock_guard lock(mutex_);
        copy = hook;
    }
    if (copy) {
        copy();
    }
}

void BookLines::AppendLocked(std::string line) {
    textSize_ += static_cast<std::int64_t>(line.size()) + 2;
    lines_.push_back(std::move(line));
}

}  // namespace vellumar
