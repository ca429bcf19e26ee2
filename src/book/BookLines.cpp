/*
 * Keeps a book's source lines in a LineStore behind one mutex, together with textSize_, the byte
 * count of the CR LF text they make, which every change updates through BookBytesOf. Each public
 * change runs its silent variant between the changing and changed hooks, and Notify calls those
 * hooks outside the lock. The silent variants that add lines ring grown_ so that WaitForSize
 * callers check again. Readers get copies (Line, Text) or a LinesView passed to a callback while
 * the lock is held.
 */
#include "book/BookLines.h"

#include <algorithm>
#include <utility>

namespace vellumar {

// A lone CR, a lone LF and a CR LF pair each end one line, and an empty text gives no lines.
// Example: "a\r\nb\n\nc" gives "a", "b", "", "c": the LF at index 2 is skipped after the CR at
// index 1, and "c" comes from the npos branch.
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
        // Only a CR directly followed by LF counts as one break, so "a\n\rb" gives "a", "", "b".
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n') {
            ++begin;
        }
    }
    return lines;
}

namespace {

// Each line counts its bytes plus two for the CR LF that Text writes after it, so textSize_
// matches the length Text builds.
std::int64_t BookBytesOf(std::string_view line) {
    return static_cast<std::int64_t>(line.size()) + 2;
}

// Each string is freed once stored, so the list and its source are never both whole in memory.
LineStore StoreOf(std::vector<std::string>& lines, std::int64_t& textSize) {
    LineStore store;
    for (std::string& line : lines) {
        store.Append(line);
        textSize += BookBytesOf(line);
        std::string().swap(line);
    }
    return store;
}

}  // namespace

// The hooks are set under the lock because Notify copies them under that same lock.
void BookLines::SetChangeHooks(Hook changing, Hook changed) {
    std::lock_guard lock(mutex_);
    changing_ = std::move(changing);
    changed_ = std::move(changed);
}

std::size_t BookLines::Size() const {
    std::lock_guard lock(mutex_);
    return lines_.Size();
}

bool BookLines::Empty() const {
    return Size() == 0;
}

std::string BookLines::Line(std::size_t index) const {
    std::lock_guard lock(mutex_);
    // A copy is returned because other threads may change the store once the lock is released.
    return index < lines_.Size() ? std::string(lines_.At(index)) : std::string();
}

std::int64_t BookLines::TextSize() const {
    std::lock_guard lock(mutex_);
    return textSize_;
}

std::string BookLines::Text() const {
    std::lock_guard lock(mutex_);
    std::string text;
    // The reserve is exact, because textSize_ already counts each line plus its CR LF.
    text.reserve(static_cast<std::size_t>(textSize_));
    for (std::size_t i = 0; i < lines_.Size(); ++i) {
        text += lines_.At(i);
        text += "\r\n";
    }
    return text;
}

void BookLines::Append(std::string line) {
    // The hooks and the change each take the lock separately, so another thread's change can land
    // between them.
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

// The lines after the replaced ones are set aside, the list cut back and refilled: the cost is
// that of the text from the replaced lines on.
void BookLines::Replace(std::size_t first, std::size_t count, std::vector<std::string> lines) {
    Notify(changing_);
    {
        std::lock_guard lock(mutex_);
        const std::size_t size = lines_.Size();
        // With 10 lines, first 8 and count 5 give begin 8 and end 10. First 12 gives begin = end =
        // 10, so the new lines are appended and nothing is removed.
        const std::size_t begin = std::min(first, size);
        const std::size_t end = begin + std::min(count, size - begin);
        // The tail lines are only moved back, so their bytes stay counted in textSize_.
        LineStore tail;
        for (std::size_t i = end; i < size; ++i) {
            tail.Append(lines_.At(i));
        }
        for (std::size_t i = begin; i < end; ++i) {
            textSize_ -= BookBytesOf(lines_.At(i));
        }
        lines_.Truncate(begin);
        for (const std::string& line : lines) {
            lines_.Append(line);
            textSize_ += BookBytesOf(line);
        }
        for (std::size_t i = 0; i < tail.Size(); ++i) {
            lines_.Append(tail.At(i));
        }
    }
    grown_.Notify();
    Notify(changed_);
}

void BookLines::Clear() {
    Notify(changing_);
    ClearSilently();
    Notify(changed_);
}

void BookLines::AppendSilently(std::string line) {
    {
        std::lock_guard lock(mutex_);
        lines_.Append(line);
        textSize_ += BookBytesOf(line);
    }
    grown_.Notify();
}

void BookLines::AppendSilently(std::vector<std::string> lines) {
    {
        std::lock_guard lock(mutex_);
        for (std::string& line : lines) {
            lines_.Append(line);
            textSize_ += BookBytesOf(line);
            // Each source string is freed once its copy is stored, as StoreOf does.
            std::string().swap(line);
        }
    }
    grown_.Notify();
}

// The new list is built and the old one freed outside the lock, so readers wait only for the
// swap.
void BookLines::AssignSilently(std::vector<std::string> lines) {
    std::int64_t size = 0;
    LineStore store = StoreOf(lines, size);
    {
        std::lock_guard lock(mutex_);
        std::swap(lines_, store);
        textSize_ = size;
    }
    grown_.Notify();
}

void BookLines::ClearSilently() {
    // The lines leave under the lock and are freed when old goes out of scope, after the lock is
    // released.
    LineStore old;
    {
        std::lock_guard lock(mutex_);
        std::swap(lines_, old);
        textSize_ = 0;
    }
}

void BookLines::ReleaseSpare() {
    std::lock_guard lock(mutex_);
    lines_.ReleaseSpare();
}

bool BookLines::WaitForSize(std::size_t count, const std::function<bool()>& stop,
                            WakeSignal::Clock::time_point deadline) const {
    // Size takes the lock itself. The count is checked again after the wait, because a wake may
    // come from stop() or from the deadline.
    grown_.WaitUntil(deadline, [&] { return Size() >= count || stop(); });
    return Size() >= count;
}

void BookLines::Read(const Reader& reader) const {
    std::lock_guard lock(mutex_);
    // The view is valid only during the call, while the lock is held.
    reader(LinesView(lines_, 0, lines_.Size()));
}

void BookLines::ReadRange(std::size_t first, std::size_t count, const Reader& reader) const {
    std::lock_guard lock(mutex_);
    // Clipped as in Replace: a first past the end gives an empty view at the end.
    const std::size_t begin = std::min(first, lines_.Size());
    reader(LinesView(lines_, begin, std::min(count, lines_.Size() - begin)));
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

}  // namespace vellumar
