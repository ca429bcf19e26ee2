#include "platform/BookDecoder.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace vellumar {
namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// Input decoded in one go into a buffer on the stack; UTF-16 grows by half at most.
constexpr std::size_t kSliceBytes = 32 * 1024;

bool HeldAsStored(BookEncoding encoding) {
    return encoding != BookEncoding::Utf16Le && encoding != BookEncoding::Utf16Be &&
           encoding != BookEncoding::Gb18030;
}

char* PutReplacement(char* to) {
    std::memcpy(to, kReplacement.data(), kReplacement.size());
    return to + kReplacement.size();
}

char* PutCodePoint(char* to, std::uint32_t code) {
    if (code < 0x80) {
        *to++ = static_cast<char>(code);
    } else if (code < 0x800) {
        *to++ = static_cast<char>(0xC0 | (code >> 6));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        *to++ = static_cast<char>(0xE0 | (code >> 12));
        *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    } else {
        *to++ = static_cast<char>(0xF0 | (code >> 18));
        *to++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *to++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *to++ = static_cast<char>(0x80 | (code & 0x3F));
    }
    return to;
}

// Decodes whole UTF-16 units of `in` (at most kSliceBytes) into `to`; returns the bytes used.
// A high surrogate whose partner is not in `in` yet is left unless `last`; like the whole-file
// conversion, every unit that is not a character becomes one U+FFFD, and so does a cut end.
template <bool kBigEndian>
std::size_t Utf16Slice(const unsigned char* in, std::size_t size, bool last, char*& to) {
    const auto unitAt = [in](std::size_t at) -> std::uint32_t {
        return kBigEndian ? (std::uint32_t{in[at]} << 8) | in[at + 1]
                          : in[at] | (std::uint32_t{in[at + 1]} << 8);
    };
    // Four units below 0x80 at once: the common case of Western text and line breaks.
    constexpr std::uint64_t kAsciiMask = kBigEndian ? 0x80FF80FF80FF80FFULL : 0xFF80FF80FF80FF80ULL;
    constexpr int kLow = kBigEndian ? 1 : 0;
    std::size_t i = 0;
    while (i + 1 < size) {
        if (i + 8 <= size) {
            std::uint64_t word;
            std::memcpy(&word, in + i, 8);
            if ((word & kAsciiMask) == 0) {
                to[0] = static_cast<char>(in[i + kLow]);
                to[1] = static_cast<char>(in[i + 2 + kLow]);
                to[2] = static_cast<char>(in[i + 4 + kLow]);
                to[3] = static_cast<char>(in[i + 6 + kLow]);
                to += 4;
                i += 8;
                continue;
            }
        }
        const std::uint32_t unit = unitAt(i);
        if (unit < 0xD800 || unit > 0xDFFF) {
            to = PutCodePoint(to, unit);
            i += 2;
        } else if (unit >= 0xDC00) {
            to = PutReplacement(to);  // a low half without its high half
            i += 2;
        } else if (i + 3 < size) {
            const std::uint32_t next = unitAt(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                to = PutCodePoint(to, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                i += 4;
            } else {
                to = PutReplacement(to);
                i += 2;
            }
        } else if (!last) {
            return i;  // the low half comes with the next piece
        } else {
            to = PutReplacement(to);
            return size;
        }
    }
    if (i < size && last) {
        to = PutReplacement(to);
        return size;
    }
    return i;
}

}  // namespace

BookDecoder::BookDecoder(BookEncoding encoding) : encoding_(encoding) {}

BookDecoder::~BookDecoder() {
    if (iconv_ != nullptr) {
        iconv_close(static_cast<iconv_t>(iconv_));
    }
}

bool BookDecoder::PassesThrough() const {
    return HeldAsStored(encoding_) && !atStart_ && waiting_.empty();
}

void BookDecoder::Decode(std::string_view bytes, bool last, std::string& out) {
    if (waiting_.empty()) {
        DecodeJoined(bytes, last, out);
        return;
    }
    std::string joined = std::move(waiting_);
    waiting_.clear();
    joined.append(bytes);
    DecodeJoined(joined, last, out);
}

void BookDecoder::DecodeJoined(std::string_view bytes, bool last, std::string& out) {
    if (atStart_) {
        const std::string_view mark = ByteOrderMark(encoding_);
        if (bytes.size() < mark.size() && !last && mark.substr(0, bytes.size()) == bytes) {
            waiting_.assign(bytes);  // too little yet to tell whether the file begins with it
            return;
        }
        if (!mark.empty() && bytes.substr(0, mark.size()) == mark) {
            bytes.remove_prefix(mark.size());
        }
        atStart_ = false;
    }
    std::size_t used = bytes.size();
    if (HeldAsStored(encoding_)) {
        out.append(bytes);
    } else if (encoding_ == BookEncoding::Gb18030) {
        used = DecodeGb18030(bytes, last, out);
    } else {
        used = DecodeUtf16(bytes, last, out);
    }
    waiting_.assign(bytes.substr(used));
}

std::size_t BookDecoder::DecodeUtf16(std::string_view bytes, bool last, std::string& out) const {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    out.reserve(out.size() + bytes.size() / 2 * 3 + 16);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t slice = std::min(kSliceBytes, bytes.size() - done);
        const bool finalSlice = done + slice == bytes.size();
        const bool end = last && finalSlice;
        // Written in place: the slice's room is cleared while it is in the cache anyway.
        const std::size_t before = out.size();
        out.resize(before + slice / 2 * 3 + 8);
        char* const start = out.data() + before;
        char* to = start;
        const std::size_t used = encoding_ == BookEncoding::Utf16Be
                                     ? Utf16Slice<true>(in + done, slice, end, to)
                                     : Utf16Slice<false>(in + done, slice, end, to);
        out.resize(before + static_cast<std::size_t>(to - start));
        done += used;
        if (finalSlice) {
            break;  // what the slice left waits for the next piece
        }
    }
    return done;
}

std::size_t BookDecoder::DecodeGb18030(std::string_view bytes, bool last, std::string& out) {
    if (iconv_ == nullptr) {
        iconv_t cd = iconv_open("UTF-8", "GB18030");
        if (cd == kNoDescriptor) {
            out.append(bytes);
            return bytes.size();
        }
        iconv_ = cd;
    }
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[kSliceBytes];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        const std::size_t rc = iconv(static_cast<iconv_t>(iconv_), &in, &inLeft, &to, &toLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (rc != static_cast<std::size_t>(-1) || error == E2BIG) {
            continue;
        }
        if (error == EINVAL && !last) {
            break;  // a sequence cut by the end of the piece
        }
        out.append(kReplacement);
        const std::size_t skip = error == EINVAL ? inLeft : 1;
        in += skip;
        inLeft -= skip;
    }
    return bytes.size() - inLeft;
}

}  // namespace vellumar
