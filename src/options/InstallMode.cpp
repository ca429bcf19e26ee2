/*
 * Sets up the "-install" mode. It finds the running program's layout and builds a shell
 * integration from the user's places, the executable's path, an icon name, a MIME lookup through
 * Qt's database and the desktop-database refresh. It then runs the installation dialog through a
 * replaceable runner. The icon helpers prefer the theme icon for an installed program and fall
 * back to the shipped image.
 */
#include "options/InstallMode.h"

#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QMimeDatabase>

#include "options/DesktopDatabase.h"
#include "options/FmInstall.h"

namespace vellumar {

void ExecDialog(QDialog& dialog) {
    dialog.exec();
}

std::string ShellIcon(const InstallLayout& layout) {
    if (!layout.IsInstalled()) {
        std::string image = layout.FindDataFile("icons/vellumar-256.png");
        // If the image is not found, the theme name is used even for a build tree.
        if (!image.empty()) {
            return image;
        }
    }
    return "vellumar";
}

QIcon ProgramIcon(const InstallLayout& layout) {
    const std::string image = layout.FindDataFile("icons/vellumar-256.png");
    // A missing image gives an empty icon, which fromTheme returns when the theme has no
    // "vellumar" either.
    QIcon shipped = image.empty() ? QIcon() : QIcon(QFile::decodeName(image.c_str()));
    return layout.IsInstalled() ? QIcon::fromTheme("vellumar", shipped) : shipped;
}

std::string SystemMimeTypeOf(std::string_view extension) {
    QMimeDatabase database;
    QMimeType type = database.mimeTypeForFile(
        "name." + QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size())),
        QMimeDatabase::MatchExtension);
    // Qt's default type, application/octet-stream, means no match and becomes an empty string.
    return type.isValid() && !type.isDefault() ? type.name().toStdString() : std::string();
}

ShellIntegration ShellIntegrationOfProcess() {
    InstallLayout layout = RunningInstallLayout();
    // The executable as it really is, so that the entries keep working whatever link or
    // working folder the program was started from.
    std::string executable =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    return ShellIntegration(ShellPlacesFor(ShellEnvironmentOfProcess()),
                            EntryTarget{executable, ShellIcon(layout)}, SystemMimeTypeOf,
                            RunUpdateDesktopDatabase);
}

int RunInstallMode(const DialogRunner& run) {
    TFmInstall dialog(ShellIntegrationOfProcess());
    dialog.setWindowIcon(ProgramIcon(RunningInstallLayout()));
    run(dialog);
    // The result is always 0: the dialog reports failures itself, and cancelling is not an error.
    return 0;
}

}  // namespace vellumar
