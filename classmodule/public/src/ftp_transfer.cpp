// Public's FTP transfer routines over the platform FTP transport: upload,
// recursive folder delete, the two levels of the lesson folder, the lesson
// folder download, single downloads and the local file size.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "deskpanel/ftp_settings.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/safe_paths.h"
#include "ftp_internal.h"

namespace deskpanel {
namespace {

using crest::net::FtpClient;
using crest::net::FtpEntry;
using crest::net::FtpResult;
using crest::net::FtpStatus;

constexpr const char* kConfigEmpty = "服务器配置为空，请检查！";
constexpr const char* kBadFolderNames = "教师ID或教学班名称不合法！";

// Reads the module settings on each call, so every routine works with those in force when it makes
// its client.
FtpClient ClientOf(const std::string& host, const std::string& user, const std::string& password,
                   const std::string& port) {
    return FtpClient(FtpAccountOf(host, user, password, port), ModuleFtpSettings());
}

void LogAccount(const RoutineLog& log, const std::string& host, const std::string& user,
                const std::string& port) {
    log.Value("FTP服务器地址:", host);
    log.Value("FTP服务器用户名:", user);
    log.Secret("FTP服务器密码:");
    log.Value("FTP服务器端口:", port);
}

// True when another process (or this one) holds the open file for writing:
// a read lease is refused then. Where leases are not supported (or the file
// is not ours to lease) nothing is known, and the file counts as free.
bool HeldOpenForWriting(int fd) {
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return false;
    }
    return errno == EAGAIN;
}

}  // namespace

// Looks only for empty texts. A port such as "abc" passes here and becomes 0 in FtpAccountOf.
bool AccountIncomplete(const std::string& host, const std::string& user,
                       const std::string& password, const std::string& port) {
    return host.empty() || user.empty() || password.empty() || port.empty();
}

// Keeps separators and ".." out of the joined path, so an ID or class name cannot lead out of the
// target folder.
bool IsFolderPiece(const std::string& piece) { return piece.empty() || IsPlainRemoteName(piece); }

// targetDir must bring its own closing slash: "/up/" with "T1" and "Math" gives "/up/T1/Math", but
// "/up" gives "/upT1/Math".
std::string LessonFolderPath(const std::string& targetDir, const std::string& teacherID,
                             const std::string& className) {
    return targetDir + teacherID + "/" + className;
}

bool FailedBeforeTransfer(const FtpResult& result) {
    return result.status == FtpStatus::kConnectFailed || result.status == FtpStatus::kLoginFailed ||
           result.status == FtpStatus::kBadArgument;
}

// A timeout counts here but not in FailedBeforeTransfer, since it may strike in the middle of a
// transfer; RemovePartialUpload therefore still cleans up after one.
bool ConnectionFailure(const FtpResult& result) {
    return FailedBeforeTransfer(result) || result.status == FtpStatus::kTimeout;
}

void RemovePartialUpload(const FtpClient& client, const FtpResult& failure,
                         const std::string& remote) {
    // Nothing of this upload reached the server, so whatever lies at `remote` is from an earlier
    // one and must stay.
    if (FailedBeforeTransfer(failure)) return;
    client.Delete(remote);  // best effort: there may be nothing to remove
}

// A path that ends in a separator gives an empty text.
std::string LastSegment(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string FullWidthColons(const std::string& text) {
    std::string out;
    // Going byte by byte is sound in UTF-8: the byte of ':' never occurs inside a longer
    // character.
    for (char c : text) {
        if (c == ':') {
            out += "：";
        } else {
            out += c;
        }
    }
    return out;
}

// Title "Unit 1:2" with "a.tar.gz" gives "Unit 1：2.gz"; with "readme", which has no dot, it gives
// "Unit 1：2readme".
std::string SingleDownloadLocalName(const std::string& title, const std::string& remoteName) {
    const std::size_t dot = remoteName.rfind('.');
    return FullWidthColons(title) +
           (dot == std::string::npos ? remoteName : remoteName.substr(dot));
}

// A link whose target is gone counts as present, so the downloads do not treat its name as free.
bool LocalPathExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Gives kNoFileSize for a file that is missing, cannot be opened, is not a regular file or is held
// open for writing; the log words all of these alike. An empty file is no failure and gives 0.
unsigned long long Public::FileSize(std::string path) {
    const RoutineLog log("获取文件大小函数", "FileSize");
    log.Entry();
    log.Value("文件路径:", path);
    unsigned long long size = kNoFileSize;
    // O_NONBLOCK keeps the open from waiting when the path is a pipe without a writer, and
    // O_NOCTTY keeps a terminal from becoming the process's own. Read-only access is what
    // HeldOpenForWriting needs.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && !HeldOpenForWriting(fd)) {
            size = static_cast<unsigned long long>(info.st_size);
        }
        ::close(fd);
    }
    if (size == kNoFileSize) log.Text("文件" + path + "不存在！");
    log.Exit();
    return size;
}

