#include "patchpull/package_updater.h"

#include <filesystem>
#include <system_error>

#include "patchpull/order_text.h"
#include "patchpull/package_launcher.h"
#include "patchpull/package_name.h"
#include "patchpull/package_signature.h"
#include "patchpull/waiting_box.h"

namespace patchpull {
namespace fs = std::filesystem;

PackageUpdater::PackageUpdater(UpdaterParts parts)
    : parts_(std::move(parts)), fetcher_(parts_.fetch, parts_.log) {}

bool PackageUpdater::PrepareFolder() {
    std::error_code ec;
    if (!fs::is_directory(parts_.tmp_folder, ec)) {
        fs::create_directories(parts_.tmp_folder, ec);
        if (ec) return false;
        fs::permissions(parts_.tmp_folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    return fs::is_directory(parts_.tmp_folder, ec);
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

UpdateOutcome PackageUpdater::DownloadAndRun(const FtpCredentials& account,
                                             const std::string& file_name) {
    const auto local_name = LocalPackageName(file_name);
    if (!local_name) return Refuse("the file name is not allowed: " + file_name);
    if (!PrepareFolder()) return Refuse("the folder cannot be made: " + parts_.tmp_folder);
    const std::string local_path = (fs::path(parts_.tmp_folder) / *local_name).string();
    const std::string remote_url = account.url_prefix + file_name;

    for (int attempt = 1; attempt <= parts_.attempts; ++attempt) {
        FetchStatus status = fetcher_.FetchFile(remote_url, account, local_path);
        std::string signature;
        if (status == FetchStatus::kOk) {
            status =
                fetcher_.FetchSmall(remote_url + ".sig", account, local_path + ".sig", &signature);
            if (status == FetchStatus::kNotFound) return Refuse("no signature on the server");
        }
        if (status == FetchStatus::kOk) {
            const SignatureCheck check =
                VerifyPackageSignature(local_path, signature, parts_.publisher_key);
            if (!check.ok) return Refuse(check.reason + ": " + *local_name);
            // Only the owner may run or change the verified file.
            std::error_code ec;
            fs::permissions(local_path,
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::owner_exec,
                            fs::perm_options::replace, ec);
            std::string error;
            if (parts_.launcher == nullptr || !parts_.launcher->Run(local_path, &error)) {
                parts_.log("升级文件启动失败：" + error);
            } else {
                parts_.log("升级文件已启动：" + *local_name);
            }
            CloseBox();
            parts_.start_version_watch();
            return UpdateOutcome::kRun;
        }
        parts_.log("升级文件下载失败,10S 后重试!!!");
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
