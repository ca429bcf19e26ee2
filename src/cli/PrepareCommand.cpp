#include <string>
#include <vector>

#include "cli/RepairTextFile.h"
#include "cli/ToolCommand.h"
#include "textconv/PreparedBook.h"
#include "textconv/TextLines.h"
#include "textconv/TextPreparation.h"

namespace vellumar::cli {
namespace {

// The whole text is prepared at once, as for a small book, into a plain list of lines.
class CollectedBook final : public PreparedBook {
public:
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

bool ParsePrepareArgs(const std::vector<std::string>& args, bool& reflow, std::string& in,
                      std::string& out) {
    std::vector<std::string> paths;
    for (const auto& arg : args) {
        if (arg == "--reflow") {
            reflow = true;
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
    std::string in;
    std::string out;
    if (!ParsePrepareArgs(args, reflow, in, out)) {
        return Fail("usage: prepare [--reflow] IN OUT");
    }
    return RepairTextFile("prepare", in, out, [reflow](const std::string& text) {
        TextPreparation preparation;
        preparation.SetReflow(reflow);
        CollectedBook book;
        preparation.PrepareText(true, text, book);
        return JoinLines(book.lines);
    });
}

const CommandRegistration kRegistration(
    {"prepare",
     "[--reflow] IN OUT   clean control characters, cut lines longer than 1023 bytes and, with "
     "--reflow, join hard-wrapped paragraphs; the lines are written as the book holds them, "
     "each ending in CR LF",
     RunPrepare});

}  // namespace
}  // namespace vellumar::cli
