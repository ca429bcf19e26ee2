#pragma once

#include <string>

namespace vellumar {

/// Asks for the password of a compressed file; the typed text, or empty when cancelled.
std::string AskArchivePassword(const std::string& initial);

}  // namespace vellumar
