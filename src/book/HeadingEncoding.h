#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace vellumar {

class CodePage;

/// What the chapter heading rules need to know of a book's encoding: they are written once in
/// Unicode and look at a book's lines through this object, so a book in any encoding can be
/// scanned by giving the scan an adapter for it.
class HeadingEncoding {
public:
    virtual ~HeadingEncoding() = default;
    /// Turns the book's bytes into UTF-8; bytes that form no character become U+FFFD.
    virtual std::string ToUtf8(std::string_view bytes) const = 0;
    /// Turns UTF-8 into the book's bytes; used for the few keywords a line is first tested for.
    /// A character the encoding lacks yields an empty text.
    virtual std::string FromUtf8(std::string_view utf8) const = 0;
};

/// The encoding of a book kept in one of the 8-bit code pages (GBK, Big5, Windows-1252).
std::unique_ptr<HeadingEncoding> HeadingEncodingOf(const CodePage& page);
/// The encoding of a book kept in UTF-8.
std::unique_ptr<HeadingEncoding> Utf8HeadingEncoding();

/// Decodes UTF-8 into code points; a byte that starts no valid sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view utf8);
/// Encodes code points as UTF-8.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace vellumar
