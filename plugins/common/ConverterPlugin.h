#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/CodePage.h"

struct ConverterStream;

#define VMR_EXPORT extern "C" __attribute__((visibility("default")))

namespace vellumar::plugin {

/// A document's text, produced piece by piece (a PDF page at a time) so that a preview stops
/// converting once it has what it asked for. Text is UTF-8, lines separated by CR LF; pieces
/// end at line ends. The exports turn it into the code page the program reads.
class TextSource {
public:
    virtual ~TextSource() = default;
    /// Appends the next piece to `text`; false when the document has no more.
    virtual bool Next(std::string& text) = 0;
};

/// The document as the program offers it through the stream record, which stays valid until
/// CloseConverter: a converter reads it whole or only as far as it needs.
class Document {
public:
    explicit Document(ConverterStream* stream) : stream_(stream) {}
    /// The document's length; 0 when the program cannot tell.
    std::uint64_t Size() const;
    /// Reads up to `most` bytes from where the last read ended; 0 at the end or on failure.
    std::size_t Read(char* into, std::size_t most);
    /// Reads from the start to the end.
    std::string ReadAll();

private:
    ConverterStream* stream_;
};

/// What the program asks of a conversion.
struct Request {
    /// The program's running code page: the likely encoding of undeclared 8-bit text.
    const CodePage& page;
    /// The most text the program will read (a preview's few kilobytes); 0 for all of it.
    std::size_t wanted;
};

/// Opens a document; the source may keep `document` and read on as it converts. Throws
/// ConversionFailed for a document the converter cannot read.
std::unique_ptr<TextSource> OpenText(Document& document, const Request& request);

/// Thrown by OpenText when the document cannot be read.
struct ConversionFailed {};

}  // namespace vellumar::plugin
