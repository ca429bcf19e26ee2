#pragma once

#include <functional>
#include <string>

namespace vellumar::cli {

/// The frame of the text repair commands: reads `in` whole, writes `repair` of its text to `out`
/// through a temporary file, and reports a failure as "<command>: ..." on standard error.
/// Returns the exit code: 0, or 1 when `in` cannot be read or `out` cannot be written (an
/// existing `out` is then left as it was).
int RepairTextFile(const std::string& command, const std::string& in, const std::string& out,
                   const std::function<std::string(const std::string&)>& repair);

}  // namespace vellumar::cli
