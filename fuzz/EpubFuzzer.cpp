// The EPUB converter plug-in: the ZIP container, the package and the documents.
#include "ConverterFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vellumar::fuzz::ConvertOnce("vmrepub.so", "EPU", "book.epub", data, size);
}
