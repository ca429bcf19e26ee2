/*
 * Implements the "chapters" tool command. It parses its own options and loads the book as the
 * reader does, inside a QCoreApplication. It then builds chapter rules for the code page the lines
 * ended up in and prints each heading line with its book offset. The offset starts at 1 and grows
 * by each line's length plus two bytes for its break.
 */
#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/BookLines.h"
#include "book/ChapterRules.h"
#include "cli/BookLoading.h"
#include "cli/EncodingName.h"
#include "cli/ToolCommand.h"
#include "platform/CodePage.h"

namespace vellumar::cli {
namespace {

constexpr char kUsage[] =
    "usage: chapters FILE [--encoding GBK|Big5|Windows-1252|UTF-8] [--rule REGEX] [--reflow 0|1]";

// The code page named by name or number; nullptr for a name we do not know.
const CodePage* PageNamed(const std::string& name) {
    const std::optional<int> number = EncodingNumber(name);
    // The UTF-8 number gets the UTF-8 page directly; any other known number goes through
    // CodePage::ForNumber.
    if (number == kUtf8Number) {
        return &CodePage::Utf8();
    }
    return number ? CodePage::ForNumber(*number) : nullptr;
}

std::shared_ptr<const HeadingEncoding> HeadingEncodingFor(const CodePage& page) {
    // A UTF-8 page takes the UTF-8 heading encoding, and any other page takes one built from that
    // page.
    return page.IsUtf8() ? Utf8HeadingEncoding() : HeadingEncodingOf(page);
}

int RunChapters(const std::vector<std::string>& args) {
    std::string path;
    std::string rule;
    bool reflow = false;
    std::optional<BookEncoding> form;  // detected unless --encoding names one
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only these three options take a value. Any other "--" argument, or a second file, prints
        // the usage.
        if (arg == "--encoding" || arg == "--rule" || arg == "--reflow") {
            if (i + 1 == args.size()) {
                return Fail("chapters: " + arg + " wants a value");
            }
            const std::string& value = args[++i];
            if (arg == "--rule") {
                rule = value;
            } else if (arg == "--reflow") {
                if (value != "0" && value != "1") {
                    return Fail("chapters: --reflow wants 0 or 1, not \"" + value + "\"");
                }
                reflow = value == "1";
            } else if (const CodePage* page = PageNamed(value)) {
                // --encoding is turned into the plain encoding of the named page; without it,
                // `form` stays empty and detection chooses.
                form = PlainEncodingOf(*page);
            } else {
                return Fail("chapters: unknown encoding \"" + value + "\"");
            }
        } else if (arg.starts_with("--") || !path.empty()) {
            return Fail(kUsage);
        } else {
            path = arg;
        }
    }
    if (path.empty()) {
        return Fail(kUsage);
    }
    std::error_code ignored;
    // A path that cannot be checked counts the same as a missing file.
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return Fail("chapters: no such file: " + path);
    }
    // The QCoreApplication that LoadBookLines needs gets a one-name argv. These arrays live until
    // the function returns, so they outlive `app`.
    int argc = 1;
    char name[] = "vellumar-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    BookLines lines;
    // LoadBookLines overwrites this with the page the lines are in; the rules below must match
    // that page and not the running one.
    const CodePage* page = &CodePage::Running();
    if (std::string error = LoadBookLines("chapters", path, reflow, form, lines, page);
        !error.empty()) {
        return Fail(error);
    }
    // An empty `rule` is passed through as it is, and a rule that does not build ends the command
    // with the builder's error.
    ChapterRulesResult built = ChapterRules::Build(HeadingEncodingFor(*page), rule);
    if (!built.rules) {
        return Fail("chapters: " + built.error);
    }
    std::int64_t offset = 1;
    lines.Read([&](LinesView view) {
        for (std::string_view line : view) {
            if (std::optional<std::string> title = built.rules->HeadingTitle(line)) {
                std::printf("%lld\t%s\n", static_cast<long long>(offset), title->c_str());
            }
            // Each line counts two bytes for its break. For example, lines "ab" and "Chapter 1"
            // sit at offsets 1 and 1 + 2 + 2 = 5.
            offset += static_cast<std::int64_t>(line.size()) + 2;
        }
    });
    return 0;
}

const CommandRegistration kRegistration(
    {"chapters",
     "FILE [--encoding GBK|Big5|Windows-1252|UTF-8] [--rule REGEX] [--reflow 0|1]   print each "
     "chapter heading of a book, loaded and prepared as the reader loads it, as its book offset "
     "(as pages counts), a TAB and its title in UTF-8; the book is read in the encoding detection "
     "finds unless --encoding names one, and --rule adds a regular expression of the reader's own",
     RunChapters});

}  // namespace
}  // namespace vellumar::cli
