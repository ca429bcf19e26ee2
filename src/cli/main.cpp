/*
 * Entry point of the command-line tool: sets the locale, then hands the arguments after the first
 * one to the registered command named by that first argument, or prints usage.
 */
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/ToolCommand.h"
#include "platform/CodePage.h"
#include "platform/FreeMemory.h"

namespace {

int PrintUsage(FILE* out) {
    std::fputs("usage: vellumar-tool COMMAND [ARGS...]\n", out);
    for (const auto& command : vellumar::cli::RegisteredCommands()) {
        std::fprintf(out, "  %s %s\n", command.name, command.usage);
    }
    // Usage asked for with help goes to standard output and succeeds; after a missing or unknown
    // command it goes to standard error with exit code 2.
    return out == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    vellumar::ShareOneAllocatorPool();
    // An empty locale name takes the locale from the environment; when that fails, the UTF-8 C
    // locale is tried instead.
    if (std::setlocale(LC_ALL, "") == nullptr) {
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    if (argc < 2) {
        return PrintUsage(stderr);
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        return PrintUsage(stdout);
    }
    for (const auto& command : vellumar::cli::RegisteredCommands()) {
        if (name == command.name) {
            // The command sees only the arguments after its name: "vellumar-tool x a b" passes
            // {"a", "b"}.
            return command.run(std::vector<std::string>(argv + 2, argv + argc));
        }
    }
    // The error line comes first, then the usage list, and the exit code is PrintUsage's 2.
    vellumar::cli::Fail("unknown command \"" + name + "\"");
    return PrintUsage(stderr);
}
