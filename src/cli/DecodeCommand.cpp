#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cli/RepairTextFile.h"
#include "cli/ToolCommand.h"
#include "textconv/TransferDecoders.h"

namespace vellumar::cli {
namespace {

const std::map<std::string, DecodeSwitches> kDecoders = {
    {"--base64", {.base64 = true}},
    {"--qp", {.quotedPrintable = true}},
    {"--hz", {.hz = true}},
};

// The text's lines with the break each one ended with (CR LF, CR, LF, or none at the end), so
// that the decoded file keeps the input's line breaks. Unlike the reader's own splitting, a
// zero byte is kept as part of its line: a repair tool loses nothing.
struct Lines {
    std::vector<std::string> text;
    std::vector<std::string_view> breaks;
};

Lines SplitKeepingBreaks(std::string_view text) {
    Lines lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::size_t next = end;
        if (next < text.size()) {
            next += text.substr(next, 2) == "\r\n" ? 2 : 1;
        }
        lines.text.emplace_back(text.substr(pos, end - pos));
        lines.breaks.push_back(text.substr(end, next - end));
        pos = next;
    }
    return lines;
}

int RunDecode(const std::vector<std::string>& args) {
    if (args.size() != 3 || !kDecoders.contains(args[0])) {
        return Fail("usage: decode --base64|--qp|--hz IN OUT");
    }
    const DecodeSwitches& switches = kDecoders.at(args[0]);
    return RepairTextFile("decode", args[1], args[2], [&](const std::string& text) {
        Lines lines = SplitKeepingBreaks(text);
        DecodeText(lines.text, switches);
        std::string decoded;
        decoded.reserve(text.size());
        for (std::size_t i = 0; i < lines.text.size(); ++i) {
            decoded += lines.text[i];
            decoded += lines.breaks[i];
        }
        return decoded;
    });
}

const CommandRegistration kRegistration(
    {"decode",
     "--base64|--qp|--hz IN OUT   decode a Base64, Quoted-Printable or HZ text line by line, "
     "as the reading window's file-code commands do",
     RunDecode});

}  // namespace
}  // namespace vellumar::cli
