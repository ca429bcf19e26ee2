/*
 * Implements the load command: writes to standard output the text a file list state loads from a
 * file or archive member, as the reader would load it. Arguments give the path, an optional byte
 * limit, a type code override and a password. A ConsoleDialogs object installs itself as the
 * dialog handler for its lifetime, so message boxes and password prompts raised while loading go
 * to the console. The loaded length carries the outcome: negative values are failures turned into
 * messages, and zero from a source that has bytes is also a failure.
 */
#include <QCoreApplication>
#include <QString>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "browser/ArchivePath.h"
#include "browser/FileListState.h"
#include "cli/BookLoading.h"
#include "cli/ToolCommand.h"
#include "platform/Dialogs.h"
#include "platform/qt/PathText.h"
#include "reading/BookSource.h"

namespace vellumar::cli {
namespace {

struct LoadArgs {
    std::string path;
    std::int64_t limit = 0;
    std::string typeCode;
    std::optional<std::string> password;
};

// Message boxes become lines on standard error; the password prompt is answered from the
// command line, or cancelled when none was given.
class ConsoleDialogs final : public IDialogs {
public:
    // Registers itself as the dialog handler on construction and clears it on destruction, so it
    // must outlive every load that may show a dialog; copying is deleted so a copy cannot clear
    // the handler the original set.
    explicit ConsoleDialogs(std::optional<std::string> password) : password_(std::move(password)) {
        SetDialogs(this);
    }
    ~ConsoleDialogs() override { SetDialogs(nullptr); }
    ConsoleDialogs(const ConsoleDialogs&) = delete;
    ConsoleDialogs& operator=(const ConsoleDialogs&) = delete;

    MsgResult Message(const std::string& caption, const std::string& text, MsgIcon,
                      MsgButtons buttons) override {
        std::fprintf(stderr, "vellumar-tool: %s: %s\n", caption.c_str(), text.c_str());
        // Only an OK-only box counts as accepted; every question is answered Cancel.
        return buttons == MsgButtons::Ok ? MsgResult::Ok : MsgResult::Cancel;
    }
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&,
                                       bool) override {
        return password_;
    }

private:
    std::optional<std::string> password_;
};

bool ParseLimit(const std::string& text, std::int64_t& limit) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, limit);
    // Accepts only a whole decimal string that fits int64 and is not negative: "12" and "0" pass,
    // "12k" and "-1" fail.
    return result.ec == std::errc() && result.ptr == end && limit >= 0;
}

bool ParseLoadArgs(const std::vector<std::string>& args, LoadArgs& parsed) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--limit" && hasValue) {
            if (!ParseLimit(args[++i], parsed.limit)) {
                return false;
            }
        } else if (args[i] == "--type" && hasValue) {
            parsed.typeCode = args[++i];
        } else if (args[i] == "--password" && hasValue) {
            parsed.password = args[++i];
        } else if (parsed.path.empty() && !args[i].empty()) {
            parsed.path = args[i];
        } else {
            return false;
        }
    }
    return !parsed.path.empty();
}

// -1 and kTooLarge get their own wording; any other negative length reads as a file that cannot be
// opened.
const char* MeaningOf(std::int64_t length) {
    switch (length) {
        case -1:
            return "no converter plug-in for this type";
        case FileLoader::kTooLarge:
            return "too large for the memory left";
        default:
            return "the file cannot be opened";
    }
}

constexpr const char* kLoadUsage = "load PATH [--limit N] [--type CODE] [--password TEXT]";

int LoadAndWrite(const std::vector<std::string>& args);

// Memory that runs out while the file is read ends the command with a message, not an abort.
int RunLoad(const std::vector<std::string>& args) {
    try {
        return LoadAndWrite(args);
    } catch (const std::bad_alloc&) {
        return Fail("load: not enough memory");
    }
}

int LoadAndWrite(const std::vector<std::string>& args) {
    LoadArgs parsed;
    if (!ParseLoadArgs(args, parsed)) {
        return Fail(std::string("usage: ") + kLoadUsage);
    }
    const std::string& path = parsed.path;
    // For an archive path only the archive file itself is checked to exist on disk; the member
    // inside is not checked here.
    const std::string diskFile = IsArchivePath(path) ? ArchivePart(path) : path;
    std::error_code error;
    if (!std::filesystem::is_regular_file(diskFile, error)) {
        return Fail("load: no such file: " + diskFile);
    }
    int argc = 1;
    char name[] = "vellumar-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    ConsoleDialogs dialogs(parsed.password);
    FileListState list;
    // ToolTypeCodes is the default lookup; a --type value replaces it with one that returns that
    // same code for every name.
    list.SetTypeCodeLookup(ToolTypeCodes());
    if (!parsed.typeCode.empty()) {
        // The built-in file types know only text and HTML; other types are named here.
        list.SetTypeCodeLookup([code = parsed.typeCode](const std::string&) { return code; });
    }
    list.LoadFile(PathText(path), parsed.limit, false);
    const std::int64_t length = list.LoadedLength();
    // A file of no readable type gets the explanatory message instead of a bare number.
    if (length == FileLoader::kUnknownType) {
        std::fprintf(stderr, "vellumar-tool: load: %s\n", NotTextMessage(path).c_str());
        return 1;
    }
    if (length < 0) {
        std::fprintf(stderr, "vellumar-tool: load: %lld (%s)\n", static_cast<long long>(length),
                     MeaningOf(length));
        return 1;
    }
    // Zero is an error only when something should have been read: an archive member, or a disk
    // file whose size is above zero. An empty file gives empty output and exit 0.
    if (length == 0 && (IsArchivePath(path) || std::filesystem::file_size(path, error) > 0)) {
        return Fail("load: nothing loaded from " + path);
    }
    // Exactly length bytes are written, with no conversion and no added newline.
    std::fwrite(list.LoadedText().data(), 1, static_cast<std::size_t>(length), stdout);
    return 0;
}

const CommandRegistration kRegistration(
    {"load",
     "PATH [--limit N] [--type CODE] [--password TEXT]   write the text the file list loads "
     "from a file or archive member (\"a.zip|sub/x.txt\") to standard output; CODE (TXT, HTM, "
     "PDF, ...) overrides the type the built-in file types give",
     RunLoad});

}  // namespace
}  // namespace vellumar::cli
