#pragma once
// Runs a verified package with the rights it needs to install.

#include <memory>
#include <string>

namespace patchpull {

class PackageLauncher {
  public:
    virtual ~PackageLauncher() = default;
    // Starts the package at `package_path` (the sealed copy the check ran
    // over) and returns without waiting for it; false (with the reason) when
    // it could not be started.
    virtual bool Run(const std::string& package_path, std::string* error) = 0;
};

// `launcher` empty: the package runs through "pkexec" (the system asks for
// elevation) for a normal user, and directly as root. Otherwise `launcher`
// is started with the package's path as its one argument.
std::unique_ptr<PackageLauncher> MakeSystemLauncher(const std::string& launcher);

}  // namespace patchpull
