/*
 * Takes the style's standard folder and file icons once, for sharing across rows.
 */
#include "collections/CollectionIcons.h"

#include <QStyle>

namespace vellumar {

CollectionIcons CollectionIcons::Of(const QStyle& style) {
    return {style.standardIcon(QStyle::SP_DirIcon), style.standardIcon(QStyle::SP_FileIcon)};
}

}  // namespace vellumar
