#pragma once
// Restarts the computer on the server's order: an ordinary restart that lets
// running programs close (never a forced one).

#include <memory>
#include <string>

namespace patchpull {

class SystemRestarter {
  public:
    virtual ~SystemRestarter() = default;
    // Asks the system to restart; false (with the reason) when the request
    // could not be made.
    virtual bool Restart(std::string* error) = 0;
};

// Runs `command` split at blanks ("systemctl reboot"), never through a shell,
// and waits for it to answer.
std::unique_ptr<SystemRestarter> MakeSystemRestarter(const std::string& command);

}  // namespace patchpull
