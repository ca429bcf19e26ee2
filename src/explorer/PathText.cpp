#include "explorer/PathText.h"

#include "platform/qt/PathText.h"

namespace vellumar {

// The file list's lossless form: names that are not UTF-8 keep their bytes.
QString PathToText(const std::string& path) {
    return PathText(path);
}

std::string TextToPath(const QString& text) {
    return PathBytes(text);
}

}  // namespace vellumar
