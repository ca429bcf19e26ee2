/*
 * Implements the reading window's dialogs with Qt's own widgets. The open and save choosers each
 * build a modal file dialog and return the first selected path as a UTF-8 string, or nullopt when
 * it was cancelled or accepted with nothing selected. The go-to-page and edit dialogs are only run
 * here, while their caller sets them up and reads them. ConfigureOpenDialog holds the open
 * dialog's setup on its own.
 */
#include "reading/BookDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

#include "reading/OpenFilter.h"
#include "reading/UnEditSel.h"
#include "reading/UnGoPage.h"

namespace vellumar {

void ConfigureOpenDialog(QFileDialog& dialog, const QStringList& filters,
                         const std::string& folder) {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QString::fromStdString(folder));
    // Extensions match whatever their letter case, as the explorer's list does.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    dialog.setNameFilters(filters);
}

std::optional<std::string> QtBookDialogs::ChooseOpenFile(QWidget* parent,
                                                         const QStringList& filters,
                                                         const std::string& folder) {
    QFileDialog dialog(parent);
    ConfigureOpenDialog(dialog, filters, folder);
    // ExistingFile mode allows just one file, so the first selected path is the choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> QtBookDialogs::ChooseSaveFile(QWidget* parent,
                                                         const std::string& proposed) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt adds "txt" only when the typed name has no suffix of its own.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.setNameFilter(SaveDialogFilter());
    dialog.selectFile(QString::fromStdString(proposed));
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst().toStdString();
}

bool QtBookDialogs::RunGoPage(TFmGoPage& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

bool QtBookDialogs::RunEditSel(TFmEditSel& dialog) {
    return dialog.exec() == QDialog::Accepted;
}

bool QtBookDialogs::OpenExternally(const std::string& path) {
    // The result of openUrl is passed on unchanged, so it is false when the desktop could not open
    // the file.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

}  // namespace vellumar
