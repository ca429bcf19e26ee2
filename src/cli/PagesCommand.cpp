#include <QCoreApplication>
#include <QGuiApplication>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "book/BookLines.h"
#include "book/BookOwner.h"
#include "book/BookText.h"
#include "book/CanvasTextMetrics.h"
#include "cli/BookLoading.h"
#include "cli/BookOptions.h"
#include "cli/ToolCommand.h"
#include "platform/ManualDispatcher.h"
#include "platform/WakeSignal.h"
#include "platform/qt/QtCanvas.h"

namespace vellumar::cli {
namespace {

constexpr char kUsage[] =
    "usage: pages FILE --width PX --lines N [--char-width A --wide-width B | --font FAMILY,PX] "
    "[--reflow 0|1] [--encoding NAME]";

struct PagesOptions {
    std::string path;
    int width = 0;
    int lines = 0;
    std::optional<int> charWidth;
    std::optional<int> wideWidth;
    std::optional<FontSpec> font;
    bool reflow = false;
    std::optional<BookEncoding> encoding;  ///< detected when not given
};

std::optional<int> PositiveNumber(const std::string& text) {
    std::optional<int> value = Number<int>(text);
    return value && *value > 0 ? value : std::nullopt;
}

std::string ApplyOption(const std::string& option, const std::string& value,
                        PagesOptions& options) {
    if (option == "--reflow") {
        if (value != "0" && value != "1") {
            return "pages: --reflow wants 0 or 1, not \"" + value + "\"";
        }
        options.reflow = value == "1";
        return "";
    }
    if (option == "--encoding") {
        return ParseEncoding("pages", value, options.encoding);
    }
    if (option == "--font") {
        options.font = ParseFont(value);
        return options.font ? "" : "pages: --font wants FAMILY,PX, not \"" + value + "\"";
    }
    std::optional<int> number = PositiveNumber(value);
    if (!number) {
        return "pages: " + option + " wants a positive number, not \"" + value + "\"";
    }
    if (option == "--width") {
        options.width = *number;
    } else if (option == "--lines") {
        options.lines = *number;
    } else if (option == "--char-width") {
        options.charWidth = number;
    } else if (option == "--wide-width") {
        options.wideWidth = number;
    } else {
        return "pages: unknown option " + option;
    }
    return "";
}

/// Fills `options` from the arguments; returns an error message, empty when they are good.
std::string ParseArgs(const std::vector<std::string>& args, PagesOptions& options) {
    std::string error = ParseFileAndOptions(
        "pages", args, options.path,
        [&](const auto& option, const auto& value) { return ApplyOption(option, value, options); });
    if (!error.empty()) {
        return error;
    }
    if (options.path.empty() || options.width == 0 || options.lines == 0) {
        return kUsage;
    }
    bool fixed = options.charWidth || options.wideWidth;
    if (fixed && options.font) {
        return "pages: give either --char-width and --wide-width or --font, not both";
    }
    if (fixed != (options.charWidth && options.wideWidth)) {
        return "pages: --char-width and --wide-width go together";
    }
    if (!fixed && !options.font) {
        return "pages: give --char-width and --wide-width, or --font";
    }
    return {};
}

/// The owner of a book that is only divided: always laid out, never drawn, and loading until
/// told otherwise.
class DividingOwner final : public IBookOwner {
public:
    bool LayoutEnabled() const override { return true; }
    bool Loading() const override { return loading_.load(); }
    void OnDivPages() override {}
    MarkSelection Selection() const override { return {}; }
    void Redraw() override {}
    void EndLoading() { loading_.store(false); }

private:
    std::atomic<bool> loading_{true};
};

// The canvas lives on with the table: a UTF-8 book's narrow characters are measured as the
// division meets them.
CharWidthTable WidthsOf(const PagesOptions& options, const CodePage& page,
                        std::unique_ptr<QtCanvas>& canvas) {
    if (options.font) {
        canvas = std::make_unique<QtCanvas>(1, 1);
        return MeasureCharWidths(*canvas, *options.font, page);
    }
    CharWidthTable table;
    table.widths.fill(*options.charWidth);
    table.wide = *options.wideWidth;
    return table;
}

int RunPages(const std::vector<std::string>& args) {
    PagesOptions options;
    if (std::string error = ParseArgs(args, options); !error.empty()) {
        return Fail(error);
    }
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(options.path, ignored)) {
        return Fail("pages: no such file: " + options.path);
    }
    int argc = 1;
    char name[] = "vellumar-tool";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (options.font) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");  // measuring needs fonts, not a screen
        }
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    BookLines lines;
    DividingOwner owner;
    ManualDispatcher dispatcher;
    TBookText book(owner, dispatcher);
    book.SetSourceLines(&lines);
    std::unique_ptr<QtCanvas> canvas;
    std::thread divider;
    // The division runs on a thread of its own while the lines are still being loaded, each
    // screen as soon as its lines are in: a big book is divided about when it is read.
    const auto divideWhileLoading = [&](const CodePage& page) {
        CharWidthTable widths = WidthsOf(options, page, canvas);
        book.SetEncoding(page);
        book.SetWidths(widths.widths, widths.wide, widths.narrow);
        divider = std::thread([&] {
            // A division that starts on no lines ends at once.
            lines.WaitForSize(
                1, [&owner] { return !owner.Loading(); },
                WakeSignal::Clock::now() + std::chrono::hours(1));
            book.SetGeometry(options.width, options.lines);  // divides on this thread
        });
    };
    const CodePage* codePage = &CodePage::Running();
    const std::string error = LoadBookLines("pages", options.path, options.reflow, options.encoding,
                                            lines, codePage, divideWhileLoading);
    owner.EndLoading();
    lines.WakeWaiters();
    if (divider.joinable()) {
        divider.join();
    }
    if (!error.empty()) {
        return Fail(error);
    }
    // The divider gives up waiting for lines after a while; if reading stalled that long, the
    // book is divided again now that it is whole.
    if (book.PageStarts(book.PageCount() + 1) != lines.TextSize() + 1) {
        book.StartDivision();
    }

    std::printf("%lld\n", static_cast<long long>(book.PageCount()));
    for (std::int64_t page = 1; page <= book.PageCount(); ++page) {
        std::printf("%lld %lld\n", static_cast<long long>(page),
                    static_cast<long long>(book.PageStarts(page)));
    }
    return 0;
}

const CommandRegistration kRegistration(
    {"pages",
     "FILE --width PX --lines N [--char-width A --wide-width B | --font FAMILY,PX] [--reflow 0|1] "
     "[--encoding NAME]   divide a book, read in NAME (default: detected; offsets count the "
     "bytes of the text as held, UTF-8 for the Unicode forms), loaded and prepared as the reader "
     "loads it (--reflow 1 as with "
     "\"autosort\" on), into screens of N lines of PX pixels; print the screen count, then each "
     "screen's index and start offset",
     RunPages});

}  // namespace
}  // namespace vellumar::cli
