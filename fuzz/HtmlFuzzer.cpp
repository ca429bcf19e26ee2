// The HTML converter plug-in.
#include "ConverterFuzzer.h"

// Converts each input, saved as page.htm, through the HTM plug-in.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vellumar::fuzz::ConvertOnce("vmrhtm.so", "HTM", "page.htm", data, size);
}
