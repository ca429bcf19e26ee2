#include "explorer/PathText.h"

#include <QFile>

namespace vellumar {

QString PathToText(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string TextToPath(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

}  // namespace vellumar
