/*
 * Describes the code pages the program knows (GBK, Big5, windows-1252 and UTF-8) and answers
 * character questions about byte strings in them: where characters start, how long they are,
 * whether they are wide and what code point they hold. Conversions to and from UTF-8 go through
 * iconv, using one cached descriptor per thread, direction and page that is reset before each use.
 * The running code page sits in an atomic slot. It is chosen from the environment on first use,
 * and SetRunning can replace it with any known page except UTF-8.
 */
#include "platform/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Utf8.h"

namespace vellumar {
namespace {

// Declared ahead because RunningSlot's initialiser calls it.
const CodePage* ChooseInitial();

std::atomic<const CodePage*>& RunningSlot() {
    // The slot is filled on the first call, from the environment at that time; acquire and release
    // make a page stored by SetRunning visible to other threads.
    static std::atomic<const CodePage*> slot{ChooseInitial()};
    return slot;
}

bool LocaleIsTraditional(const char* value) {
    if (value == nullptr) {
        return false;
    }
    // Only five-byte prefixes are compared, so "zh_TW.UTF-8" counts as well as "zh_TW".
    return std::strncmp(value, "zh_TW", 5) == 0 || std::strncmp(value, "zh_HK", 5) == 0 ||
           std::strncmp(value, "zh_MO", 5) == 0;
}

const char* EffectiveLocale() {
    // The first non-empty variable wins, in POSIX precedence order.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return nullptr;
}

const CodePage* ChooseInitial() {
    return CodePage::ForNumber(CodePageFromEnvironment());
}

using SkipLength = std::size_t (*)(const char* at, std::size_t left);

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// Opening an iconv descriptor costs far more than converting one character, and text is
// converted a character at a time where it is drawn. A descriptor may not be used by two threads
// at once, so every thread keeps its own, one per direction and code page, until it ends.
class DescriptorCache {
public:
    DescriptorCache() = default;
    DescriptorCache(const DescriptorCache&) = delete;
    DescriptorCache& operator=(const DescriptorCache&) = delete;
    ~DescriptorCache() {
        for (const Slot& slot : slots_) {
            iconv_close(slot.cd);
        }
    }

