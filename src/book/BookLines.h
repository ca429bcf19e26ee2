#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "book/LineStore.h"
#include "book/LinesView.h"
#include "platform/WakeSignal.h"

namespace vellumar {

/// Splits `text` into lines at CR LF, CR or LF; a break at the very end adds no empty line.
std::vector<std::string> SplitTextLines(std::string_view text);

/// The book's source lines: byte strings without line breaks, in the running code page, kept
/// back to back in a `LineStore`.
///
/// The UI thread, the division thread and the text preparation thread all touch this list, so
/// every read and change is serialised by one mutex. The notifying changes call the "changing"
/// hook before and the "changed" hook after the change, on the calling thread and outside the
/// lock; the silent variants call neither (used while a book is loaded in chunks).
class BookLines {
public:
    using Hook = std::function<void()>;
    using Reader = std::function<void(LinesView lines)>;

    /// Attaches the owner's hooks; either may be empty.
    void SetChangeHooks(Hook changing, Hook changed);

    std::size_t Size() const;
    bool Empty() const;
    /// A copy of line `index`, or an empty string when there is no such line.
    std::string Line(std::size_t index) const;
    /// Bytes of the book text: every line plus two for its CR LF.
    std::int64_t TextSize() const;
    /// The book text: every line followed by CR LF.
    std::string Text() const;

    void Append(std::string line);
    void Append(std::vector<std::string> lines);
    void Assign(std::vector<std::string> lines);
    /// Replaces every line by `text` split as `SplitTextLines` does.
    void SetText(std::string_view text);
    /// Replaces the lines [first, first + count), clipped to the list, by `lines`.
    void Replace(std::size_t first, std::size_t count, std::vector<std::string> lines);
    void Clear();

    void AppendSilently(std::string line);
    void AppendSilently(std::vector<std::string> lines);
    void AssignSilently(std::vector<std::string> lines);
    void ClearSilently();
    /// The book is whole for now: the room kept for more lines is given back.
    void ReleaseSpare();

    /// Calls `reader` with every line under one lock. The reader must not call back into this
    /// list (the lock is not recursive) and must not keep the view or its lines.
    void Read(const Reader& reader) const;
    /// Like `Read` for the lines [first, first + count), clipped to the list.
    void ReadRange(std::size_t first, std::size_t count, const Reader& reader) const;

    /// Sleeps until the list holds at least `count` lines, `stop()` holds (checked again on
    /// every `WakeWaiters`) or `deadline` passes. Returns whether the lines are there.
    bool WaitForSize(std::size_t count, const std::function<bool()>& stop,
                     WakeSignal::Clock::time_point deadline) const;
    /// Makes every `WaitForSize` check its `stop` again, after what it checks has changed.
    void WakeWaiters() const { grown_.Notify(); }

private:
    void Notify(const Hook& hook) const;

    mutable std::mutex mutex_;
    LineStore lines_;
    std::int64_t textSize_ = 0;
    Hook changing_;
    Hook changed_;
    mutable WakeSignal grown_;
};

}  // namespace vellumar
