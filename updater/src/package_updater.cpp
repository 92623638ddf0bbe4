/*
 * Takes one package from the server to a running program: it downloads the file and its signature,
 * seals a copy in memory, verifies that copy and starts it. A refusal ends the order at once,
 * while a failed download is tried again after a pause, up to the configured number of attempts.
 * The waiting box is closed whatever the outcome, and the server is told of a refusal or a final
 * failure.
 */
#include "patchpull/package_updater.h"

#include <filesystem>
#include <optional>

#include "platform/proc/private_files.h"

#include "patchpull/order_text.h"
#include "patchpull/package_launcher.h"
#include "patchpull/package_name.h"
#include "patchpull/package_signature.h"
#include "patchpull/sealed_package.h"
#include "patchpull/waiting_box.h"

namespace patchpull {
namespace fs = std::filesystem;

// The fetcher is built from parts_, not from the moved argument, so parts_ must be declared before
// fetcher_ in the class.
PackageUpdater::PackageUpdater(UpdaterParts parts)
    : parts_(std::move(parts)), fetcher_(parts_.fetch, parts_.log) {}

bool PackageUpdater::PrepareFolder(std::string* error) {
    // Another user who can enter the folder could swap or plant a package:
    // an existing folder that is not ours alone is refused, never re-moded.
    return crest::proc::EnsurePrivateFolder(parts_.tmp_folder, crest::proc::kOthersMayAccess,
                                            error);
}

void PackageUpdater::CloseBox() {
    if (parts_.waiting_box == nullptr || !parts_.waiting_box->Close()) parts_.log("关闭窗口失败");
}

UpdateOutcome PackageUpdater::Refuse(const std::string& why) {
    parts_.log("升级文件未通过校验，不运行：" + why);
    CloseBox();
    parts_.send(std::string(kUpdateFailedText));
    return UpdateOutcome::kRefused;
}

UpdateOutcome PackageUpdater::DownloadAndRunPackage(const FtpCredentials& account,
                                                    const std::string& file_name) {
    const auto local_name = LocalPackageName(file_name);
    if (!local_name) return Refuse("the file name is not allowed: " + file_name);
    if (std::string why; !PrepareFolder(&why))
        return Refuse("the package folder is refused: " + why);
    const std::string local_path = (fs::path(parts_.tmp_folder) / *local_name).string();
    // The remote address keeps the full name while the local path uses its last piece: sub/a.run
    // is fetched from sub and stored as a.run.
    const std::string remote_url = account.url_prefix + file_name;

    for (int attempt = 1; attempt <= parts_.attempts; ++attempt) {
        // On a later round this keeps a local file whose size matches the server's, so a failed
        // signature fetch need not cost the whole download again.
        FetchStatus status = fetcher_.FetchFile(remote_url, account, local_path);
        std::string signature;
        if (status == FetchStatus::kOk) {
            status =
                fetcher_.FetchSmall(remote_url + ".sig", account, local_path + ".sig", &signature);
            // Trying again is for failed transfers; a signature the server does not have ends the
            // order. A missing package file, by contrast, goes through the retries.
            if (status == FetchStatus::kNotFound) return Refuse("no signature on the server");
        }
        if (status == FetchStatus::kOk) {
            // Checked and run from one sealed copy, so nothing can change in between.
            std::string error;
            std::optional<SealedPackage> package =
                SealedPackage::Seal(local_path, *local_name, &error);
            if (!package) return Refuse(error);
            const SignatureCheck check = VerifyPackageSignature(package->fd(), package->size(),
                                                                signature, parts_.publisher_key);
            if (!check.ok) return Refuse(check.reason + ": " + *local_name);
            // The started program may open the copy only later (after a
            // password, say): it stays open until the next package.
            running_package_ = std::move(package);
            if (parts_.launcher == nullptr ||
                !parts_.launcher->Run(running_package_->RunPath(), &error)) {
                parts_.log("升级文件启动失败：" + error);
            } else {
                parts_.log("升级文件已启动：" + *local_name);
            }
            CloseBox();
            // In the agent this posts to the window thread, which then polls the installed version
            // until it changes.
            parts_.start_version_watch();
            return UpdateOutcome::kRun;
        }
        parts_.log("升级文件下载失败,10S 后重试!!!");
        // False means the agent is stopping: the order ends here and no failure text is sent.
        if (!parts_.pause(parts_.retry_pause)) {
            CloseBox();
            return UpdateOutcome::kStopped;
        }
    }
    parts_.log("已经重新下载10次，依然失败，升级失败!!!");
    CloseBox();
    parts_.send(std::string(kUpdateFailedText));
    return UpdateOutcome::kFailed;
}

}  // namespace patchpull
