/*
 * Implements the "detect" tool command: it reads one file whole and prints the name of the
 * encoding that DetectEncoding finds for it, given the running code page.
 */
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/ToolCommand.h"
#include "platform/AtomicFile.h"
#include "platform/BookEncoding.h"
#include "platform/CodePage.h"
#include "textconv/EncodingDetection.h"

namespace vellumar::cli {
namespace {

int RunDetect(const std::vector<std::string>& args) {
    // Exactly one argument is accepted, and it may not look like an option.
    if (args.size() != 1 || args[0].starts_with("--")) {
        return Fail("usage: detect FILE");
    }
    const std::string& path = args[0];
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        return Fail("detect: no such file: " + path);
    }
    // The whole file is read, so detection sees all of its bytes.
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) {
        return Fail("detect: cannot read " + path);
    }
    std::printf("%s\n", BookEncodingName(DetectEncoding(*bytes, CodePage::Running())));
    return 0;
}

const CommandRegistration kRegistration(
    {"detect",
     "FILE   print the encoding a book is read in: GBK, Big5, GB18030, UTF-8, UTF-8-BOM, "
     "UTF-16LE, UTF-16BE or windows-1252",
     RunDetect});

}  // namespace
}  // namespace vellumar::cli
