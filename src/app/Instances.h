#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace vellumar {

/// The per-user folder where every running instance keeps its local socket:
/// `$XDG_RUNTIME_DIR/vellumar-instances`, else a private folder in the temporary folder.
/// Created (owner only) when missing; empty when it is not this user's private folder, and
/// then no instance listens or is looked for.
QString InstanceFolder();

/// Lets other processes of this user ask this instance to close. Listens from construction to
/// destruction; the request arrives on the user-interface thread.
class InstanceListener final : public QObject {
    Q_OBJECT
public:
    explicit InstanceListener(std::function<void()> onCloseRequest);
    ~InstanceListener() override;

    bool IsListening() const;

private:
    void Accept();

    QLocalServer* server_;
    std::function<void()> onCloseRequest_;
};

/// Asks every listening instance to close and returns once none is left. An instance still
/// found four times after its request brings up a notice, and again after every further four.
/// `pauseMs` is the wait between two looks.
void CloseRunningInstances(int pauseMs = 100);

}  // namespace vellumar
