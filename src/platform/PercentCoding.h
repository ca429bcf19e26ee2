#pragma once

#include <string>
#include <string_view>

namespace vellumar {

/// `text` with every byte that `keep` refuses written as "%XX" (upper-case hexadecimal), so a
/// name of any bytes fits one line of a text file.
std::string PercentEncode(std::string_view text, bool (*keep)(unsigned char byte));

/// The bytes of `text` with each "%XX" (either case) turned back into its byte; a "%" that is
/// not followed by two hexadecimal digits stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace vellumar
