// The three exports every converter offers. The document is read whole through the stream
// record and converted as far as the program's reads ask for.

#include "common/ConverterPlugin.h"

#include <algorithm>
#include <cstring>

#include "browser/ConverterApi.h"

namespace vellumar::plugin {
namespace {

// The program converts one document at a time.
std::unique_ptr<TextSource> source;
std::string converted;  // text produced and not yet handed out starts at `served`
std::size_t served = 0;

void Reset() {
    source.reset();
    std::string().swap(converted);
    served = 0;
}

// Converts until `wanted` bytes wait to be handed out or the document has no more.
void Produce(std::size_t wanted) {
    if (served > 0 && served >= converted.size() / 2) {
        converted.erase(0, served);
        served = 0;
    }
    while (source && converted.size() - served < wanted) {
        if (!source->Next(converted)) {
            source.reset();
        }
    }
}

bool ReadDocument(ConverterStream* stream, std::string& document) {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (stream->getSize(stream, &low, &high) != 0) {
        return false;
    }
    std::uint64_t size = (std::uint64_t{high} << 32) | low;
    std::int32_t start = 0;
    if (stream->seekFile(stream, &start, nullptr, 0) != 0) {
        return false;
    }
    document.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < document.size()) {
        auto ask =
            static_cast<std::uint32_t>(std::min<std::size_t>(document.size() - done, 1 << 20));
        std::uint32_t got = 0;
        if (stream->readBytes(stream, document.data() + done, ask, &got) != 0 || got == 0) {
            break;
        }
        done += got;
    }
    document.resize(done);
    return true;
}

const CodePage& OutputPage(const ConverterStream* stream) {
    if (stream->size >= kConverterStreamWithCodePage) {
        if (const CodePage* page = CodePage::ForNumber(static_cast<int>(stream->codePage))) {
            return *page;
        }
    }
    return CodePage::Running();
}

}  // namespace
}  // namespace vellumar::plugin

using namespace vellumar::plugin;

VMR_EXPORT int CreateConverter(ConverterStream* stream) {
    Reset();
    if (stream == nullptr || stream->size < sizeof(std::uintptr_t) * 6) {
        return 1;
    }
    try {
        std::string document;
        if (!ReadDocument(stream, document)) {
            return 1;
        }
        source = OpenText(std::move(document), OutputPage(stream));
        return 0;
    } catch (...) {
        Reset();
        return 1;
    }
}

VMR_EXPORT int ReadConverter(ConverterStream*, char* buffer, std::uint32_t size,
                             std::uint32_t* written) {
    try {
        Produce(size);
    } catch (...) {
        source.reset();  // hand out what was converted before the failure
    }
    std::size_t count =
        buffer != nullptr ? std::min<std::size_t>(size, converted.size() - served) : 0;
    if (count > 0) {
        std::memcpy(buffer, converted.data() + served, count);
    }
    served += count;
    if (written != nullptr) {
        *written = static_cast<std::uint32_t>(count);
    }
    return count > 0 ? 0 : 1;
}

VMR_EXPORT int CloseConverter(ConverterStream*) {
    Reset();
    return 0;
}
