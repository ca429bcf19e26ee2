#pragma once

#include <cstdint>

namespace vellumar {

/// The reader's selection as the mark entries name it: the key (book offset of the first
/// selected byte plus one) and the byte length; both -1 while no selection is shown.
struct MarkSelection {
    std::int64_t key = -1;
    std::int64_t length = -1;
};

/// What the book model needs from the component that owns it.
///
/// `LayoutEnabled` and `Loading` are also read from the division thread, so the owner backs them
/// with atomics. Every other member is called on the UI thread only.
class IBookOwner {
public:
    virtual ~IBookOwner() = default;
    /// False until the host has applied its settings; no division and no layout happen before.
    virtual bool LayoutEnabled() const = 0;
    /// True while lines are still being appended; a running division then waits for more.
    virtual bool Loading() const = 0;
    /// A page division has ended (threaded or inline); `PageCount` is final.
    virtual void OnDivPages() = 0;
    virtual MarkSelection Selection() const = 0;
    /// Asks for the book to be painted again.
    virtual void Redraw() = 0;
};

}  // namespace vellumar
