/*
 * Asks for an archive password through the platform's text dialog; a cancel gives an empty string.
 */
#include "browser/PasswordPrompt.h"

#include "platform/Dialogs.h"

namespace vellumar {

std::string AskArchivePassword(const std::string& initial) {
    std::optional<std::string> answer =
        Dialogs().AskText("Vellumar", "Please input compressed file password", initial, true);
    return answer.value_or(std::string());
}

}  // namespace vellumar
