#pragma once

#include <optional>
#include <vector>

namespace vellumar {

struct FileEntry;

/// The row the previous-file (`step` -1) or next-file (+1) command moves to from row `from` of
/// the explorer's list: archives are skipped; a folder, a drive or either end of the list stops
/// the walk, giving nothing.
std::optional<int> StepToFile(const std::vector<FileEntry>& entries, int from, int step);

}  // namespace vellumar
