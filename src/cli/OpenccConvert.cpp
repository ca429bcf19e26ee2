/*
 * Runs the convert --opencc command: opens a phrase converter from a config, reads the input file
 * whole, converts it and writes the output file atomically. The optional encoding name picks how
 * the bytes are read and written; without one, ConvertText tries UTF-8 first and falls back to the
 * running code page.
 */
#include "cli/OpenccConvert.h"

#include <memory>
#include <optional>

#include "cli/EncodingName.h"
#include "cli/ToolCommand.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/PhraseConverter.h"

namespace vellumar::cli {
namespace {

constexpr char kUsage[] = "usage: convert --opencc CONFIG IN OUT [--encoding NAME]";

// Without a named encoding a text is taken as UTF-8 when it is valid UTF-8, else as the
// running code page; the result is written in the encoding the text was read in.
PhraseResult ConvertText(const PhraseConverter& converter, const std::string& text,
                         std::optional<int> encoding) {
    // With no encoding, a failed UTF-8 conversion falls through to the running code page; with
    // UTF-8 named, its result is returned whether it failed or not.
    if (!encoding || encoding == kUtf8Number) {
        PhraseResult result = converter.ConvertUtf8(text);
        if (result.text || encoding) {
            return result;
        }
    }
    // The same page is passed as source and target, so the output keeps the input's encoding.
    const CodePage* page = encoding ? CodePage::ForNumber(*encoding) : &CodePage::Running();
    return converter.Convert(text, *page, *page);
}

}  // namespace

int RunOpenccConvert(const std::vector<std::string>& args) {
    // Exactly four arguments, or six with --encoding fifth: args[0] is --opencc, then CONFIG, IN
    // and OUT.
    if (args.size() != 4 && !(args.size() == 6 && args[4] == "--encoding")) {
        return Fail(kUsage);
    }
    std::optional<int> encoding;
    if (args.size() == 6 && !(encoding = EncodingNumber(args[5]))) {
        return Fail("convert: unknown encoding \"" + args[5] + "\"");
    }
    std::string error;
    const std::unique_ptr<PhraseConverter> converter = PhraseConverter::Open(args[1], error);
    if (!converter) {
        return Fail("convert: " + error);
    }
    const std::optional<std::string> text = ReadWholeFile(args[2]);
    if (!text) {
        Fail("convert: cannot read " + args[2] + " (missing, a folder or not readable)");
        return 1;
    }
    const PhraseResult result = ConvertText(*converter, *text, encoding);
    if (!result.text) {
        Fail("convert: " + args[2] + ": " + result.error);
        return 1;
    }
    if (const std::string written = WriteFileAtomically(args[3], *result.text); !written.empty()) {
        Fail("convert: " + written);
        return 1;
    }
    return 0;
}

}  // namespace vellumar::cli
