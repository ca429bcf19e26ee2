#pragma once

#include <string>

#include "platform/CodePage.h"

#define VMR_EXPORT extern "C" __attribute__((visibility("default")))

namespace vellumar::plugin {

/// Turns a whole document into 8-bit text in `page`, lines separated by CR LF. Throws
/// ConversionFailed for a document it cannot read.
std::string ConvertToText(const std::string& document, const CodePage& page);

/// Thrown by ConvertToText when the document cannot be read.
struct ConversionFailed {};

}  // namespace vellumar::plugin
