#pragma once
// SIGTERM and SIGINT (a session's logout, a service stop, Ctrl-C) turned
// into a call on the GUI thread, so that the program ends through its own
// exit sequence and saves what that saves. A second one of a signal ends
// the process at once, as the signal alone would.

#include <functional>
#include <memory>

class QSocketNotifier;

namespace lectern {

class ExitSignals {
  public:
    // Installs the handlers. `on_signal` runs on the GUI thread, in whatever
    // event loop runs then, with the signal's number. Needs the application.
    explicit ExitSignals(std::function<void(int signal)> on_signal);
    // The signals' default actions again.
    ~ExitSignals();
    ExitSignals(const ExitSignals&) = delete;
    ExitSignals& operator=(const ExitSignals&) = delete;

    bool installed() const { return notifier_ != nullptr; }

  private:
    void Deliver();

    std::function<void(int)> on_signal_;
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace lectern