// Sends one file into the teacher's class folder and returns 1 only when the transfer succeeded.
// Each failure logs its reason and returns 0 without the exit line, so an entry without an exit
// marks a failed upload in the log.
int Public::FtpUpLoadFile(std::string host, std::string user, std::string password,
                          std::string port, std::string teacherID, std::string className,
                          std::string localFile, std::string targetDir, std::string remoteName) {
    const RoutineLog log("FTP文件上传函数", "FtpUpLoadFile");
    log.Entry();
    LogAccount(log, host, user, port);
    log.Value("教师ID:", teacherID);
    log.Value("教学班名称:", className);
    log.Value("待上传FTP文件路径:", localFile);
    log.Value("上传至FTP服务器目录:", targetDir);
    log.Value("上传至FTP服务器的文件名:", remoteName);
    if (AccountIncomplete(host, user, password, port)) {
        log.Text(kConfigEmpty);
        return 0;
    }
    // "a/b.ppt" is cut to "b.ppt". A name ending in ".." or a separator becomes empty, which
    // IsPlainRemoteName refuses below, along with control characters.
    const std::string name = SafeBaseName(remoteName);
    if (!IsFolderPiece(teacherID) || !IsFolderPiece(className) || !IsPlainRemoteName(name)) {
        log.Text(kBadFolderNames);
        return 0;
    }
    const std::string remote = LessonFolderPath(targetDir, teacherID, className) + "/" + name;
    // The local file is measured and opened before the server is asked for
    // anything, so a file that cannot be sent leaves nothing behind.
    if (FileSize(localFile) == kNoFileSize) {
        log.Text(localFile + "无法获取文件句柄！");
        return 0;
    }
    // The stream is a temporary and is closed again before the upload opens the file itself.
    if (!std::ifstream(localFile, std::ios::binary).is_open()) {
        log.Text(localFile + "无法打开！");
        return 0;
    }
    const FtpClient client = ClientOf(host, user, password, port);
    const FtpResult result = client.Upload(localFile, remote);
    if (!result) {
        log.Text(FtpFailureText(result));
        RemovePartialUpload(client, result, remote);
        return 0;
    }
    log.Exit();
    return 1;
}

namespace {

// Deeper folders than this are left where they are: the server names the
// tree, and a recursion it could make endless must end.
constexpr int kMaxFtpDeleteDepth = 32;

// Deletes the contents of `folder` depth first, then the folder. Each level makes its own client
// and writes its own log lines. The result 1 tells that the listing was worked through; the
// outcomes of the single deletions, subfolders included, do not change it.
int DeleteFtpTree(const std::string& host, const std::string& user, const std::string& password,
                  const std::string& port, const std::string& folder, int depth) {
    const RoutineLog log("FTP目录删除函数", "FtpDirDelete");
    log.Entry();
    LogAccount(log, host, user, port);
    log.Value("待删除的FTP目录:", folder);
    if (AccountIncomplete(host, user, password, port)) {
        log.Text(kConfigEmpty);
        return 0;
    }
    log.Text(folder + "开始删除目录第一步！");
    const FtpClient client = ClientOf(host, user, password, port);
    log.Text(folder + "开始删除目录第二步！");
    std::vector<FtpEntry> entries;
    const FtpResult listed = client.List(folder, entries);
    log.Text(folder + "开始删除目录第三步！");
    // Only a broken connection ends the routine here. A refusal from the server, as for an unknown
    // folder, goes on to the test of the list below.
    if (!listed && ConnectionFailure(listed)) {
        log.Text(FtpFailureText(listed));
        return 0;
    }
    if (entries.empty()) {
        log.Text("待删除的FTP目录:" + folder + "不存在！");
        return 0;
    }
    // "/up" and "/up/" both lead to "/up/a.ppt", without a doubled slash.
    const std::string base = !folder.empty() && folder.back() == '/' ? folder : folder + "/";
    for (const FtpEntry& entry : entries) {
        // Names come from the server: only plain names below the folder.
        if (!IsPlainRemoteName(entry.name)) continue;
        const std::string path = base + entry.name;
        // The first call has depth 0. A folder found at depth 31 is still opened, at depth 32; the
        // folders inside that one are left.
        if (entry.is_folder && depth >= kMaxFtpDeleteDepth) {
            log.Text(path + "目录层级过深，未删除！");
        } else if (entry.is_folder) {
            DeleteFtpTree(host, user, password, port, path, depth + 1);
        } else {
            client.Delete(path);  // a file that cannot be deleted is passed over
        }
    }
    log.Text(folder + "开始删除目录第四步！");
    // Must follow the loop, since FTP servers commonly refuse to remove a folder that still has
    // contents.
    client.RemoveFolder(folder);
    log.Text(folder + "开始删除目录第五步！");
    log.Exit();
    return 1;
}

}  // namespace

int Public::FtpDirDelete(std::string host, std::string user, std::string password, std::string port,
                         std::string folder) {
    return DeleteFtpTree(host, user, password, port, folder, 0);
}

