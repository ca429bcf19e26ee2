#pragma once

#include <string>
#include <vector>

namespace vellumar::cli {

/// One sub-command of vellumar-tool. `run` gets the arguments after the command's name and
/// returns the process exit code; errors go to standard error as "vellumar-tool: ...".
struct ToolCommand {
    const char* name;
    const char* usage;
    int (*run)(const std::vector<std::string>& args);
};

/// Adds a command to the tool; used through a static `CommandRegistration` in the command's file.
void RegisterCommand(const ToolCommand& command);
const std::vector<ToolCommand>& RegisteredCommands();

struct CommandRegistration {
    explicit CommandRegistration(const ToolCommand& command) { RegisterCommand(command); }
};

/// Prints "vellumar-tool: <message>" to standard error and returns exit code 2.
int Fail(const std::string& message);

}  // namespace vellumar::cli
