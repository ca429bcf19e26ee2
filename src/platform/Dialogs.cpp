/*
 * Keeps the process-wide dialogs behind an atomic pointer that starts at a silent implementation,
 * so every caller gets an answer even before any window layer installs one.
 */
#include "platform/Dialogs.h"

#include <atomic>

namespace vellumar {
namespace {

class SilentDialogs final : public IDialogs {
public:
    // Gives each button set's dismissing answer without showing anything.
    MsgResult Message(const std::string&, const std::string&, MsgIcon,
                      MsgButtons buttons) override {
        switch (buttons) {
            case MsgButtons::Ok:
                return MsgResult::Ok;
            case MsgButtons::OkCancel:
            case MsgButtons::YesNoCancel:
                return MsgResult::Cancel;
            case MsgButtons::YesNo:
                return MsgResult::No;
        }
        return MsgResult::Cancel;
    }
    std::optional<std::string> AskText(const std::string&, const std::string&, const std::string&,
                                       bool) override {
        return std::nullopt;
    }
};

SilentDialogs silent;
std::atomic<IDialogs*> current{&silent};

}  // namespace

IDialogs& Dialogs() {
    return *current.load();
}

void SetDialogs(IDialogs* dialogs) {
    // Null falls back to the silent instance, so Dialogs never dereferences null.
    current.store(dialogs != nullptr ? dialogs : &silent);
}

}  // namespace vellumar
