#include "textconv/EditSpans.h"

#include <algorithm>

namespace vellumar {

// The merged run covers the new edit and every run it touches; inside it, a line that no edit
// reached stands for itself, a run's lines for the prepared lines that run replaced.
void EditSpans::Add(std::size_t first, std::size_t removed, std::size_t added) {
    const std::size_t end = first + removed;
    std::size_t start = first;
    std::size_t stop = end;
    std::ptrdiff_t grown = 0;
    std::vector<EditSpan> before;
    std::vector<EditSpan> after;
    for (const EditSpan& span : spans_) {
        const std::size_t spanEnd = span.first + span.count;
        if (spanEnd < first) {
            before.push_back(span);
        } else if (span.first > end) {
            EditSpan shifted = span;
            shifted.first = span.first + added - removed;
            after.push_back(shifted);
        } else {
            start = std::min(start, span.first);
            stop = std::max(stop, spanEnd);
            grown += static_cast<std::ptrdiff_t>(span.count) -
                     static_cast<std::ptrdiff_t>(span.oldCount);
        }
    }
    EditSpan merged;
    merged.first = start;
    merged.count = stop - start - removed + added;
    merged.oldCount = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(stop - start) - grown);
    spans_ = std::move(before);
    if (merged.count > 0 || merged.oldCount > 0) {
        spans_.push_back(merged);
    }
    spans_.insert(spans_.end(), after.begin(), after.end());
}

}  // namespace vellumar
