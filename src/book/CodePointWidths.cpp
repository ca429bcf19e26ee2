/*
 * Caches the measured width of each code point, calling the supplied measure once per code point.
 * One mutex serialises every call to the measure, so any thread may ask.
 */
#include "book/CodePointWidths.h"

#include <string>
#include <utility>

#include "platform/Utf8.h"

namespace vellumar {

CodePointWidths::CodePointWidths(Measure measure) : measure_(std::move(measure)) {
    // -1 marks a slot not yet measured.
    for (auto& width : direct_) {
        width.store(-1, std::memory_order_relaxed);
    }
}

int CodePointWidths::TextWidth(std::string_view utf8) const {
    // Whole strings are measured on every call and never cached.
    std::lock_guard<std::mutex> lock(mutex_);
    return measure_(utf8);
}

int CodePointWidths::MeasureOnce(char32_t code) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Code points below kDirect use the fixed array; larger ones go to the `beyond_` map.
    if (code < kDirect) {
        int known = direct_[code].load(std::memory_order_relaxed);
        if (known < 0) {
            std::string utf8;
            AppendUtf8(utf8, code);
            known = measure_(utf8);
            direct_[code].store(known, std::memory_order_release);
        }
        return known;
    }
    auto found = beyond_.find(code);
    if (found == beyond_.end()) {
        std::string utf8;
        AppendUtf8(utf8, code);
        found = beyond_.emplace(code, measure_(utf8)).first;
    }
    return found->second;
}

}  // namespace vellumar
