// Encoding detection, and reading and writing a book in each form it can be stored in.
#include "FuzzSupport.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"
#include "textconv/EncodingDetection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string_view bytes = fuzz::Bytes(data, size);
    DetectEncoding(bytes, CodePage::Running());
    for (const BookEncoding form : AllBookEncodings()) {
        const std::string text = DecodeBook(bytes, form);
        // Saving writes back what was read: the written file reads as the same text.
        fuzz::Check(DecodeBook(EncodeBook(text, form), form) == text,
                    "a form does not read back the text it wrote");
    }
    return 0;
}
