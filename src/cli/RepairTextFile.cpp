/*
 * Runs a text repair command: reads the input whole, passes it through the repair function and
 * writes the result atomically; a read or write failure prints a message and gives exit code 1.
 */
#include "cli/RepairTextFile.h"

#include "cli/ToolCommand.h"
#include "platform/AtomicFile.h"

namespace vellumar::cli {

int RepairTextFile(const std::string& command, const std::string& in, const std::string& out,
                   const std::function<std::string(const std::string&)>& repair) {
    const auto text = ReadWholeFile(in);
    if (!text) {
        Fail(command + ": cannot read " + in + " (missing, a folder or not readable)");
        // Fail's own exit code 2 is dropped; this frame reports failures as 1.
        return 1;
    }
    if (const std::string error = WriteFileAtomically(out, repair(*text)); !error.empty()) {
        Fail(command + ": " + error);
        return 1;
    }
    return 0;
}

}  // namespace vellumar::cli
