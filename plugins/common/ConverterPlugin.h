#pragma once

#include <memory>
#include <string>

#include "platform/CodePage.h"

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

/// Opens a whole document read through the stream record; `page` is the program's running code
/// page (the likely encoding of undeclared 8-bit text). Throws ConversionFailed for a document
/// the converter cannot read.
std::unique_ptr<TextSource> OpenText(std::string document, const CodePage& page);

/// Thrown by OpenText when the document cannot be read.
struct ConversionFailed {};

}  // namespace vellumar::plugin
