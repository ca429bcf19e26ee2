/*
 * Stands in for the dialog service in tests. Construction installs the object through SetDialogs
 * and destruction installs null. Each call is recorded, then answered from the front of its queue.
 */
#include "ScriptedDialogs.h"

namespace vellumar::testing {

ScriptedDialogs::ScriptedDialogs() {
    SetDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    SetDialogs(nullptr);
}

MsgResult ScriptedDialogs::Message(const std::string& caption, const std::string& text,
                                   MsgIcon icon, MsgButtons buttons) {
    messages.push_back({caption, text, icon});
    if (!messageAnswers.empty()) {
        MsgResult answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // Once messageAnswers runs out, Ok buttons give Ok, YesNo gives No, and any other button set
    // gives Cancel.
    switch (buttons) {
        case MsgButtons::Ok:
            return MsgResult::Ok;
        case MsgButtons::YesNo:
            return MsgResult::No;
        default:
            return MsgResult::Cancel;
    }
}

std::optional<std::string> ScriptedDialogs::AskText(const std::string&, const std::string& prompt,
                                                    const std::string&, bool) {
    prompts.push_back(prompt);
    // An empty textAnswers reads as a cancelled input box.
    if (textAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = textAnswers.front();
    textAnswers.pop_front();
    return answer;
}

}  // namespace vellumar::testing
