#include "app/Instances.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "platform/Dialogs.h"

namespace vellumar {
namespace {

const char kCloseRequest[] = "close\n";
constexpr int kConnectWaitMs = 1000;

/// Only a socket of this user can be an instance: anything else in the folder (a file someone
/// put there) is neither connected to nor removed.
bool IsOwnSocket(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::getuid();
}

/// The first instance that still answers, or an empty name when none does. Sockets left
/// behind by an instance that crashed refuse the connection and are removed.
QString FindInstance() {
    QString folderPath = InstanceFolder();
    if (folderPath.isEmpty()) {
        return {};
    }
    QDir folder(folderPath);
    const QStringList names = folder.entryList(QDir::System | QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QString path = folder.filePath(name);
        if (!IsOwnSocket(path)) {
            continue;
        }
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(kConnectWaitMs)) {
            probe.disconnectFromServer();
            return path;
        }
        if (probe.error() == QLocalSocket::ConnectionRefusedError ||
            probe.error() == QLocalSocket::ServerNotFoundError) {
            QFile::remove(path);
        }
    }
    return {};
}

void SendCloseRequest(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectWaitMs)) {
        return;
    }
    socket.write(kCloseRequest);
    socket.waitForBytesWritten(kConnectWaitMs);
    socket.disconnectFromServer();
}

}  // namespace

QString InstanceFolder() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString folder = runtime.isEmpty()
                         ? QDir::tempPath() + "/vellumar-instances-" + QString::number(::getuid())
                         : runtime + "/vellumar-instances";
    QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // In a shared temporary folder someone else may have made the folder first; a folder that
    // is not this user's own real folder, closed to others, is not used.
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::getuid() || (info.st_mode & 0077) != 0) {
        return {};
    }
    return folder;
}

InstanceListener::InstanceListener(std::function<void()> onCloseRequest)
    : server_(new QLocalServer(this)), onCloseRequest_(std::move(onCloseRequest)) {
    QString folder = InstanceFolder();
    if (folder.isEmpty()) {
        return;
    }
    QString path = folder + "/" + QString::number(QCoreApplication::applicationPid());
    QLocalServer::removeServer(path);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->listen(path);
    connect(server_, &QLocalServer::newConnection, this, &InstanceListener::Accept);
}

InstanceListener::~InstanceListener() {
    server_->close();
}

bool InstanceListener::IsListening() const {
    return server_->isListening();
}

void InstanceListener::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                return;
            }
            if (socket->readLine() == kCloseRequest) {
                onCloseRequest_();
            }
        });
    }
}

void CloseRunningInstances(int pauseMs) {
    QString remembered;
    int sightings = 0;
    for (QString found = FindInstance(); !found.isEmpty(); found = FindInstance()) {
        if (found != remembered) {
            SendCloseRequest(found);
            remembered = found;
            sightings = 0;
        } else if (++sightings > 3) {
            Dialogs().Message(
                "Information",
                "Vellumar is running now. Please close it then continue the uninstallation.",
                MsgIcon::Warning, MsgButtons::Ok);
            sightings = 0;
        }
        QThread::msleep(static_cast<unsigned long>(pauseMs));
    }
}

}  // namespace vellumar
