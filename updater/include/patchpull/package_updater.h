#pragma once
// What the agent does on PS_BeginUpload: fetch the named package with its
// signature, check the signature, run the package, and let the caller watch
// for the new version; or report the failure. Runs on the receive thread.

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "patchpull/package_fetcher.h"
#include "patchpull/sealed_package.h"

namespace patchpull {

class PackageLauncher;
class UpgradeWaitingBox;

struct UpdaterParts {
    std::string tmp_folder;     // where packages go: made owner-only when missing, else must be so
    std::string publisher_key;  // PEM of the Ed25519 public key
    int attempts = 11;
    std::chrono::milliseconds retry_pause{10000};
    FetchSettings fetch;
    std::function<void(const std::string&)> log;
    std::function<bool(const std::string&)> send;  // a text to the server
    std::function<void()> start_version_watch;     // timer 1001 on the main window
    // Waits between attempts; false when the agent is stopping.
    std::function<bool(std::chrono::milliseconds)> pause;
    UpgradeWaitingBox* waiting_box = nullptr;
    PackageLauncher* launcher = nullptr;
};

enum class UpdateOutcome {
    kRun,      // the package was started (or its start was refused by the user)
    kRefused,  // unsigned, wrongly signed or a bad name: not run, failure reported
    kFailed,   // every attempt failed: failure reported
    kStopped,  // the agent stopped while waiting
};

class PackageUpdater {
  public:
    explicit PackageUpdater(UpdaterParts parts);

    // The whole sequence for one order; closes the waiting box on every path.
    UpdateOutcome DownloadAndRunPackage(const FtpCredentials& account,
                                        const std::string& file_name);

  private:
    bool PrepareFolder(std::string* error);
    UpdateOutcome Refuse(const std::string& why);
    void CloseBox();

    UpdaterParts parts_;
    PackageFetcher fetcher_;
    std::optional<SealedPackage> running_package_;  // the copy the last run started from
};

}  // namespace patchpull
