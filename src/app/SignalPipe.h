#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace vellumar {

/// Turns SIGINT, SIGTERM and SIGHUP into a call on the user-interface thread: the handler only
/// writes the signal's number into a pipe, and the event loop reads it. SIGINT and SIGHUP stay
/// ignored when they were ignored at its making ("nohup", a background job). Only one may exist
/// at a time; the signals' previous handling comes back when it is destroyed.
class SignalPipe final : public QObject {
    Q_OBJECT
public:
    explicit SignalPipe(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~SignalPipe() override;
    SignalPipe(const SignalPipe&) = delete;
    SignalPipe& operator=(const SignalPipe&) = delete;

    /// False when the pipe or the handlers could not be set up; the signals then end the
    /// process as before.
    bool Active() const { return notifier_ != nullptr; }

private:
    void Read();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace vellumar
