// GB2312/Big5 conversion both ways and the detection that decides the automatic forms.
#include "FuzzSupport.h"
#include "textconv/GbBig5.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vellumar;
    const std::string_view text = fuzz::Bytes(data, size);
    const std::string big5 = GbToBig5(text);
    const std::string gb = Big5ToGb(text);
    fuzz::Check(big5.size() == text.size() && gb.size() == text.size(),
                "conversion changes the length");
    IsBig5Text(text);
    AutoBig5ToGb(text);
    AutoGbToBig5(text);
    Big5ToGb(big5);
    return 0;
}
