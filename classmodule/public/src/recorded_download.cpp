// Public's recorded-centre downloads: one file by account and path, and the
// recorded-centre materials of a list.
#include "deskpanel/recorded_download.h"

#include "common/log/mask.h"
#include "deskpanel/ftp_settings.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/safe_paths.h"
#include "ftp_internal.h"

namespace deskpanel {
namespace {

// Source value that marks an item as a recorded-centre file. DownloadFilesFromRecordedCenter
// passes over items with other values and leaves them as they are.
constexpr const char* kRecordedSource = "3";

}  // namespace

RecordedCenterLocation SplitRecordedCenterPath(const std::string& path) {
    RecordedCenterLocation where;
    const std::size_t slashes = path.find("//");
    const std::string rest = slashes == std::string::npos ? path : path.substr(slashes + 2);
    // Without a colon the whole rest becomes the host, and port, remote path and account stay
    // empty.
    const std::size_t colon = rest.find(':');
    where.host = rest.substr(0, colon);
    const std::string after_host =
        colon == std::string::npos ? std::string() : rest.substr(colon + 1);
    const std::size_t slash = after_host.find('/');
    where.port = after_host.substr(0, slash);
    const std::string remote =
        slash == std::string::npos ? std::string() : after_host.substr(slash);
    const std::size_t first = remote.find('$');
    if (first == std::string::npos) return where;
    where.remote_path = remote.substr(0, first);
    // The password runs to the end of the text, so it may itself hold a '$': "$u$p$q" gives "p$q".
    // With a single '$' the remote path is kept, but user and password are left unset.
    const std::size_t second = remote.find('$', first + 1);
    if (second == std::string::npos) return where;
    where.user = remote.substr(first + 1, second - first - 1);
    where.password = remote.substr(second + 1);
    return where;
}

// Gives 1 when the file is on disk afterwards, whether fetched now or found there, and 0 for an
// incomplete account or a failed transfer.
int Public::DownloadFileFromRecordedCenter(std::string host, std::string user, std::string password,
                                           std::string port, std::string remotePath,
                                           std::string localFile) {
    const RoutineLog log("从录播中心下载单个文件函数", "DownloadFileFromRecordedCenter");
    log.Entry();
    log.Value("FTP服务器地址:", host);
    log.Value("FTP服务器用户名:", user);
    log.Secret("FTP服务器密码:");
    log.Value("FTP服务器端口:", port);
    log.Value("文件下载路径:", remotePath);
    log.Value("文件保存路径:", localFile);
    // Checked before the local file, so an incomplete account gives 0 even if the file was fetched
    // earlier.
    if (AccountIncomplete(host, user, password, port)) {
        log.Text("服务器配置为空，请检查！");
        return 0;
    }
    if (LocalPathExists(localFile)) {
        log.Text("文件已下载！");  // fetched before; never replaced
    } else {
        const crest::net::FtpClient client(FtpAccountOf(host, user, password, port),
                                           ModuleFtpSettings());
        const crest::net::FtpResult fetched = client.Download(remotePath, localFile);
        if (!fetched) {
            log.Text(std::to_string(static_cast<int>(fetched.status)) + " " +
                     FtpFailureText(fetched));
            return 0;
        }
    }
    log.Exit();
    return 1;
}

// Stops at the first item that fails. Items before it already point at their local files, while
// the failed one and those after it keep their old paths.
int Public::DownloadFilesFromRecordedCenter(std::vector<FileItem>& materials,
                                            std::string localFolder) {
    const RoutineLog log("从录播中心下载多个文件函数", "DownloadFilesFromRecordedCenter");
    log.Entry();
    for (FileItem& item : materials) {
        if (item.Source != kRecordedSource) continue;
        if (item.Path.empty()) {
            log.Text("文件路径为空！");
            return 0;
        }
        const RecordedCenterLocation where = SplitRecordedCenterPath(item.Path);
        std::string local;
        const bool safe = ChildPath(localFolder, LastSegment(where.remote_path), &local);
        log.Value("文件路径:", MaskRecordedCenterPath(item.Path));
        log.Value("FTP服务器地址:", where.host);
        log.Value("FTP服务器用户名:", where.user);
        log.Secret("FTP服务器密码:");
        log.Value("FTP服务器端口:", where.port);
        log.Value("文件下载路径:", where.remote_path);
        log.Value("保存文件的路径:", safe ? local : localFolder);
        // An unsafe name ends the run here only if the account is complete. With an incomplete
        // one, the call below returns 0 before it uses the empty `local`, and the log names the
        // account as the cause.
        if (!safe && !AccountIncomplete(where.host, where.user, where.password, where.port)) {
            log.Text(where.remote_path + "文件名不合法！");
            log.Text(where.remote_path + "下载失败！");
            return 0;
        }
        if (DownloadFileFromRecordedCenter(where.host, where.user, where.password, where.port,
                                           where.remote_path, local) != 1) {
            log.Text(where.remote_path + "下载失败！");
            return 0;
        }
        log.Text(where.remote_path + "下载成功！");
        // Until now Path carried the server account along with the remote path; from here on both
        // fields name the local copy.
        item.Path = local;
        item.OrigPath = local;
    }
    log.Exit();
    return 1;
}

}  // namespace deskpanel
