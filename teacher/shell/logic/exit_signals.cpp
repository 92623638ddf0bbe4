#include "shell/exit_signals.h"

#include <fcntl.h>
#include <glog/logging.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace lectern {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The pipe's write end, for the handler: the one thing a handler may do
// safely here is write the signal's number to it.
volatile sig_atomic_t g_write_fd = -1;

void OnSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    if (g_write_fd >= 0) (void)!::write(g_write_fd, &byte, 1);
    errno = saved;
}

}  // namespace

ExitSignals::ExitSignals(std::function<void(int signal)> on_signal)
    : on_signal_(std::move(on_signal)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        LOG(ERROR) << "SIGTERM and SIGINT keep their default actions: no pipe ("
                   << std::strerror(errno) << ")";
        return;
    }
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    g_write_fd = write_fd_;
    notifier_ = std::make_unique<QSocketNotifier>(read_fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Deliver(); });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Once caught, the next one of the signal has its default action.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

ExitSignals::~ExitSignals() {
    if (!notifier_) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
    g_write_fd = -1;
    notifier_.reset();
    ::close(read_fd_);
    ::close(write_fd_);
}

void ExitSignals::Deliver() {
    unsigned char numbers[16];
    const ssize_t n = ::read(read_fd_, numbers, sizeof numbers);
    for (ssize_t i = 0; i < n; ++i) {
        if (on_signal_) on_signal_(numbers[i]);
    }
}

}  // namespace lectern
