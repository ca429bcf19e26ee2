#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vellumar {

/// Asks for the folder to send to, starting from `initial`; empty text when cancelled.
using SendToPathRunner = std::function<QString(const QString& initial)>;

/// The modal "Send to other folder" dialog. OK (also Esc, as the first button with the cancel
/// role) gives the typed path; Cancel or closing gives empty text; Browse opens the folder
/// chooser and, when a folder is chosen, asks again starting from it.
QString RunSendToPathDialog(QWidget* parent, const QString& initial);

}  // namespace vellumar
