#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "browser/ArchivePath.h"
#include "browser/FileListState.h"
#include "cli/ToolCommand.h"

namespace vellumar::cli {
namespace {

bool ParseLimit(const std::string& text, std::int64_t& limit) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, limit);
    return result.ec == std::errc() && result.ptr == end && limit >= 0;
}

bool ParseLoadArgs(const std::vector<std::string>& args, std::string& path, std::int64_t& limit) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--limit" && i + 1 < args.size()) {
            if (!ParseLimit(args[++i], limit)) {
                return false;
            }
        } else if (path.empty() && !args[i].empty()) {
            path = args[i];
        } else {
            return false;
        }
    }
    return !path.empty();
}

const char* MeaningOf(std::int64_t length) {
    return length == -1 ? "no converter plug-in for this type" : "the file cannot be opened";
}

int RunLoad(const std::vector<std::string>& args) {
    std::string path;
    std::int64_t limit = 0;
    if (!ParseLoadArgs(args, path, limit)) {
        return Fail("usage: load PATH [--limit N]");
    }
    const std::string diskFile = IsArchivePath(path) ? ArchivePart(path) : path;
    if (!QFileInfo(QString::fromStdString(diskFile)).isFile()) {
        return Fail("load: no such file: " + diskFile);
    }
    int argc = 1;
    char name[] = "vellumar-tool";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    FileListState list;
    list.LoadFile(QString::fromStdString(path), limit, false);
    const std::int64_t length = list.LoadedLength();
    if (length < 0) {
        std::fprintf(stderr, "vellumar-tool: load: %lld (%s)\n", static_cast<long long>(length),
                     MeaningOf(length));
        return 1;
    }
    if (length == 0 &&
        (IsArchivePath(path) || QFileInfo(QString::fromStdString(path)).size() > 0)) {
        return Fail("load: nothing loaded from " + path);
    }
    std::fwrite(list.LoadedText().data(), 1, static_cast<std::size_t>(length), stdout);
    return 0;
}

const CommandRegistration kRegistration(
    {"load",
     "PATH [--limit N]   write the text the file list loads from a file or archive member "
     "(\"a.zip|sub/x.txt\") to standard output",
     RunLoad});

}  // namespace
}  // namespace vellumar::cli
