#pragma once

#include <QCursor>

namespace vellumar {

/// The pointing hand shown over the page-turn zones.
const QCursor& HandCursor();
/// The same hand pressed down, shown while a button is held in a turn zone.
const QCursor& HandDownCursor();

}  // namespace vellumar
