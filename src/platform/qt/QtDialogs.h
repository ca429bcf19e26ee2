#pragma once

#include "platform/Dialogs.h"

class QWidget;

namespace vellumar {

/// Real modal message and input boxes, parented to the active window.
class QtDialogs final : public IDialogs {
public:
    MsgResult Message(const std::string& caption, const std::string& text, MsgIcon icon,
                      MsgButtons buttons) override;
    std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                       const std::string& initial, bool secret) override;
};

}  // namespace vellumar
