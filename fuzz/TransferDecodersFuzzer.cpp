// Base64, Quoted-Printable and HZ decoding of a book's lines; the first byte picks the switches.
#include "FuzzSupport.h"
#include "textconv/TextLines.h"
#include "textconv/TransferDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    if (size == 0) {
        return 0;
    }
    const std::string_view text = fuzz::Bytes(data + 1, size - 1);
    const std::string base64 = DecodeBase64Line(text);
    fuzz::Check(base64.size() <= text.size(), "Base64 grows");
    const std::string qp = DecodeQuotedPrintableLine(text);
    fuzz::Check(qp.size() <= text.size() + 2, "Quoted-Printable grows");
    DecodeHzLine(text);
    std::vector<std::string> lines = SplitLines(text);
    DecodeText(lines, {(data[0] & 1) != 0, (data[0] & 2) != 0, (data[0] & 4) != 0});
    return 0;
}
