/*
 * Maps each book form to its printed name and to the code page its text is held in, and converts
 * whole books in both directions. Decoding is handed to BookDecoder. Encoding the UTF-16 and
 * GB18030 forms goes through ConvertWhole, which runs iconv straight into one growing string. Name
 * lookups compare after Lowered, so case, dashes and underscores do not matter. For UTF-16,
 * DecodeBook reserves the output ahead and advises large pages over it.
 */
#include "platform/BookEncoding.h"

#include <iconv.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>

#include "platform/BookDecoder.h"
#include "platform/Utf8.h"

namespace vellumar {
namespace {

// AllBookEncodings returns this array as it stands, and BookEncodingFromName tries names in this
// order.
constexpr std::array kAll = {
    BookEncoding::Utf8,    BookEncoding::Utf8Bom, BookEncoding::Utf16Le, BookEncoding::Utf16Be,
    BookEncoding::Gb18030, BookEncoding::Gbk,     BookEncoding::Big5,    BookEncoding::Windows1252,
};

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// Converts a whole book in one call, straight into the output string; a unit iconv rejects
// becomes `replacement` and `unit` bytes are skipped.
std::string ConvertWhole(const char* to, const char* from, std::string_view input,
                         std::string_view replacement, std::size_t unit, std::size_t growth) {
    // When iconv lacks the pair, the input comes back unchanged.
    iconv_t cd = iconv_open(to, from);
    if (cd == kNoDescriptor) {
        return std::string(input);
    }
    std::string out;
    // Output starts at `growth` bytes per input byte plus a margin and doubles on E2BIG; `written`
    // is an offset, so a resize never loses bytes already converted.
    out.resize(input.size() * growth + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t written = 0;
    while (inLeft > 0) {
        char* dst = out.data() + written;
        std::size_t dstLeft = out.size() - written;
        std::size_t rc = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        written = static_cast<std::size_t>(dst - out.data());
        if (rc != static_cast<std::size_t>(-1)) {
            break;
        }
        // It also grows when the replacement would not fit; the next iconv call then fails again
        // on the same unit, and this time the replacement is written.
        if (errno == E2BIG || out.size() - written < replacement.size()) {
            out.resize(out.size() * 2 + 16);
            continue;
        }
        std::copy(replacement.begin(), replacement.end(), out.begin() + written);
        written += replacement.size();
        // EINVAL means the input ends inside a sequence, so all that is left goes under one
        // replacement; an invalid unit skips `unit` bytes, capped at what remains.
        std::size_t skip = std::min(errno == EINVAL ? inLeft : unit, inLeft);
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    out.resize(written);
    return out;
}

void AdviseLargePages(char* data, std::size_t size) {
    // Only whole 2 MiB pages inside the buffer are advised, since the start rounds up and the end
    // rounds down. Data at 0x1F0000 of size 0x500000 gives 0x200000 to 0x600000, which is two
    // large pages; a buffer that holds no aligned page is left alone.
    constexpr std::uintptr_t kLarge = std::uintptr_t{2} << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kLarge - 1);
    if (end > begin) {
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    }
}

// "UTF-8", "utf8" and "Utf_8" all become "utf8".
std::string Lowered(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c != '-' && c != '_') {
            out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return out;
}

}  // namespace

std::span<const BookEncoding> AllBookEncodings() {
    return kAll;
}

const char* BookEncodingName(BookEncoding encoding) {
    switch (encoding) {
        case BookEncoding::Gbk:
            return "GBK";
        case BookEncoding::Big5:
            return "Big5";
        case BookEncoding::Gb18030:
            return "GB18030";
        case BookEncoding::Utf8:
            return "UTF-8";
        case BookEncoding::Utf8Bom:
            return "UTF-8-BOM";
        case BookEncoding::Utf16Le:
            return "UTF-16LE";
        case BookEncoding::Utf16Be:
            return "UTF-16BE";
        case BookEncoding::Windows1252:
            return "windows-1252";
    }
    return "";
}

std::optional<BookEncoding> BookEncodingFromName(std::string_view name) {
    const std::string wanted = Lowered(name);
    for (BookEncoding encoding : kAll) {
        if (Lowered(BookEncodingName(encoding)) == wanted) {
            return encoding;
        }
    }
    // Windows code page numbers, tried only after every printed name fails.
    if (wanted == "cp936") {
        return BookEncoding::Gbk;
    }
    if (wanted == "cp950") {
        return BookEncoding::Big5;
    }
    if (wanted == "cp1252") {
        return BookEncoding::Windows1252;
    }
    return std::nullopt;
}

// GB18030 and the Unicode forms are held as UTF-8; ForNumber returns non-null for 936, 950 and
// 1252.
const CodePage& HeldCodePage(BookEncoding encoding) {
    switch (encoding) {
        case BookEncoding::Gbk:
            return *CodePage::ForNumber(936);
        case BookEncoding::Big5:
            return *CodePage::ForNumber(950);
        case BookEncoding::Windows1252:
            return *CodePage::ForNumber(1252);
        case BookEncoding::Gb18030:
        case BookEncoding::Utf8:
        case BookEncoding::Utf8Bom:
        case BookEncoding::Utf16Le:
        case BookEncoding::Utf16Be:
            break;
    }
    return CodePage::Utf8();
}

BookEncoding PlainEncodingOf(const CodePage& page) {
    switch (page.Number()) {
        case 950:
            return BookEncoding::Big5;
        case 1252:
            return BookEncoding::Windows1252;
        case CodePage::kUtf8:
            return BookEncoding::Utf8;
        default:
            return BookEncoding::Gbk;
    }
}

std::string_view ByteOrderMark(BookEncoding encoding) {
    switch (encoding) {
        case BookEncoding::Utf8Bom:
            return "\xEF\xBB\xBF";
        case BookEncoding::Utf16Le:
            return "\xFF\xFE";
        case BookEncoding::Utf16Be:
            return "\xFE\xFF";
        default:
            return {};
    }
}

std::string DecodeBook(std::string_view fileBytes, BookEncoding encoding) {
    std::string text;
    // Each two-byte unit gives at most three UTF-8 bytes and a four-byte surrogate pair gives
    // four, so size / 2 * 3 bounds the text: 1000 bytes reserve 1516.
    if (encoding == BookEncoding::Utf16Le || encoding == BookEncoding::Utf16Be) {
        // Reserved, not filled: only the pages written count against the memory used. Large
        // pages, where the system gives them, spare a fault for every 4 KB written.
        text.reserve(fileBytes.size() / 2 * 3 + 16);
        AdviseLargePages(text.data(), text.capacity());
    }
    // `last` is set, so bytes cut at the end become U+FFFD rather than waiting.
    BookDecoder(encoding).Decode(fileBytes, true, text);
    return text;
}

std::string EncodeBook(std::string_view text, BookEncoding encoding) {
    // Utf8Bom takes the default branch, which appends the text after its mark; GB18030's mark is
    // empty.
    std::string out(ByteOrderMark(encoding));
    switch (encoding) {
        case BookEncoding::Utf16Le:
            // The replacement is "?" as one UTF-16 unit in this byte order. Each rejected UTF-8
            // byte is skipped alone, and ASCII text doubles in size, which growth 2 allows for.
            return out + ConvertWhole("UTF-16LE", "UTF-8", RepairUtf8(text), {"?\0", 2}, 1, 2);
        case BookEncoding::Utf16Be:
            return out + ConvertWhole("UTF-16BE", "UTF-8", RepairUtf8(text), {"\0?", 2}, 1, 2);
        case BookEncoding::Gb18030:
            return ConvertWhole("GB18030", "UTF-8", RepairUtf8(text), "?", 1, 2);
        default:
            return out.append(text);
    }
}

bool GbBig5CommandsApply(BookEncoding encoding) {
    return encoding == BookEncoding::Gbk || encoding == BookEncoding::Big5;
}

BookEncoding EncodingAfterGbBig5(bool toBig5) {
    return toBig5 ? BookEncoding::Big5 : BookEncoding::Gbk;
}

}  // namespace vellumar
