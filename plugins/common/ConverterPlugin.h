#pragma once

#include <memory>
#include <string>

#include "platform/CodePage.h"

#define VMR_EXPORT extern "C" __attribute__((visibility("default")))

namespace vellumar::plugin {

/// A document's text, produced piece by piece (a PDF page at a time) so that a preview stops
/// converting once it has what it asked for. Text is 8-bit in the output code page, lines
/// separated by CR LF; pieces end at line ends.
class TextSource {
public:
    virtual ~TextSource() = default;
    /// Appends the next piece to `text`; false when the document has no more.
    virtual bool Next(std::string& text) = 0;
};

/// Opens a whole document read through the stream record. Throws ConversionFailed for a
/// document the converter cannot read.
std::unique_ptr<TextSource> OpenText(std::string document, const CodePage& page);

/// Thrown by OpenText when the document cannot be read.
struct ConversionFailed {};

}  // namespace vellumar::plugin
