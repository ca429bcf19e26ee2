#pragma once

#include <QString>

class QFont;
class QWidget;

namespace vellumar {

// Window managers cut a title that does not fit beside the title bar's icon and buttons
// ("Info...ion"), and a dialog that sizes itself to a short text is often that narrow.

/// The width a title bar needs to show `title` whole: the caption in bold, as window managers
/// draw it (a little larger, to be safe), and the room their icon and buttons take.
int TitleBarWidth(const QString& title, const QFont& font);

/// Makes `window` at least as wide as its title needs. A message box sizes itself from its
/// layout, so it gets the width through a spacer there; other windows through their minimum
/// width.
void KeepTitleWhole(QWidget& window);

}  // namespace vellumar
