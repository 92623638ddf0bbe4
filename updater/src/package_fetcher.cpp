#include "patchpull/package_fetcher.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "common/log/mask.h"
#include "patchpull/ftp_url.h"
#include "platform/net/ftp_client.h"
#include "platform/proc/private_files.h"

namespace patchpull {
namespace {

namespace fs = std::filesystem;
namespace net = crest::net;

// Removes every appearance of the password from a text about to be logged.
std::string WithoutPassword(std::string text, const std::string& password) {
    if (password.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(password, pos)) != std::string::npos) {
        text.replace(pos, password.size(), crest::log::kMasked);
        pos += crest::log::kMasked.size();
    }
    return text;
}

struct Remote {
    net::FtpClient client;
    std::string path;
};

std::optional<Remote> Open(const std::string& url, const FtpCredentials& account,
                           const FetchSettings& settings) {
    auto location = SplitFtpUrl(url);
    if (!location) return std::nullopt;
    net::FtpSettings ftp;
    ftp.connect_timeout = settings.connect_timeout;
    ftp.connect_retries = settings.connect_retries;
    ftp.stall_timeout = settings.stall_timeout;
    ftp.passive = true;
    return Remote{
        net::FtpClient({location->host, location->port, account.user, account.password}, ftp),
        location->path};
}

// A file already there is kept only when it is a regular file of ours with
// one name and the server's size, reached without a link: a link could point
// the check at one file and the run at another.
bool IsLocalCopyOfSize(const std::string& path, std::uint64_t size) {
    const crest::proc::UniqueFd fd =
        crest::proc::OpenPrivateFile(path, O_RDONLY, crest::proc::kOthersMayWrite, nullptr);
    struct stat st {};
    return fd && ::fstat(fd.get(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) == size;
}

}  // namespace

PackageFetcher::PackageFetcher(FetchSettings settings, LogFn log)
    : settings_(settings), log_(std::move(log)) {}

void PackageFetcher::LogError(const std::string& message, const FtpCredentials& account) const {
    log_("FTP发生错误：" + WithoutPassword(message, account.password));
}

FetchStatus PackageFetcher::FetchFile(const std::string& remote_url, const FtpCredentials& account,
                                      const std::string& local_path) const {
    log_("记录日志：开始下载文件");
    auto remote = Open(remote_url, account, settings_);
    if (!remote) {
        LogError("the address has no host, port and path: " + remote_url, account);
        return FetchStatus::kFailed;
    }
    std::uint64_t size = 0;
    const net::FtpResult found = remote->client.Size(remote->path, size);
    if (found.status == net::FtpStatus::kNotFound) {
        log_("记录日志：查找文件失败");
        return FetchStatus::kNotFound;
    }
    // A size answer that is no byte count leaves the size unknown: the file
    // is there, and it is fetched afresh rather than taken as up to date.
    const bool size_known = found.ok();
    if (!found && found.status != net::FtpStatus::kBadReply) {
        LogError(found.message, account);
        return FetchStatus::kFailed;
    }
    log_("记录日志：查找文件成功");
    std::error_code ec;
    if (size_known && IsLocalCopyOfSize(local_path, size)) {
        log_("记录日志：本地文件已存在，直接返回成功");
        return FetchStatus::kOk;
    }
    log_("记录日志：开始下载");
    const net::FtpResult got = remote->client.Download(remote->path, local_path);
    if (!got) {
        LogError(got.message, account);
        return got.status == net::FtpStatus::kNotFound ? FetchStatus::kNotFound
                                                       : FetchStatus::kFailed;
    }
    // A transfer that ended before the announced size is a failed attempt.
    const std::uint64_t written = fs::file_size(local_path, ec);
    if (ec || (size_known && written != size)) {
        fs::remove(local_path, ec);
        LogError("the transfer ended after " + std::to_string(written) + " of " +
                     std::to_string(size) + " bytes",
                 account);
        return FetchStatus::kFailed;
    }
    log_("记录日志：下载成功");
    return FetchStatus::kOk;
}

FetchStatus PackageFetcher::FetchSmall(const std::string& remote_url, const FtpCredentials& account,
                                       const std::string& scratch_path, std::string* bytes,
                                       std::size_t max_bytes) const {
    bytes->clear();
    auto remote = Open(remote_url, account, settings_);
    if (!remote) {
        LogError("the address has no host, port and path: " + remote_url, account);
        return FetchStatus::kFailed;
    }
    std::error_code ec;
    fs::remove(scratch_path, ec);
    const net::FtpResult got = remote->client.Download(remote->path, scratch_path);
    if (!got) {
        if (got.status == net::FtpStatus::kNotFound) return FetchStatus::kNotFound;
        LogError(got.message, account);
        return FetchStatus::kFailed;
    }
    const std::uint64_t size = fs::file_size(scratch_path, ec);
    // An oversized file is no signature: it comes back empty, and the check refuses it.
    if (!ec && size <= max_bytes) {
        std::ifstream in(scratch_path, std::ios::binary);
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(scratch_path, ec);
    return FetchStatus::kOk;
}

}  // namespace patchpull
