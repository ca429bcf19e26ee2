/*
 * Adapts a book's encoding for the heading rules. The code-page adapter hands bytes to the page
 * and keeps a reference to it, so the page must outlive the adapter. The UTF-8 adapter passes
 * keywords through unchanged and re-encodes the book's text after decoding it. DecodeUtf8 and
 * EncodeUtf8 walk one character at a time through the platform's UTF-8 helpers.
 */
#include "book/HeadingEncoding.h"

#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace vellumar {
namespace {

class CodePageEncoding final : public HeadingEncoding {
public:
    explicit CodePageEncoding(const CodePage& page) : page_(page) {}
    std::string ToUtf8(std::string_view bytes) const override { return page_.ToUtf8(bytes); }
    std::string FromUtf8(std::string_view utf8) const override {
        // The page writes "?" for what it lacks; a keyword the page cannot hold matches nothing.
        std::string bytes = page_.FromUtf8(utf8);
        // A keyword that itself holds '?' is kept, since its own '?' cannot be told apart from a
        // replaced character.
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
        // Decoding and encoding again turns each byte that starts no valid sequence into U+FFFD.
        return EncodeUtf8(DecodeUtf8(bytes));
    }
    std::string FromUtf8(std::string_view utf8) const override { return std::string(utf8); }
};

}  // namespace

std::unique_ptr<HeadingEncoding> HeadingEncodingOf(const CodePage& page) {
    return std::make_unique<CodePageEncoding>(page);
}

std::unique_ptr<HeadingEncoding> Utf8HeadingEncoding() {
    return std::make_unique<Utf8Encoding>();
}

std::u32string DecodeUtf8(std::string_view utf8) {
    std::u32string out;
    // Each character takes at least one byte, so this reservation covers every code point.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); i += Utf8CharLength(utf8, i)) {
        out.push_back(Utf8CodePoint(utf8, i));
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char32_t c : text) {
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace vellumar
