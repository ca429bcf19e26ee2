#include "book/LineWrapper.h"

#include <algorithm>

#include "book/BookText.h"

namespace vellumar {
namespace {

bool IsAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

}  // namespace

LineWrapper::LineWrapper(const std::array<int, 256>& charWidths, int wideCharWidth, int wrapWidth)
    : page_(CodePage::Running()),
      charWidths_(charWidths),
      wideCharWidth_(wideCharWidth),
      wrapWidth_(wrapWidth),
      guess_(0) {
    int widthOfW = charWidths_[static_cast<unsigned char>('W')];
    // A font without "W" measures it 0: guessing from 1 pixel would overshoot the column by far,
    // so the grow step alone finds the line end then.
    if (widthOfW > 0 && wrapWidth_ > 0) {
        guess_ = static_cast<std::size_t>(wrapWidth_ / widthOfW);
    }
}

std::int64_t LineWrapper::Measure(std::string_view bytes) const {
    std::int64_t width = 0;
    bool trailNext = false;
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (trailNext) {
            trailNext = false;
        } else if (page_.IsLeadByte(byte)) {
            width += wideCharWidth_;
            trailNext = true;
        } else {
            width += charWidths_[byte];
        }
    }
    return width;
}

std::int64_t LineWrapper::AddByte(unsigned char byte) {
    if (trailNext_) {
        trailNext_ = false;
        classes_.push_back(kTrail);
        return 0;
    }
    if (page_.IsLeadByte(byte)) {
        trailNext_ = true;
        classes_.push_back(kLead);
        return wideCharWidth_;
    }
    classes_.push_back(kSingle);
    return charWidths_[byte];
}

std::int64_t LineWrapper::MeasureRecording(std::string_view line, std::size_t start,
                                           std::size_t count) {
    classes_.clear();
    trailNext_ = false;
    std::int64_t width = 0;
    for (std::size_t i = 0; i < count; ++i) {
        width += AddByte(static_cast<unsigned char>(line[start + i]));
    }
    return width;
}

// A letter of a word: an ASCII letter that is a character of its own, not the trail byte of a
// double-byte character. A place past the line's end is no letter.
bool LineWrapper::IsLetter(std::string_view line, std::size_t start, std::size_t offset) const {
    if (start + offset >= line.size() || offset >= classes_.size()) {
        return false;
    }
    return classes_[offset] == kSingle &&
           IsAsciiLetter(static_cast<unsigned char>(line[start + offset]));
}

WrapResult LineWrapper::Wrap(std::string_view line, std::size_t start) {
    const std::size_t rest = line.size() - start;
    std::size_t n = std::min(guess_, rest);
    std::int64_t width = MeasureRecording(line, start, std::min(n + 1, rest));

    // Grow while one more byte still fits; the width is kept up to date byte by byte.
    while (width < wrapWidth_) {
        if (n + 1 >= rest) {
            return {static_cast<std::int64_t>(rest), true};
        }
        ++n;
        width += AddByte(static_cast<unsigned char>(line[start + n]));
    }
    if (n >= rest) {
        // The first guess already reaches past the line's end.
        return {static_cast<std::int64_t>(rest), true};
    }

    // Keep words whole; a word longer than the column is cut.
    std::size_t k = n;
    while (k > 0 && IsLetter(line, start, k - 1) && IsLetter(line, start, k)) {
        --k;
    }
    if (k == 0) {
        k = n;
    }
    // Keep double-byte characters whole.
    if (k > 1 && classes_[k - 1] == kLead) {
        --k;
    }
    // Always make progress: at least one whole character per display line.
    if (k == 0 || (k == 1 && classes_[0] == kLead && rest > 1)) {
        k = page_.CharLength(line, start);
    }
    return {static_cast<std::int64_t>(k), k >= rest};
}

}  // namespace vellumar
