#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace vellumar {

/// The per-user folder where every running instance keeps its local socket:
/// `$XDG_RUNTIME_DIR/vellumar-instances`, else a private folder in the temporary folder.
/// Created (owner only) when missing; empty when it is not this user's private folder, and
/// then no instance listens or is looked for.
QString InstanceFolder();

/// Lets other processes of this user ask this instance to close. Listens from construction to
/// destruction; the request arrives on the user-interface thread. Every request is answered at
/// once, also while the close it started is still asking the reader, so that whoever asked
/// can tell an instance that is closing from one that hangs.
class InstanceListener final : public QObject {
    Q_OBJECT
public:
    explicit InstanceListener(std::function<void()> onCloseRequest);
    ~InstanceListener() override;

    bool IsListening() const;

private:
    void Accept();
    void Answer(QLocalSocket& socket);

    QLocalServer* server_;
    std::function<void()> onCloseRequest_;
};

/// How long "/x" waits between two looks at the running instances, and how long an instance
/// may leave a question unanswered before "/x" gives up on it.
struct CloseTimings {
    std::chrono::milliseconds pause{100};
    std::chrono::milliseconds giveUp{30000};
};

enum class CloseOutcome {
    /// No instance is left.
    AllClosed,
    /// An instance answered nothing for the whole give-up time; the user has been told.
    NoAnswer,
};

/// Asks every listening instance to close and returns once none is left. An instance still
/// found four times after its request brings up a notice, and again after every further four;
/// while it answers (it may be asking its reader about an unsaved edit) it is waited for.
CloseOutcome CloseRunningInstances(const CloseTimings& timings = {});

}  // namespace vellumar
