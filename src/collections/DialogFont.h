#pragma once

#include <QFont>

namespace vellumar {

/// The font of the collection dialogs: Tahoma at 11 pixels.
QFont DialogFont();

}  // namespace vellumar
