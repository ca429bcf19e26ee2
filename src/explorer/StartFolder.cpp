#include "explorer/StartFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "explorer/PathText.h"

namespace vellumar {

std::string DefaultStartFolder() {
    // The documents folder as the desktop names it (user-dirs.dirs), where readers keep books;
    // a desktop without one leaves the home folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::homePath();
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return TextToPath(folder);
}

}  // namespace vellumar
