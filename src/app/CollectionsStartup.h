#pragma once

#include "app/ApplicationState.h"

namespace vellumar {

class Collections;
class TFmMain;

/// The fourth window of the run: the bookmark, favourite and card managers, owned by the
/// explorer window. Loading the favourites fills the "F&avorite" menus of both windows; the
/// explorer runs the collection commands of both (85 to 88, 801 to 803). Needs the reading
/// window in place. Returns the collections for the caller to look at.
Collections& StartCollections(TFmMain& explorer, ApplicationState& state);

/// The collections `StartCollections` gave the explorer window; nullptr before.
Collections* FindCollections(TFmMain& explorer);

}  // namespace vellumar
