// The PDF converter plug-in.
#include "ConverterFuzzer.h"

// Converts each input, saved as doc.pdf, through the PDF plug-in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vellumar::fuzz::ConvertOnce("vmrpdf.so", "PDF", "doc.pdf", data, size);
}
