#include "textconv/BookDecoding.h"

#include "textconv/EncodingDetection.h"

namespace vellumar {

DecodedBook DecodeBookFile(std::string_view fileBytes, std::optional<BookEncoding> chosen,
                           const CodePage& running) {
    DecodedBook book;
    book.encoding = chosen ? *chosen : DetectEncoding(fileBytes, running);
    book.text = DecodeBook(fileBytes, book.encoding);
    return book;
}

}  // namespace vellumar
