/*
 * Writes timing lines to a trace file named by an environment variable. The constructor opens the
 * file and installs an application-wide event filter, Watch hooks the reading book's division
 * signal, and both paths append through Write. When no file could be opened, file_ stays null, the
 * filter is never installed and Watch returns at once.
 */
#include "app/StartupTrace.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "reader/VMBook.h"

namespace vellumar {
namespace {

QString Now() {
    return QString::number(QDateTime::currentMSecsSinceEpoch());
}

}  // namespace

StartupTrace::StartupTrace() {
    const QString path = qEnvironmentVariable("VELLUMAR_TRACE");
    if (path.isEmpty()) {
        return;
    }
    file_ = std::make_unique<QFile>(path);
    // Truncate starts each run with an empty trace; a failed open leaves the object inactive.
    if (!file_->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        file_.reset();
        return;
    }
    // Installed on qApp, the filter sees the events of every object, including book views created
    // after Watch.
    qApp->installEventFilter(this);
}

StartupTrace::~StartupTrace() {
    if (file_) {
        qApp->removeEventFilter(this);
    }
}

void StartupTrace::Watch(QWidget& mainWindow) {
    if (!file_) {
        return;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // Only the main window, windows inside it and parentless top-level windows are searched.
        if (top != &mainWindow && !mainWindow.isAncestorOf(top) && top->parent() != nullptr) {
            continue;
        }
        for (TVMBook* book : top->findChildren<TVMBook*>()) {
            if (book->objectName() != QLatin1String("VMBook2")) {
                continue;
            }
            connect(book, &TVMBook::divPages, this, [this, book] {
                // Divisions of the first chunks end too; the book's is the one after its last.
                if (!book->Book().Dividing() && !book->Loading()) {
                    Write(QStringLiteral("divided %1 %2").arg(Now()).arg(book->Book().PageCount()));
                }
            });
        }
    }
}

bool StartupTrace::eventFilter(QObject* watched, QEvent* event) {
    // painted_ limits each object to its first paint; returning false here and below lets the
    // paint go on as usual.
    if (event->type() != QEvent::Paint || painted_.contains(watched)) {
        return false;
    }
    auto* book = qobject_cast<TVMBook*>(watched);
    if (book == nullptr || book->objectName().isEmpty()) {
        return false;
    }
    painted_.insert(watched);
    // Written once this paint is done, so that the time includes drawing the screen.
    const QString name = book->objectName();
    QTimer::singleShot(0, this,
                       [this, name] { Write(QStringLiteral("paint %1 %2").arg(name, Now())); });
    return false;
}

void StartupTrace::Write(const QString& line) {
    file_->write((line + QLatin1Char('\n')).toUtf8());
    // Flushed line by line, so each line is in the file as soon as it is written.
    file_->flush();
}

}  // namespace vellumar
