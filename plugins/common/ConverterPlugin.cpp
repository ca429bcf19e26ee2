// The three exports every converter offers. The document is read through the stream record and
// converted as far as the program's reads ask for; a preview says beforehand how little it wants.

#include "common/ConverterPlugin.h"

#include <algorithm>
#include <cstring>

#include "browser/ConverterApi.h"

namespace vellumar::plugin {
namespace {

// The program converts one document at a time.
std::unique_ptr<Document> document;
std::unique_ptr<TextSource> source;
std::string converted;  // text produced and not yet handed out starts at `served`
std::size_t served = 0;
const CodePage* askedPage = nullptr;   // the program's running code page
const CodePage* outputPage = nullptr;  // decided by the first piece
bool utf8Allowed = false;              // the program reads `textCodePage`

void Reset() {
    source.reset();
    document.reset();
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

const CodePage& OutputPage(const ConverterStream* stream) {
    if (stream->size >= kConverterStreamWithCodePage) {
        if (const CodePage* page = CodePage::ForNumber(static_cast<int>(stream->codePage))) {
            return *page;
        }
    }
    return CodePage::Running();
}

std::size_t WantedText(const ConverterStream* stream) {
    return stream->size >= kConverterStreamWithWanted ? stream->wanted : 0;
}

}  // namespace

std::uint64_t Document::Size() const {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    if (stream_->getSize(stream_, &low, &high) != 0) {
        return 0;
    }
    return (std::uint64_t{high} << 32) | low;
}

std::size_t Document::Read(char* into, std::size_t most) {
    std::size_t done = 0;
    while (done < most) {
        const auto ask = static_cast<std::uint32_t>(std::min<std::size_t>(most - done, 1 << 20));
        std::uint32_t got = 0;
        if (stream_->readBytes(stream_, into + done, ask, &got) != 0 || got == 0) {
            break;
        }
        done += got;
    }
    return done;
}

std::string Document::ReadAll() {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    const std::int32_t start = 0;
    if (stream_->getSize(stream_, &low, &high) != 0 ||
        stream_->seekFile(stream_, &start, nullptr, 0) != 0) {
        throw ConversionFailed{};
    }
    std::string bytes(static_cast<std::size_t>((std::uint64_t{high} << 32) | low), '\0');
    bytes.resize(Read(bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace vellumar::plugin

using namespace vellumar::plugin;

VMR_EXPORT int CreateConverter(ConverterStream* stream) {
    Reset();
    if (stream == nullptr || stream->size < sizeof(std::uintptr_t) * 6) {
        return 1;
    }
    try {
        askedPage = &OutputPage(stream);
        utf8Allowed = stream->size >= vellumar::kConverterStreamWithTextCodePage;
        document = std::make_unique<Document>(stream);
        source = OpenText(*document, Request{*askedPage, WantedText(stream)});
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
