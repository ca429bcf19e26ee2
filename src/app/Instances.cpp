#include "app/Instances.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/Dialogs.h"

namespace vellumar {
namespace {

// A request or a question and its answer are a line each. Instances of older builds know only
// the close request and answer nothing.
const char kCloseRequest[] = "close\n";
const char kAliveQuestion[] = "alive?\n";
const char kClosingAnswer[] = "closing\n";
const char kAliveAnswer[] = "alive\n";
/// More than this without a line end is no request of ours.
constexpr qint64 kLongestLine = 64;

/// The notice comes up when an instance is still found this many looks after its request.
constexpr int kLooksBeforeNotice = 3;

using Clock = std::chrono::steady_clock;

/// Only a socket of this user can be an instance: anything else in the folder (a file someone
/// put there) is neither connected to nor removed.
bool IsOwnSocket(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode) &&
           info.st_uid == ::getuid();
}

QStringList OwnSockets(const QString& folderPath) {
    const QDir folder(folderPath);
    QStringList sockets;
    for (const QString& name : folder.entryList(QDir::System | QDir::Files, QDir::Name)) {
        const QString path = folder.filePath(name);
        if (IsOwnSocket(path)) {
            sockets.push_back(path);
        }
    }
    return sockets;
}

/// Asks the instances to close and follows each over one connection of its own, which it
/// keeps answering while it closes. An instance has ended once its socket is gone; one that
/// leaves a question unanswered for the give-up time is taken to hang.
class InstanceCloser final : public QObject {
public:
    InstanceCloser(QString folder, const CloseTimings& timings)
        : folder_(std::move(folder)), timings_(timings) {}

    CloseOutcome Run();

private:
    struct Peer {
        std::unique_ptr<QLocalSocket> socket;
        /// A request or question of ours is waiting for its answer since `askedAt`.
        bool asking = false;
        Clock::time_point askedAt;
    };
    enum class PeerState { Gone, Present };

    void Look();
    PeerState Update(const QString& path, Peer& peer, Clock::time_point now);
    void Connect(const QString& path, Peer& peer, Clock::time_point now);
    const QString* Silent(Clock::time_point now) const;
    void Finish(CloseOutcome outcome);

    QString folder_;
    CloseTimings timings_;
    std::map<QString, Peer> peers_;
    int looks_ = 0;
    QEventLoop loop_;
    std::optional<CloseOutcome> outcome_;
};

CloseOutcome InstanceCloser::Run() {
    Look();
    if (!outcome_) {
        loop_.exec();
    }
    peers_.clear();
    return *outcome_;
}

void InstanceCloser::Look() {
    const Clock::time_point now = Clock::now();
    const QStringList paths = OwnSockets(folder_);
    // An instance removes its socket once it has saved and stops listening.
    std::erase_if(peers_, [&paths](const auto& peer) { return !paths.contains(peer.first); });
    bool newcomer = false;
    for (const QString& path : paths) {
        auto [entry, inserted] = peers_.try_emplace(path);
        if (Update(path, entry->second, now) == PeerState::Gone) {
            peers_.erase(entry);
        } else {
            newcomer = newcomer || inserted;
        }
    }
    if (peers_.empty()) {
        Finish(CloseOutcome::AllClosed);
        return;
    }
    if (const QString* silent = Silent(now)) {
        const std::string text = "Vellumar (process " +
                                 QFileInfo(*silent).fileName().toStdString() +
                                 ") does not answer. Please end it then continue the "
                                 "uninstallation.";
        std::fprintf(stderr, "vellumar: %s\n", text.c_str());
        Dialogs().Message("Information", text, MsgIcon::Warning, MsgButtons::Ok);
        Finish(CloseOutcome::NoAnswer);
        return;
    }
    if (newcomer) {
        looks_ = 0;
    } else if (++looks_ > kLooksBeforeNotice) {
        Dialogs().Message(
            "Information",
            "Vellumar is running now. Please close it then continue the uninstallation.",
            MsgIcon::Warning, MsgButtons::Ok);
        looks_ = 0;
    }
    // Armed only now, so that no look starts while the notice is open.
    QTimer::singleShot(timings_.pause, this, &InstanceCloser::Look);
}

InstanceCloser::PeerState InstanceCloser::Update(const QString& path, Peer& peer,
                                                 Clock::time_point now) {
    if (!peer.socket) {
        Connect(path, peer, now);
    }
    QLocalSocket& socket = *peer.socket;
    switch (socket.state()) {
        case QLocalSocket::ConnectedState:
            if (!peer.asking) {
                socket.write(kAliveQuestion);
                socket.flush();
                peer.asking = true;
                peer.askedAt = now;
            }
            return PeerState::Present;
        case QLocalSocket::ConnectingState:
        case QLocalSocket::ClosingState:
            return PeerState::Present;
        case QLocalSocket::UnconnectedState:
            break;
    }
    if (socket.error() == QLocalSocket::ConnectionRefusedError ||
        socket.error() == QLocalSocket::ServerNotFoundError) {
        // Left behind by an instance that crashed.
        QFile::remove(path);
        return PeerState::Gone;
    }
    // Closed by an instance on its way out, or not taken (a queue full of connections): the
    // next look tells which, and a question still open keeps its time.
    peer.socket.reset();
    return PeerState::Present;
}

void InstanceCloser::Connect(const QString& path, Peer& peer, Clock::time_point now) {
    peer.socket = std::make_unique<QLocalSocket>();
    QLocalSocket* socket = peer.socket.get();
    if (!peer.asking) {
        peer.asking = true;
        peer.askedAt = now;
    }
    // Every new connection starts with the request; the instance answers it at once.
    connect(socket, &QLocalSocket::connected, socket, [socket] {
        socket->write(kCloseRequest);
        socket->flush();
    });
    connect(socket, &QLocalSocket::readyRead, socket, [socket, &peer] {
        while (socket->canReadLine()) {
            const QByteArray line = socket->readLine();
            if (line == kClosingAnswer || line == kAliveAnswer) {
                peer.asking = false;
            }
        }
    });
    socket->connectToServer(path);
}

const QString* InstanceCloser::Silent(Clock::time_point now) const {
    for (const auto& [path, peer] : peers_) {
        if (peer.asking && now - peer.askedAt >= timings_.giveUp) {
            return &path;
        }
    }
    return nullptr;
}

void InstanceCloser::Finish(CloseOutcome outcome) {
    outcome_ = outcome;
    loop_.quit();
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
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Answer(*socket); });
    }
}

void InstanceListener::Answer(QLocalSocket& socket) {
    while (socket.canReadLine()) {
        const QByteArray line = socket.readLine();
        if (line == kCloseRequest) {
            socket.write(kClosingAnswer);
            // Started from the event loop rather than from here: the close may ask the reader
            // and wait, and this connection goes on answering meanwhile.
            QTimer::singleShot(0, this, [this] { onCloseRequest_(); });
        } else if (line == kAliveQuestion) {
            socket.write(kAliveAnswer);
        }
    }
    if (socket.bytesAvailable() > kLongestLine) {
        socket.abort();
        return;
    }
    socket.flush();
}

CloseOutcome CloseRunningInstances(const CloseTimings& timings) {
    QString folder = InstanceFolder();
    if (folder.isEmpty()) {
        return CloseOutcome::AllClosed;
    }
    return InstanceCloser(std::move(folder), timings).Run();
}

}  // namespace vellumar
