#pragma once

#include <Qt>

namespace vellumar {

/// What a key pressed in the reading window does.
struct BookKey {
    enum class Kind {
        None,     ///< not the window's key: the control with the focus gets it
        Command,  ///< run command `tag`
        NextScreen,
        PreviousScreen,
        FirstScreen,
        LastScreen,
        Minimize,  ///< minimise the application
        FindNext,  ///< search again for the find dialog's text
    };
    Kind kind = Kind::None;
    int tag = 0;

    friend bool operator==(const BookKey&, const BookKey&) = default;
};

/// The reading window's key map. Nothing with Alt held; letters only with Ctrl (Shift may be
/// held too). The arrows up and down step through the files, not the pages; Home and End go to
/// the first and last screen, with or without Ctrl.
BookKey MapBookKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace vellumar
