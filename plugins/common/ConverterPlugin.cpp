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
const CodePage* askedPage = nullptr;   // the program's running code page
const CodePage* outputPage = nullptr;  // decided by the first piece
bool utf8Allowed = false;              // the program reads `textCodePage`

void Reset() {
    source.reset();
    std::string().swap(converted);
    served = 0;
    askedPage = nullptr;
    outputPage = nullptr;
    utf8Allowed = false;
}

// The asked page unless the text holds a character it cannot show ("Loïc" under GBK) and the
// program can take UTF-8. A document produced in pieces is judged by its first piece.
const CodePage& DecideOutput(const std::string& utf8) {
    if (outputPage == nullptr) {
        const std::string repaired = CodePage::Utf8().FromUtf8(utf8);
        const bool shown = askedPage->ToUtf8(askedPage->FromUtf8(repaired)) == repaired;
        outputPage = shown || !utf8Allowed ? askedPage : &CodePage::Utf8();
    }
    return *outputPage;
}

// Converts until `wanted` bytes wait to be handed out or the document has no more.
void Produce(std::size_t wanted) {
    if (served > 0 && served >= converted.size() / 2) {
        converted.erase(0, served);
        served = 0;
    }
    while (source && converted.size() - served < wanted) {
        std::string piece;
        if (!source->Next(piece)) {
            source.reset();
        }
        if (!piece.empty()) {
            converted += DecideOutput(piece).FromUtf8(piece);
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
        askedPage = &OutputPage(stream);
        utf8Allowed = stream->size >= vellumar::kConverterStreamWithTextCodePage;
        source = OpenText(std::move(document), *askedPage);
        return 0;
    } catch (...) {
        Reset();
        return 1;
    }
}

VMR_EXPORT int ReadConverter(ConverterStream* stream, char* buffer, std::uint32_t size,
                             std::uint32_t* written) {
    try {
        Produce(size);
    } catch (...) {
        source.reset();  // hand out what was converted before the failure
    }
    if (stream != nullptr && utf8Allowed && outputPage != nullptr) {
        stream->textCodePage = static_cast<std::uintptr_t>(outputPage->Number());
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
