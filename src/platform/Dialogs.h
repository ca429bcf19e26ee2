#pragma once

#include <optional>
#include <string>

namespace vellumar {

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

/// Every modal message box and small input box goes through here, so that tests can answer
/// them and no test ever waits on a window. Texts are UTF-8.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual MsgResult Message(const std::string& caption, const std::string& text, MsgIcon icon,
                              MsgButtons buttons) = 0;
    /// Asks for one line of text; nullopt when the user cancels. `secret` hides what is typed.
    virtual std::optional<std::string> AskText(const std::string& caption,
                                               const std::string& prompt,
                                               const std::string& initial, bool secret) = 0;
};

/// The dialogs in use. Until a window layer installs its own, every question is answered with
/// the dismissing choice (Cancel, No or Ok) and nothing is shown.
IDialogs& Dialogs();
/// Installs `dialogs` (not owned) as the dialogs in use; nullptr restores the silent default.
void SetDialogs(IDialogs* dialogs);

}  // namespace vellumar
