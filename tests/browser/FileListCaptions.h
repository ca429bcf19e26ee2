#pragma once

// The captions of a file list's entries in list order, for comparing whole lists in one check.

#include <QStringList>

#include "browser/FileListState.h"

namespace vellumar::testing {

inline QStringList Captions(const FileListState& list) {
    QStringList captions;
    for (const auto& entry : list.Entries()) {
        captions << entry.caption;
    }
    return captions;
}

}  // namespace vellumar::testing
