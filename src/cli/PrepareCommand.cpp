/*
 * Implements the prepare command: decodes a book file, runs the reader's text preparation over the
 * whole text and writes the lines back in the encoding it was read in. RepairTextFile handles
 * reading IN and writing OUT; the lambda given to it turns the file's bytes into the new bytes.
 * CollectedBook is the preparation target, gathering lines in a vector that JoinLines turns back
 * into one text.
 */
#include <optional>
#include <string>
#include <vector>

#include "cli/RepairTextFile.h"
#include "cli/ToolCommand.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"
#include "textconv/BookDecoding.h"
#include "textconv/PreparedBook.h"
#include "textconv/TextLines.h"
#include "textconv/TextPreparation.h"

namespace vellumar::cli {
namespace {

// The whole text is prepared at once, as for a small book, into a plain list of lines.
class CollectedBook final : public PreparedBook {
public:
    // Not threaded, with offsets starting at 1; the loading and change hooks do nothing, and the
    // line calls only edit the vector.
    bool Threaded() const override { return false; }
    std::int64_t StartOffset() const override { return 1; }
    void SetLoading(bool) override {}
    void ClearLines() override { lines.clear(); }
    void AppendLines(std::vector<std::string> more) override {
        lines.insert(lines.end(), std::make_move_iterator(more.begin()),
                     std::make_move_iterator(more.end()));
    }
    void ReplaceLines(std::vector<std::string> all) override { lines = std::move(all); }
    void TextChanged() override {}

    std::vector<std::string> lines;
};

// Options may come anywhere; exactly two other arguments are needed, the first being IN and the
// second OUT. Example: {"--reflow", "a.txt", "b.txt"} sets reflow, in a.txt and out b.txt. An
// unknown encoding name, or --encoding with nothing after it, fails.
bool ParsePrepareArgs(const std::vector<std::string>& args, bool& reflow,
                      std::optional<BookEncoding>& encoding, std::string& in, std::string& out) {
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--reflow") {
            reflow = true;
        } else if (arg == "--encoding") {
            if (i + 1 == args.size() || !(encoding = BookEncodingFromName(args[++i]))) {
                return false;
            }
        } else if (!arg.empty() && !arg.starts_with("--")) {
            paths.push_back(arg);
        } else {
            return false;
        }
    }
    if (paths.size() != 2) {
        return false;
    }
    in = paths[0];
    out = paths[1];
    return true;
}

int RunPrepare(const std::vector<std::string>& args) {
    bool reflow = false;
    std::optional<BookEncoding> encoding;
    std::string in;
    std::string out;
    if (!ParsePrepareArgs(args, reflow, encoding, in, out)) {
        return Fail("usage: prepare [--reflow] [--encoding NAME] IN OUT");
    }
    return RepairTextFile("prepare", in, out, [reflow, encoding](const std::string& file) {
        // Prepared in the form it is held in, written back in the form it was read in.
        DecodedBook decoded = DecodeBookFile(file, encoding, CodePage::Running());
        TextPreparation preparation;
        preparation.SetReflow(reflow);
        // The preparation works on the decoded text, so it must know the code page that text is
        // held in.
        preparation.SetEncoding(decoded.Page());
        CollectedBook book;
        preparation.PrepareText(true, decoded.text, book);
        return EncodeBook(JoinLines(book.lines), decoded.encoding);
    });
}

const CommandRegistration kRegistration(
    {"prepare",
     "[--reflow] [--encoding NAME] IN OUT   clean control characters, cut lines longer than "
     "1023 bytes and, with --reflow, join hard-wrapped paragraphs; the file is read in NAME "
     "(default: detected) and written back in it, each line ending in CR LF",
     RunPrepare});

}  // namespace
}  // namespace vellumar::cli
