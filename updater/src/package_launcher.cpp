/*
 * Starts a package as a detached program with its output discarded. A configured launcher receives
 * the package path as its argument; without one, root runs the package directly and other users go
 * through pkexec.
 */
#include "patchpull/package_launcher.h"

#include <unistd.h>

#include "platform/proc/process.h"

namespace patchpull {
namespace {

class SystemLauncher final : public PackageLauncher {
  public:
    explicit SystemLauncher(std::string launcher) : launcher_(std::move(launcher)) {}

    bool Run(const std::string& package_path, std::string* error) override {
        crest::proc::StartOptions options;
        options.discard_output = true;
        if (!launcher_.empty())
            return crest::proc::StartDetached(launcher_, {package_path}, options, error);
        // The effective user id decides, so a process that already has root rights needs no
        // pkexec.
        if (::geteuid() == 0) return crest::proc::StartDetached(package_path, {}, options, error);
        return crest::proc::StartDetached("pkexec", {package_path}, options, error);
    }

  private:
    std::string launcher_;
};

}  // namespace

std::unique_ptr<PackageLauncher> MakeSystemLauncher(const std::string& launcher) {
    return std::make_unique<SystemLauncher>(launcher);
}

}  // namespace patchpull