// Makes the teacher's folder and then the class folder inside it. The result 1 tells that the
// first request met no connection failure, not that both folders are there.
int Public::CreateFtpMultiDir(std::string host, std::string user, std::string password,
                              std::string port, std::string teacherID, std::string className,
                              std::string targetDir) {
    const RoutineLog log("创建FTP服务器多级目录函数", "CreateFtpMultiDir");
    log.Entry();
    LogAccount(log, host, user, port);
    log.Value("教师ID:", teacherID);
    log.Value("教学班名称:", className);
    log.Value("上传至FTP服务器目录:", targetDir);
    if (AccountIncomplete(host, user, password, port)) {
        log.Text(kConfigEmpty);
        return 0;
    }
    if (!IsFolderPiece(teacherID) || !IsFolderPiece(className)) {
        log.Text(kBadFolderNames);
        return 0;
    }
    log.Text("开始创建目录第一步！");
    const FtpClient client = ClientOf(host, user, password, port);
    log.Text("开始创建目录第二步！");
    const FtpResult first = client.MakeFolder(targetDir + teacherID);
    // A refusal does not stop the routine, because a server may answer that way when the teacher's
    // folder exists already.
    if (!first && ConnectionFailure(first)) {
        log.Text(FtpFailureText(first));
        return 0;
    }
    log.Text("开始创建目录第三步！");
    client.MakeFolder(LessonFolderPath(targetDir, teacherID, className));
    log.Text("开始创建目录第四步！");
    log.Exit();
    return 1;
}

// Fetches the files lying directly in the lesson folder. The first failed transfer ends it with 0,
// but files already fetched stay, and a repeated call passes over them and goes on with the rest.
int Public::FtpDownloadFile(std::string host, std::string user, std::string password,
                            std::string port, std::string teacherID, std::string className,
                            std::string targetDir, std::string localFolder) {
    const RoutineLog log("FTP文件下载函数", "FtpDownloadFile");
    log.Entry();
    LogAccount(log, host, user, port);
    log.Value("教师ID:", teacherID);
    log.Value("教学班名称:", className);
    log.Value("保存文件的路径:", localFolder);
    if (AccountIncomplete(host, user, password, port)) {
        log.Text(kConfigEmpty);
        return 0;
    }
    if (!IsFolderPiece(teacherID) || !IsFolderPiece(className)) {
        log.Text(kBadFolderNames);
        return 0;
    }
    const std::string remote = LessonFolderPath(targetDir, teacherID, className);
    const FtpClient client = ClientOf(host, user, password, port);
    std::vector<FtpEntry> entries;
    const FtpResult listed = client.List(remote, entries);
    if (!listed && ConnectionFailure(listed)) {
        log.Text(FtpFailureText(listed));
        return 0;
    }
    if (entries.empty()) {
        log.Text(remote + "目录不存在！");
        return 0;
    }
    for (const FtpEntry& entry : entries) {
        std::string local;
        // A name that is refused costs only its own entry: it is logged and the others are still
        // fetched.
        if (!IsPlainRemoteName(entry.name) || !ChildPath(localFolder, entry.name, &local)) {
            log.Text(entry.name + "文件名不合法！");
            continue;
        }
        if (LocalPathExists(local)) continue;  // kept as it is, never compared
        // Subfolders are not entered; one without a local namesake ends the download with 0. As
        // the presence test comes first, a folder whose name exists locally is passed over
        // instead.
        if (entry.is_folder) {
            log.Text(remote + "/" + entry.name + "无法打开！");
            return 0;
        }
        const FtpResult fetched = client.Download(remote + "/" + entry.name, local);
        if (!fetched) {
            log.Text(FtpFailureText(fetched));
            return 0;
        }
    }
    log.Exit();
    return 1;
}

// Returns 1 when the file is in the local folder and the server had it, whether it was fetched now
// or lay there before. This routine writes no log lines itself.
int Public::FtpDownloadSingleFile(std::string host, std::string user, std::string password,
                                  std::string port, std::string title, std::string remotePath,
                                  std::string localFolder) {
    if (AccountIncomplete(host, user, password, port)) return 0;
    const FtpClient client = ClientOf(host, user, password, port);
    const std::string remoteName = LastSegment(remotePath);
    std::string local;
    // The title takes part in the name, so it passes through ChildPath too: title "a/b" with
    // "x.ppt" is saved as "b.ppt".
    if (!ChildPath(localFolder, SingleDownloadLocalName(title, remoteName), &local)) return 0;
    if (!LocalPathExists(local)) {
        // A missing remote file fails the download and leaves no local file.
        return client.Download(remotePath, local) ? 1 : 0;
    }
    // Present already: kept, once the remote file is known to be there.
    const std::size_t cut = remotePath.find_last_of("/\\");
    // "/res/a.ppt" has the parent "/res". For "/a.ppt" and plain "a.ppt" the parent is empty, and
    // the root is listed instead.
    const std::string parent = cut == std::string::npos ? std::string() : remotePath.substr(0, cut);
    std::vector<FtpEntry> entries;
    // Any failed listing gives 0 here, refusals included, because the remote file is then not
    // known to exist.
    if (!client.List(parent.empty() ? "/" : parent, entries)) return 0;
    for (const FtpEntry& entry : entries) {
        // The names must match exactly, case included, and a folder of the same name does not
        // count.
        if (!entry.is_folder && entry.name == remoteName) return 1;
    }
    return 0;
}

}  // namespace deskpanel
