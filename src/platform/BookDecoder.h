#pragma once

#include <string>
#include <string_view>

#include "platform/BookEncoding.h"

namespace vellumar {

/// Turns a book file's bytes into the text `DecodeBook` gives, a piece at a time, so that a large
/// book is read and decoded as it comes rather than held whole first.
///
/// A piece may end anywhere: inside a UTF-16 unit, between the halves of a surrogate pair or
/// inside a GB18030 sequence. What begins a character the piece stops inside waits for the next
/// piece, so the pieces together give exactly the text of the whole file decoded at once.
class BookDecoder {
public:
    explicit BookDecoder(BookEncoding encoding);
    ~BookDecoder();
    BookDecoder(const BookDecoder&) = delete;
    BookDecoder& operator=(const BookDecoder&) = delete;

    /// Appends the text of the next `bytes` of the file to `out`. With `last` the file ends
    /// there: bytes still waiting then become U+FFFD.
    void Decode(std::string_view bytes, bool last, std::string& out);

    BookEncoding Encoding() const { return encoding_; }
    /// Whether the next bytes would be appended as they are: a form held as stored, past its
    /// mark, with nothing waiting. The caller may then put them in place itself.
    bool PassesThrough() const;

private:
    void DecodeJoined(std::string_view bytes, bool last, std::string& out);
    std::size_t DecodeUtf16(std::string_view bytes, bool last, std::string& out) const;
    std::size_t DecodeGb18030(std::string_view bytes, bool last, std::string& out);

    BookEncoding encoding_;
    bool atStart_ = true;  // the mark, if any, is still to be dropped
    std::string waiting_;  // the start of a character cut by the end of the previous piece
    void* iconv_ = nullptr;
};

}  // namespace vellumar
