#include "reader/BookName.h"

#include "platform/Utf8.h"
#include "textconv/EncodingDetection.h"

namespace vellumar {
namespace {

// The forms a name can be stored in: the byte encodings. A UTF-16 or UTF-8 book says nothing
// about the bytes of a name that is not UTF-8.
bool NamesUseForm(BookEncoding form) {
    switch (form) {
        case BookEncoding::Gbk:
        case BookEncoding::Big5:
        case BookEncoding::Gb18030:
        case BookEncoding::Windows1252:
            return true;
        default:
            return false;
    }
}

bool IsUtf8(std::string_view bytes) {
    const Utf8Check check = CheckUtf8(bytes);
    return check.valid && check.cutAtEnd == 0;
}

}  // namespace

std::string BookNameText(std::string_view name, std::optional<BookEncoding> bookForm,
                         const CodePage& running) {
    if (IsUtf8(name)) {
        return std::string(name);
    }
    BookEncoding form =
        bookForm && NamesUseForm(*bookForm) ? *bookForm : DetectEncoding(name, running);
    if (!NamesUseForm(form)) {
        form = PlainEncodingOf(running);
    }
    const CodePage& held = HeldCodePage(form);
    const std::string text = DecodeBook(name, form);
    return held.IsUtf8() ? text : held.ToUtf8(text);
}

}  // namespace vellumar
