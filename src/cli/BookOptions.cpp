/*
 * Parses the shared command-line pieces: a font given as "FAMILY,PX", a file mixed with "--option
 * value" pairs, and an encoding name checked against the known ones.
 */
#include "cli/BookOptions.h"

namespace vellumar::cli {

std::optional<FontSpec> ParseFont(const std::string& text) {
    // The split is at the last comma, so "Noto Sans, CJK,16" gives the family "Noto Sans, CJK" and
    // 16 pixels. A leading comma would leave an empty family and is refused.
    std::size_t comma = text.rfind(',');
    if (comma == std::string::npos || comma == 0) {
        return std::nullopt;
    }
    // A trailing comma leaves an empty number, which Number rejects.
    auto pixels = Number<int>(std::string_view(text).substr(comma + 1));
    if (!pixels || *pixels <= 0 || *pixels > 500) {
        return std::nullopt;
    }
    // The pixel height is stored negated, so 16 becomes -16.
    return FontSpec{text.substr(0, comma), -*pixels};
}

std::string ParseFileAndOptions(const std::string& command, const std::vector<std::string>& args,
                                std::string& path, const OptionApplier& apply) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Any argument not starting with "--" is taken as the file.
        if (arg.rfind("--", 0) != 0) {
            if (!path.empty()) {
                return command + ": more than one file given";
            }
            path = arg;
            continue;
        }
        if (i + 1 >= args.size()) {
            return command + ": " + arg + " needs a value";
        }
        // The value is always the next argument, even when it itself starts with "--".
        if (std::string error = apply(arg, args[++i]); !error.empty()) {
            return error;
        }
    }
    return {};
}

std::string ParseEncoding(const std::string& command, const std::string& value,
                          std::optional<BookEncoding>& encoding) {
    encoding = BookEncodingFromName(value);
    if (encoding) {
        return "";
    }
    std::string names;
    // The error lists every known name joined by ", ".
    for (BookEncoding known : AllBookEncodings()) {
        names += names.empty() ? "" : ", ";
        names += BookEncodingName(known);
    }
    return command + ": unknown encoding \"" + value + "\" (one of " + names + ")";
}

}  // namespace vellumar::cli
