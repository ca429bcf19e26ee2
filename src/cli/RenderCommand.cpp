/*
 * Implements the render command: lays out a book in the reading widget off screen and saves one
 * screen as a PNG. Options are parsed into RenderOptions, and the file is checked to be of a type
 * read as text. A QApplication is then started on the offscreen platform unless another platform
 * is set. The widget gets the reader's design, font, page count, size and optional start offset
 * before the decoded lines are set, since setting lines divides the book into screens. --page
 * counts from the screen holding --start when both are given.
 */
#include <QApplication>
#include <QFile>
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "browser/ArchivePath.h"
#include "cli/BookOptions.h"
#include "cli/ToolCommand.h"
#include "options/FileTypes.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "reader/VMBook.h"
#include "reading/BookSource.h"
#include "textconv/BookDecoding.h"

namespace vellumar::cli {
namespace {

constexpr char kUsage[] =
    "usage: render FILE --page N --out PNG [--size WxH] [--pages 1|2] [--font FAMILY,PX] "
    "[--smooth 0|1] [--codepage 936|950|1252] [--encoding NAME] [--start OFFSET]\n"
    "  --start OFFSET opens the book at that book offset; --page N then counts from the screen\n"
    "  that holds it (page 1 is that screen), else from the first screen";

// Defaults are a 1100 by 720 widget showing two pages with smoothing on; page and start stay empty
// until given, and at least one of them is required.
struct RenderOptions {
    std::string path;
    std::string out;
    std::optional<std::int64_t> page;
    std::optional<std::int64_t> start;
    int width = 1100;
    int height = 720;
    int pages = 2;
    std::optional<FontSpec> font;
    bool smooth = true;
    std::optional<int> codePage;
    std::optional<BookEncoding> encoding;  ///< detected when not given
};

// Splits at the first 'x'; both sides must parse as integers from 50 to 16384. Example: "800x600"
// gives (800, 600); "800X600" and "40x600" give nothing.
std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    auto width = Number<int>(std::string_view(text).substr(0, x));
    auto height = Number<int>(std::string_view(text).substr(x + 1));
    if (!width || !height || *width < 50 || *height < 50 || *width > 16384 || *height > 16384) {
        return std::nullopt;
    }
    return std::make_pair(*width, *height);
}

/// Applies one option with its value; returns an error message, empty when it is good.
std::string ApplyOption(const std::string& option, const std::string& value,
                        RenderOptions& options) {
    // bad builds the shared message from the option and its value, so each branch returns it on
    // failure.
    auto bad = [&] { return "render: bad value \"" + value + "\" for " + option; };
    if (option == "--page") {
        options.page = Number<std::int64_t>(value);
        return options.page && *options.page > 0 ? "" : bad();
    }
    if (option == "--start") {
        options.start = Number<std::int64_t>(value);
        return options.start && *options.start > 0 ? "" : bad();
    }
    if (option == "--out") {
        options.out = value;
        return value.empty() ? bad() : "";
    }
    if (option == "--size") {
        auto size = ParseSize(value);
        if (!size) {
            return bad() + " (WxH, 50 to 16384 pixels each)";
        }
        std::tie(options.width, options.height) = *size;
        return "";
    }
    if (option == "--pages") {
        auto pages = Number<int>(value);
        // A value that is not a number becomes 0, which then fails the 1-or-2 check.
        options.pages = pages.value_or(0);
        return options.pages == 1 || options.pages == 2 ? "" : bad();
    }
    if (option == "--font") {
        options.font = ParseFont(value);
        return options.font ? "" : bad() + " (FAMILY,PX)";
    }
    if (option == "--smooth") {
        if (value != "0" && value != "1") {
            return bad();
        }
        options.smooth = value == "1";
        return "";
    }
    if (option == "--codepage") {
        options.codePage = Number<int>(value);
        // Only numbers CodePage::ForNumber knows are accepted; the code page is applied later, in
        // RunRender.
        return options.codePage && CodePage::ForNumber(*options.codePage) != nullptr ? "" : bad();
    }
    if (option == "--encoding") {
        return ParseEncoding("render", value, options.encoding);
    }
    return "render: unknown option " + option;
}

std::string ParseArgs(const std::vector<std::string>& args, RenderOptions& options) {
    std::string error = ParseFileAndOptions(
        "render", args, options.path,
        [&](const auto& option, const auto& value) { return ApplyOption(option, value, options); });
    if (!error.empty()) {
        return error;
    }
    // Either --page or --start is enough; with --start alone the screen holding that offset is
    // rendered.
    if (options.path.empty() || options.out.empty() || (!options.page && !options.start)) {
        return kUsage;
    }
    return {};
}

// Only sets the platform variable, leaving one already set as it is; the caller creates the
// application afterwards.
void StartHeadlessApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // a thumbnail needs fonts, not a screen
    }
}

