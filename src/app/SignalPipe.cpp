#include "app/SignalPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace vellumar {
namespace {

// Ctrl+C in a terminal (SIGINT) ends a run as gracefully as a shutdown (SIGTERM) or a closed
// terminal (SIGHUP): the settings and reading positions are saved.
constexpr std::array kSignals = {SIGINT, SIGTERM, SIGHUP};

// The handler may only touch what is async-signal-safe: an atomic descriptor and write().
std::atomic<int> g_writeEnd{-1};
std::array<struct sigaction, kSignals.size()> g_previous{};

void OnSignal(int signal) {
    const int saved = errno;
    const int fd = g_writeEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

std::array<int, 2> g_pipe{-1, -1};

}  // namespace

SignalPipe::SignalPipe(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (g_writeEnd.load() >= 0 || ::pipe2(g_pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    g_writeEnd.store(g_pipe[1]);
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalPipe::Read);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A run started with "nohup", or in the background by a shell without job control,
        // was told to ignore the terminal's hang-up and Ctrl+C; it goes on ignoring them.
        if (kSignals[i] != SIGTERM && g_previous[i].sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(kSignals[i], &action, nullptr);
    }
}

SignalPipe::~SignalPipe() {
    if (notifier_ == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    }
    g_writeEnd.store(-1);
    delete notifier_;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe = {-1, -1};
}

void SignalPipe::Read() {
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
        onSignal_(byte);
    }
}

}  // namespace vellumar
