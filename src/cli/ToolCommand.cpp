/*
 * Keeps the tool's sub-commands in one list that static registrations fill and main searches and
 * prints, and prints the tool's error lines.
 */
#include "cli/ToolCommand.h"

#include <cstdio>

namespace vellumar::cli {
namespace {

std::vector<ToolCommand>& Registry() {
    // A function-local static is built on its first call, so registrations running during other
    // files' static initialization find it ready.
    static std::vector<ToolCommand> commands;
    return commands;
}

}  // namespace

void RegisterCommand(const ToolCommand& command) {
    Registry().push_back(command);
}

const std::vector<ToolCommand>& RegisteredCommands() {
    return Registry();
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "vellumar-tool: %s\n", message.c_str());
    return 2;
}

}  // namespace vellumar::cli
