// iisadmin: applies one administration command of the set-up tools to the
// stand-in's store (see platform/iis/admin.h), or, for the person setting up
// the server, stores one of the set-up tools' passwords:
//   iisadmin --set-secret NAME     reads the value from standard input
// NAME must end in "Password"; the value never appears on a command line.
// "iisadmin --install-iis" prepares the stand-in as installing IIS would.

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/iis/admin.h"
#include "platform/iis/settings.h"
#include "platform/proc/signals.h"
#include "platform/registry/registry.h"
#include "platform/registry/store.h"

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string ReadSecretLine() {
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) != 0 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        std::fprintf(stderr, "value: ");
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

int SetSecret(const std::string& name) {
    namespace reg = crest::registry;
    if (name.size() <= 8 || !EndsWith(name, "Password")) {
        std::fprintf(stderr, "iisadmin: %s is not a password setting\n", name.c_str());
        return 1;
    }
    const std::string value = ReadSecretLine();
    reg::Key key;
    reg::Status status =
        reg::CreateKey(reg::Root::kLocalMachine, crest::iis::kSetupKey, reg::Access::kWrite, &key);
    if (reg::Ok(status)) status = key.SetString(name, value);
    if (!reg::Ok(status)) {
        std::fprintf(stderr, "iisadmin: cannot store %s: %s\n", name.c_str(),
                     reg::StatusText(status));
        return 2;
    }
    std::printf("%s stored\n", name.c_str());
    return 0;
}

// The tools' commands are started without waiting, several at a time, and
// most read a value, change it and write it back: one command at a time
// applies, so none loses another's change.
class CommandLock {
  public:
    CommandLock() {
        const std::string store = crest::registry::StorePath();
        if (store.empty()) return;
        const std::string path = store + ".admin-lock";
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) ::flock(fd_, LOCK_EX);
    }
    ~CommandLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    CommandLock(const CommandLock&) = delete;
    CommandLock& operator=(const CommandLock&) = delete;

  private:
    int fd_ = -1;
};

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--set-secret") return SetSecret(args[1]);
    CommandLock lock;
    const crest::iis::AdminOutcome outcome = args.size() == 1 && args[0] == "--install-iis"
                                                 ? crest::iis::InstallIisStandin()
                                                 : crest::iis::ApplyAdminCommand(args);
    std::fprintf(outcome.exit_code == 0 ? stdout : stderr, "%s\n", outcome.message.c_str());
    return outcome.exit_code;
}
