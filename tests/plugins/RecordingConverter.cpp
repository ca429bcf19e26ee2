// A converter for the tests: it reads the document through the stream record's callbacks, hands
// the bytes back unchanged in as many reads as it is asked for, and remembers every request.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "browser/ConverterApi.h"

#define VMR_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string document;
std::size_t served = 0;
std::vector<std::uint32_t> asks;
std::uintptr_t recordSize = 0;
std::uintptr_t wanted = 0;

}  // namespace

VMR_EXPORT int CreateConverter(ConverterStream* stream) {
    asks.clear();
    served = 0;
    recordSize = stream->size;
    wanted = stream->size >= vellumar::kConverterStreamWithWanted ? stream->wanted : ~0u;
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (stream->getSize(stream, &low, &high) != 0) {
        return 1;
    }
    // Start from the middle, then go back, so that seeking is exercised as well as reading.
    const std::int32_t middle = static_cast<std::int32_t>(low / 2);
    const std::int32_t start = 0;
    document.assign(low, '\0');
    std::uint32_t got = 0;
    if (stream->seekFile(stream, &middle, nullptr, 0) != 0 ||
        stream->readBytes(stream, document.data() + middle, low - middle, &got) != 0 ||
        stream->seekFile(stream, &start, nullptr, 0) != 0 ||
        stream->readBytes(stream, document.data(), static_cast<std::uint32_t>(middle), &got) != 0) {
        return 1;
    }
    return document.rfind("refuse", 0) == 0 ? 1 : 0;
}

VMR_EXPORT int ReadConverter(ConverterStream*, char* buffer, std::uint32_t size,
                             std::uint32_t* written) {
    asks.push_back(size);
    const std::size_t count = std::min<std::size_t>(size, document.size() - served);
    std::memcpy(buffer, document.data() + served, count);
    served += count;
    *written = static_cast<std::uint32_t>(count);
    return count > 0 ? 0 : 1;
}

VMR_EXPORT int CloseConverter(ConverterStream*) {
    document.clear();
    return 0;
}

/// The sizes asked for since the last CreateConverter, the record size the program gave and the
/// text it said it wants.
VMR_EXPORT const std::uint32_t* RecordedAsks(std::size_t* count, std::uintptr_t* size,
                                             std::uintptr_t* wantedText) {
    *count = asks.size();
    *size = recordSize;
    *wantedText = wanted;
    return asks.data();
}
