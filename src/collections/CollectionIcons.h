#pragma once

#include <QIcon>

class QStyle;

namespace vellumar {

/// The two icons of the collection trees and the favourites menus. Each is loaded once and shared
/// by every row: a style's standard icon read afresh for each of 20,000 favourites decodes its
/// image 20,000 times and blocks the program for seconds.
struct CollectionIcons {
    QIcon folder;
    QIcon entry;

    static CollectionIcons Of(const QStyle& style);
};

}  // namespace vellumar
