#pragma once

#include <QString>
#include <string>

namespace vellumar {

// The file list hands out paths as text; the engine works on the bytes the file system holds.
// Every conversion between the two goes through here, so a lossless byte form can replace it
// in one place.

inline std::string PathBytes(const QString& path) {
    return path.toStdString();
}

inline QString PathText(const std::string& path) {
    return QString::fromStdString(path);
}

}  // namespace vellumar
