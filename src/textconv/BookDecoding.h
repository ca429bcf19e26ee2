#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/BookEncoding.h"
#include "platform/CodePage.h"

namespace vellumar {

/// A book file's text as the engine holds it, and the form it was read in.
struct DecodedBook {
    std::string text;  ///< in `HeldCodePage(encoding)`
    BookEncoding encoding = BookEncoding::Gbk;
    const CodePage& Page() const { return HeldCodePage(encoding); }
};

/// Reads `fileBytes` in `chosen` when given (a user's choice), else in the form detection finds.
DecodedBook DecodeBookFile(std::string_view fileBytes, std::optional<BookEncoding> chosen,
                           const CodePage& running);

}  // namespace vellumar
