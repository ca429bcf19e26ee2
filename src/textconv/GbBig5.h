#pragma once

#include <string>
#include <string_view>

namespace vellumar {

/// A text after an automatic conversion, and whether it was converted.
struct ConvertedText {
    std::string text;
    bool converted = false;
};

/// Simplified GB2312 text to traditional Big5; bytes below 0x80 and unpaired bytes pass through.
std::string GbToBig5(std::string_view text);
/// Big5 text to simplified GB2312; bytes below 0x80 and unpaired bytes pass through.
std::string Big5ToGb(std::string_view text);

/// True when the text is taken to be Big5 rather than GB2312: fewer than about 71 % of the
/// bytes outside ASCII belong to GB pairs.
bool IsBig5Text(std::string_view text);

/// Big5ToGb when the text looks like Big5, else the text unchanged.
ConvertedText AutoBig5ToGb(std::string_view text);
/// GbToBig5 unless the text looks like Big5, else the text unchanged.
ConvertedText AutoGbToBig5(std::string_view text);

}  // namespace vellumar
