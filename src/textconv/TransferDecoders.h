#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vellumar {

/// Which transfer decoders run over a text; the reading window switches on at most one.
struct DecodeSwitches {
    bool base64 = false;
    bool quotedPrintable = false;
    bool hz = false;
};

/// The bits of every Base64 alphabet character in the line, cut into whole bytes; all other
/// bytes (padding, spaces, bytes of 0x80 and above) are skipped and leftover bits dropped.
std::string DecodeBase64Line(std::string_view line);

/// "=XY" with two capital hexadecimal digits becomes one byte; while an odd number of escapes
/// has been decoded on the line, spaces and stray "=" are dropped.
std::string DecodeQuotedPrintableLine(std::string_view line);

/// Each "~{...~}" stretch becomes its bytes with the top bit set (bytes already high dropped).
std::string DecodeHzLine(std::string_view line);

/// Runs the switched-on decoders over every line: Base64, then Quoted-Printable (carrying a
/// lead byte split off at a soft line break to the next line), then HZ.
void DecodeText(std::vector<std::string>& lines, DecodeSwitches switches);

}  // namespace vellumar
