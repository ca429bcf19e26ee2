#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/Dialogs.h"

namespace vellumar::testing {

/// Answers dialogs from queues a test fills, and records every question asked.
/// Installs itself on construction and restores the silent default on destruction.
class ScriptedDialogs final : public IDialogs {
public:
    struct Shown {
        std::string caption;
        std::string text;
        MsgIcon icon;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    MsgResult Message(const std::string& caption, const std::string& text, MsgIcon icon,
                      MsgButtons buttons) override;
    std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial, bool secret) override;

    /// Answers for the next message boxes; when empty, Ok/Cancel/No as the silent default.
    std::deque<MsgResult> messageAnswers;
    /// Answers for the next input boxes; when empty, cancelled.
    std::deque<std::optional<std::string>> textAnswers;
    std::vector<Shown> messages;
    std::vector<std::string> prompts;
};

}  // namespace vellumar::testing