int RunRender(const std::vector<std::string>& args) {
    RenderOptions options;
    if (std::string error = ParseArgs(args, options); !error.empty()) {
        return Fail(error);
    }
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(options.path, ignored)) {
        return Fail("render: no such file: " + options.path);
    }
    // Read as the explorer would read it: a file of no known type only when it is text.
    const FileTypeTable types = FileTypeTable::Defaults();
    if (ReadingTypeCode(options.path, types.FileKind(NamePart(options.path))).empty()) {
        return Fail("render: " + NotTextMessage(options.path));
    }
    std::optional<std::string> bytes = ReadWholeFile(options.path);
    if (!bytes) {
        return Fail("render: cannot read " + options.path);
    }
    // Set before DecodeBookFile, which is handed the running code page.
    if (options.codePage) {
        CodePage::SetRunning(*options.codePage);
    }

    StartHeadlessApplication();
    int argc = 1;
    char name[] = "vellumar-tool";
    char* argv[] = {name, nullptr};
    // The platform variable must be set before this QApplication is constructed, so
    // StartHeadlessApplication runs first.
    QApplication app(argc, argv);

    TVMBook book;
    ApplyVMBook2Design(book);
    if (options.font) {
        book.SetFont(*options.font);
    }
    book.SetPageShows(options.pages);
    book.SetFontSmooth(options.smooth);
    book.SetTitle(std::filesystem::absolute(options.path).lexically_normal().string());
    book.resize(options.width, options.height);
    book.UpdateGeometry();  // a hidden widget gets no resize event
    // Layout is enabled after the size and display options are set, so the division done by
    // SetLines uses the final geometry.
    book.SetLayoutEnabled(true);
    if (options.start) {
        // The start offset is set before the lines arrive, so the book opens at the screen holding
        // it.
        book.Book().SetStartOffset(*options.start);
    }
    DecodedBook decoded = DecodeBookFile(*bytes, options.encoding, CodePage::Running());
    book.SetEncoding(decoded.Page());
    book.SetLines(SplitTextLines(decoded.text));  // divides inline

    const std::int64_t screens = book.Book().PageCount();
    // Checked after the lines are set, since TextSize comes from them; an offset equal to TextSize
    // still passes.
    if (options.start && *options.start > book.Lines().TextSize()) {
        return Fail("render: offset " + std::to_string(*options.start) + " is past the end of " +
                    options.path);
    }
    if (options.page) {
        // Page 1 is the screen the book opened at: the one holding --start, else the first.
        const std::int64_t first = options.start ? book.Book().CurPage() : 1;
        const std::int64_t target = first + *options.page - 1;
        if (target > screens || book.TurnPage(target, PageMove::Absolute) == 0) {
            std::string from = options.start ? " from offset " + std::to_string(*options.start) +
                                                   " (screen " + std::to_string(first) + ")"
                                             : "";
            return Fail("render: page " + std::to_string(*options.page) + from +
                        " is out of range; " + options.path + " has " + std::to_string(screens) +
                        " screens");
        }
    }
    // Draws the current screen only if the widget needs it, then saves its picture;
    // QFile::decodeName turns the local 8-bit output path into a QString.
    book.RenderIfDirty();
    if (!book.Picture().Image().save(QFile::decodeName(options.out.c_str()), "PNG")) {
        return Fail("render: cannot write " + options.out);
    }
    return 0;
}

const CommandRegistration kRegistration(
    {"render",
     "FILE --page N --out PNG [--size WxH] [--pages 1|2] [--font FAMILY,PX] [--smooth 0|1] "
     "[--codepage 936|950|1252] [--start OFFSET]   write one screen of a book as a PNG "
     "(--start OFFSET opens the book at that offset and --page N then counts from its screen, "
     "page 1 being that screen; either may be given alone)",
     RunRender});

}  // namespace
}  // namespace vellumar::cli
