#include "book/HeadingEncoding.h"

#include "platform/CodePage.h"

namespace vellumar {
namespace {

class CodePageEncoding final : public HeadingEncoding {
public:
    explicit CodePageEncoding(const CodePage& page) : page_(page) {}
    std::string ToUtf8(std::string_view bytes) const override { return page_.ToUtf8(bytes); }
    std::string FromUtf8(std::string_view utf8) const override {
        // The page writes "?" for what it lacks; a keyword the page cannot hold matches nothing.
        std::string bytes = page_.FromUtf8(utf8);
        return bytes.find('?') == std::string::npos || utf8.find('?') != std::string::npos
                   ? bytes
                   : std::string();
    }

private:
    const CodePage& page_;
};

class Utf8Encoding final : public HeadingEncoding {
public:
    std::string ToUtf8(std::string_view bytes) const override {
        return EncodeUtf8(DecodeUtf8(bytes));
    }
    std::string FromUtf8(std::string_view utf8) const override { return std::string(utf8); }
};

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::unique_ptr<HeadingEncoding> HeadingEncodingOf(const CodePage& page) {
    return std::make_unique<CodePageEncoding>(page);
}

std::unique_ptr<HeadingEncoding> Utf8HeadingEncoding() {
    return std::make_unique<Utf8Encoding>();
}

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > utf8.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && IsContinuation(next);
            code = (code << 6) | (next & 0x3F);
        }
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        const bool outside = code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF);
        if (!valid || overlong || outside) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace vellumar