    /// The descriptor from `from` to `to`, in its initial state; kNoDescriptor when iconv lacks
    /// the pair.
    iconv_t Get(const char* to, const char* from) {
        for (const Slot& slot : slots_) {
            if (std::strcmp(slot.to, to) == 0 && std::strcmp(slot.from, from) == 0) {
                // Clears any shift state a previous conversion left behind.
                iconv(slot.cd, nullptr, nullptr, nullptr, nullptr);
                return slot.cd;
            }
        }
        iconv_t cd = iconv_open(to, from);
        // A failed open is not cached, so a missing pair is tried again on each call.
        if (cd != kNoDescriptor) {
            slots_.push_back({to, from, cd});
        }
        return cd;
    }

private:
    // The names are string constants of this file and of the code page objects.
    struct Slot {
        const char* to;
        const char* from;
        iconv_t cd;
    };
    std::vector<Slot> slots_;
};

iconv_t Descriptor(const char* to, const char* from) {
    thread_local DescriptorCache cache;
    return cache.Get(to, from);
}

// Runs iconv over the whole input; an unconvertible sequence is replaced and skipped.
std::string Convert(const char* to, const char* from, std::string_view input,
                    std::string_view replacement, SkipLength skipLength) {
    std::string out;
    iconv_t cd = Descriptor(to, from);
    if (cd == kNoDescriptor) {
        return std::string(input);
    }
    out.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
        char* dst = buffer;
        std::size_t dstLeft = sizeof buffer;
        // Output is drained 4096 bytes at a time; on E2BIG the loop just calls iconv again from
        // where it stopped.
        std::size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<std::size_t>(dst - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            out.append(replacement);
            // EINVAL means the input ends inside a sequence, so the rest goes under one
            // replacement; otherwise `skipLength` decides how much of the rejected sequence to
            // pass over.
            std::size_t skip = errno == EINVAL ? inLeft : skipLength(in, inLeft);
            in += skip;
            inLeft -= skip;
        }
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // stays open for the thread's next call
    return out;
}

std::size_t OneByte(const char*, std::size_t) {
    return 1;
}

// The length of the UTF-8 sequence at `at`, so one rejected character gives one replacement.
std::size_t Utf8SequenceLength(const char* at, std::size_t left) {
    auto lead = static_cast<unsigned char>(*at);
    // The lead byte gives the expected length, but only the continuation bytes actually present
    // count. For E4 B8 41, two bytes are skipped and the 41 is converted next; a stray
    // continuation byte skips one.
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t valid = 1;
    while (valid < length && valid < left &&
           (static_cast<unsigned char>(at[valid]) & 0xC0) == 0x80) {
        ++valid;
    }
    return valid;
}

}  // namespace

int CodePageFromEnvironment() {
    if (const char* forced = std::getenv("VELLUMAR_CODEPAGE")) {
        // A value that names no page, or names UTF-8, falls through to the locale.
        int number = std::atoi(forced);
        const CodePage* page = CodePage::ForNumber(number);
        if (page != nullptr && !page->IsUtf8()) {
            return number;
        }
    }
    // LANG=zh_TW.UTF-8 gives 950; no locale at all gives 936.
    return LocaleIsTraditional(EffectiveLocale()) ? 950 : 936;
}

const CodePage& CodePage::Running() {
    return *RunningSlot().load(std::memory_order_acquire);
}

bool CodePage::SetRunning(int number) {
    const CodePage* page = ForNumber(number);
    if (page == nullptr || page->IsUtf8()) {
        return false;
    }
    RunningSlot().store(page, std::memory_order_release);
    return true;
}

const CodePage* CodePage::ForNumber(int number) {
    static const CodePage gbk(936, "GBK", "GBK", CodePageKind::DoubleByte);
    static const CodePage big5(950, "BIG5", "Big5", CodePageKind::DoubleByte);
    static const CodePage western(1252, "CP1252", "windows-1252", CodePageKind::SingleByte);
    switch (number) {
        case kUtf8:
            return &Utf8();
        case 936:
            return &gbk;
        case 950:
            return &big5;
        case 1252:
            return &western;
        default:
            return nullptr;
    }
}

const CodePage& CodePage::Utf8() {
    static const CodePage utf8(kUtf8, "UTF-8", "UTF-8", CodePageKind::Utf8);
    return utf8;
}

CharClass CodePage::ClassOf(std::string_view s, std::size_t index) const {
    if (IsUtf8()) {
        // UTF-8 finds its way back: a character starts at most three bytes before.
        std::size_t start = index;
        // Backs up over at most three continuation bytes to a possible lead; the index is a trail
        // only if that lead's character reaches it. For E4 B8 AD at index 2, start stops at 0, and
        // 0 + 3 > 2 gives Trail.
        while (start > 0 && index - start < 3 &&
               (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) {
            --start;
        }
        if (start < index && start + Utf8CharLength(s, start) > index) {
            return CharClass::Trail;
        }
        return Utf8CharLength(s, index) > 1 ? CharClass::Lead : CharClass::Single;
    }
    // A trail byte here can look like a lead, so the walk starts from the beginning. With a
    // two-byte character at 1 and 2, index 2 steps 0, 1, 3 and, having passed 2, answers Trail.
    std::size_t pos = 0;
    while (pos < index) {
        pos += CharLength(s, pos);
    }
    if (pos > index) {
        return CharClass::Trail;
    }
    return IsLeadByte(static_cast<unsigned char>(s[index])) ? CharClass::Lead : CharClass::Single;
}

std::size_t CodePage::CharLength(std::string_view s, std::size_t pos) const {
    if (kind_ == CodePageKind::Utf8) {
        return Utf8CharLength(s, pos);
    }
    // A lead byte in the last position counts as one byte, so a cut pair is never read past the
    // end.
    if (pos + 1 < s.size() && IsLeadByte(static_cast<unsigned char>(s[pos]))) {
        return 2;
    }
    return 1;
}

bool CodePage::IsWide(std::string_view character) const {
    switch (kind_) {
        case CodePageKind::DoubleByte:
            return character.size() == 2;
        case CodePageKind::Utf8:
            return character.size() > 1 && IsWideCodePoint(Utf8CodePoint(character, 0));
        case CodePageKind::SingleByte:
            break;
    }
    return false;
}

char32_t CodePage::CodePointOf(std::string_view character) const {
    if (character.empty()) {
        return kReplacementChar;
    }
    if (IsUtf8()) {
        return Utf8CodePoint(character, 0);
    }
    // ASCII bytes are their own code points, with no iconv call.
    if (static_cast<unsigned char>(character[0]) < 0x80) {
        return static_cast<unsigned char>(character[0]);
    }
    std::string utf8 = ToUtf8(character);
    return utf8.empty() ? kReplacementChar : Utf8CodePoint(utf8, 0);
}

bool CodePage::IsCharBoundary(std::string_view s, std::size_t pos) const {
    // The start and any position at or past the end count as boundaries.
    if (pos == 0 || pos >= s.size()) {
        return true;
    }
    return ClassOf(s, pos) != CharClass::Trail;
}

std::size_t CodePage::CountChars(std::string_view s) const {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < s.size(); pos += CharLength(s, pos)) {
        ++count;
    }
    return count;
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
    if (IsUtf8()) {
        Utf8Check check = CheckUtf8(bytes);
        // Valid UTF-8 that is not cut at the end is copied as it is; anything else is repaired.
        return check.valid && check.cutAtEnd == 0 ? std::string(bytes) : RepairUtf8(bytes);
    }
    // A rejected byte becomes one U+FFFD in UTF-8 and is skipped alone.
    return Convert("UTF-8", iconvName_, bytes, "\xEF\xBF\xBD", OneByte);
}

std::string CodePage::FromUtf8(std::string_view utf8) const {
    if (IsUtf8()) {
        return RepairUtf8(utf8);
    }
    // A character the page cannot hold becomes "?", and Utf8SequenceLength skips its whole
    // sequence, giving one "?" rather than one per byte.
    return Convert(iconvName_, "UTF-8", utf8, "?", Utf8SequenceLength);
}

}  // namespace vellumar
