/*
 * Implements the "convert" tool command. It turns a text file between GB2312 and Big5 in one of
 * four directions picked by the first argument, or hands the whole call to the OpenCC conversion
 * when that argument is --opencc. RepairTextFile reads IN, runs the chosen conversion on the text
 * and writes OUT. The automatic directions then report whether anything was converted.
 */
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cli/OpenccConvert.h"
#include "cli/RepairTextFile.h"
#include "cli/ToolCommand.h"
#include "textconv/GbBig5.h"

namespace vellumar::cli {
namespace {

enum class Direction { GbToBig5, Big5ToGb, AutoBig5ToGb, AutoGbToBig5 };

// Maps each option to its direction; the usage check relies on this table to reject any other
// first argument.
const std::map<std::string, Direction> kDirections = {
    {"--gb2big5", Direction::GbToBig5},
    {"--big5gb", Direction::Big5ToGb},
    {"--auto-big5gb", Direction::AutoBig5ToGb},
    {"--auto-gb2big5", Direction::AutoGbToBig5},
};

// The automatic directions leave a text alone that already is in the target encoding; the
// line on standard output says which happened.
ConvertedText Convert(Direction direction, const std::string& text) {
    switch (direction) {
        case Direction::GbToBig5:
            return {GbToBig5(text), true};
        case Direction::Big5ToGb:
            return {Big5ToGb(text), true};
        case Direction::AutoBig5ToGb:
            return AutoBig5ToGb(text);
        case Direction::AutoGbToBig5:
            return AutoGbToBig5(text);
    }
    // Reached only for a value outside the enum, which returns the text unchanged and marked as
    // not converted.
    return {text, false};
}

int RunConvert(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "--opencc") {
        // The whole argument list, --opencc included, goes to the OpenCC path, which parses it on
        // its own.
        return RunOpenccConvert(args);
    }
    // A direction needs exactly the option, IN and OUT.
    if (args.size() != 3 || !kDirections.contains(args[0])) {
        return Fail(
            "usage: convert --gb2big5|--big5gb|--auto-big5gb|--auto-gb2big5 IN OUT\n"
            "       convert --opencc CONFIG IN OUT [--encoding NAME]");
    }
    const Direction direction = kDirections.at(args[0]);
    bool converted = false;
    const int exitCode = RepairTextFile("convert", args[1], args[2], [&](const std::string& text) {
        ConvertedText result = Convert(direction, text);
        // The callback records whether the conversion happened, so the message below can report it
        // after the file is written.
        converted = result.converted;
        return std::move(result.text);
    });
    // A failed read or write returns its exit code before anything is printed.
    if (exitCode != 0) {
        return exitCode;
    }
    if (direction == Direction::AutoBig5ToGb || direction == Direction::AutoGbToBig5) {
        std::puts(converted ? "converted" : "unchanged: already in the target encoding");
    }
    return 0;
}

const CommandRegistration kRegistration(
    {"convert",
     "--gb2big5|--big5gb|--auto-big5gb|--auto-gb2big5 IN OUT   convert a text between GB2312 "
     "and Big5; the automatic forms convert only a text that looks like the other encoding\n"
     "  convert --opencc CONFIG IN OUT [--encoding GBK|Big5|Windows-1252|UTF-8]   convert "
     "between simplified and traditional Chinese by phrases with an OpenCC configuration (s2t, "
     "t2s, s2tw, tw2s, s2hk, hk2s, ...); the text is UTF-8 when valid, else in the running code "
     "page, unless --encoding names it, and is written back in the same encoding",
     RunConvert});

}  // namespace
}  // namespace vellumar::cli
