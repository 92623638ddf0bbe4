// Public's recorded-centre directory, FTP server and package-version calls.
#include <json/value.h>

#include <cstdlib>

#include "deskpanel/codecs.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "ftp_url.h"
#include "json_reply.h"

namespace deskpanel {
namespace {

// Marks the file entries of this source. Folder leaves Source at its default, so only entries made
// by File carry it.
constexpr const char* kRecordedSource = "3";

// Replies arrive in the ANSI code page, so each text taken from them goes through this conversion
// before it is stored or compared.
std::string Member(const Json::Value& value, const char* name) {
    return AnsiToCString(TextOf(value, name));
}

using Fetcher = int (*)(std::string&, const std::vector<std::string>&);

// The parsed reply once the call passed its rule; false otherwise.
bool Reply(Fetcher fetch, const std::string& url, Json::Value* reply) {
    // The text is parsed only if the fetch gave 1, so a false result covers both a failed call and
    // an answer that is not valid JSON.
    std::string text;
    return fetch(text, {url}) == 1 && ParseJson(text, reply);
}

FileItem Folder(std::string id, std::string name) {
    FileItem item;
    item.ID = std::move(id);
    item.Name = std::move(name);
    return item;
}

FileItem File(std::string id, std::string name, const std::string& url) {
    FileItem item;
    item.ID = std::move(id);
    item.Source = kRecordedSource;
    item.Name = std::move(name);
    // Both paths start out as the same server address.
    item.Path = url;
    item.OrigPath = url;
    return item;
}

}  // namespace

// A failed call and an answer without a version both give -1. Otherwise the leading whole number
// of the text counts: 12 gives 12, 2.5 gives 2, and a text that starts with no digit gives 0.
int Public::GetPackageVersion(std::string address) {
    const RoutineLog log("获取安装包版本号函数", "GetPackageVersion");
    log.Entry();
    log.Value("WS地址:", address);
    Json::Value reply;
    // The service path is joined directly to `address`, so `address` has to end with a slash. The
    // other calls below build their URLs the same way.
    if (!Reply(&Public::GetHttpServerInfo,
               address + "Orbhall/WebApi/Server.ashx?method=GetPackageVersion&params=1", &reply)) {
        log.Text("获取安装包版本号失败！");
        log.Exit();
        return -1;
    }
    const std::string version = Member(reply, "data");
    if (version.empty()) return -1;
    return std::atoi(version.c_str());
}

// An empty result can mean a failed call or a reply without an ID; only the failed call leaves a
// message in the log.
std::string Public::GetTeacherDirID(std::string address, std::string teacherID) {
    const RoutineLog log("获取教师目录ID函数", "GetTeacherDirID");
    log.Entry();
    log.Value("WS地址:", address);
    log.Value("教师ID:", teacherID);
    std::string id;
    Json::Value reply;
    // The teacher ID and the fixed second field travel as one parameter divided by a bar, so
    // teacher 17 is sent as 17|2. The joined text is encoded as a whole, not field by field.
    if (Reply(&Public::GetHttpServerInfo,
              address + "Orbhall/WebApi/Dir.ashx?method=GetTeacherDirID&params=" +
                  QueryValue(teacherID + "|2"),
              &reply)) {
        id = Member(reply, "data");
    } else {
        log.Text("获取教师目录ID失败！");
    }
    log.Exit();
    return id;
}

// Reads one folder level and does not descend, whatever the name says; to go deeper, call again
// with the ID of a returned folder. New entries are added after those already in `entries`, so a
// caller wanting a fresh list must clear it first.
void Public::TraverseRecordedCenter(std::string address, std::string folderID,
                                    std::vector<FileItem>& entries) {
    const RoutineLog log("遍历录播中心所有文件函数", "TraverseRecordedCenter");
    log.Entry();
    log.Value("WS地址:", address);
    log.Value("目录ID:", folderID);
    Json::Value reply;
    if (Reply(&Public::GetHttpServerInfo,
              address + "Orbhall/WebApi/Dir.ashx?method=GetDirResInfo&params=" +
                  QueryValue(folderID + "|||"),
              &reply)) {
        for (const Json::Value& entry : ArrayOf(reply, "data")) {
            std::string id = Member(entry, "ResID");
            std::string name = Member(entry, "ResName");
            // Only the type 0 makes a folder. Any other text, an empty one included, is treated as
            // a file and gets its FTP address.
            if (Member(entry, "ResType") == "0") {
                entries.push_back(Folder(std::move(id), std::move(name)));
            } else {
                entries.push_back(File(std::move(id), std::move(name), Member(entry, "FtpUrl")));
            }
        }
    } else {
        log.Text("获取录播中心文件失败！");
    }
    log.Exit();
}

// Each entry of this reply becomes a folder, with no type to examine. The call goes through
// GetHttpServerInfoEx, and its member names begin with a small letter, unlike those read in
// TraverseRecordedCenter. On failure `entries` stays as it was.
void Public::GetClassRoomNameDir(std::string address, std::string teacherID,
                                 std::vector<FileItem>& entries) {
    const RoutineLog log("根据教师ID获取教室目录信息函数", "GetClassRoomNameDir");
    log.Entry();
    log.Value("WS地址:", address);
    log.Value("教师ID:", teacherID);
    Json::Value reply;
    if (Reply(&Public::GetHttpServerInfoEx,
              address + "api/record/resource/getclassroomnamedir?userId=" + QueryValue(teacherID),
              &reply)) {
        for (const Json::Value& entry : ArrayOf(reply, "data")) {
            entries.push_back(Folder(Member(entry, "resID"), Member(entry, "resName")));
        }
    } else {
        log.Text("获取教室目录信息失败！");
    }
    log.Exit();
}

// Does the work of TraverseRecordedCenter against the other interface, which also wants the
// teacher's ID. It too reads a single level and appends.
void Public::GetSubDirInfo(std::string address, std::string folderID, std::string teacherID,
                           std::vector<FileItem>& entries) {
    const RoutineLog log("遍历录播中心所有文件函数", "GetSubDirInfo");
    log.Entry();
    log.Value("基础平台地址:", address);
    log.Value("目录ID:", folderID);
    Json::Value reply;
    if (Reply(&Public::GetHttpServerInfoEx,
              address + "api/record/resource/getsubdirinfo?dirID=" + QueryValue(folderID) +
                  "&TeacherID=" + QueryValue(teacherID),
              &reply)) {
        for (const Json::Value& entry : ArrayOf(reply, "data")) {
            std::string id = Member(entry, "resID");
            std::string name = Member(entry, "resName");
            const Json::Value& type = MemberOf(entry, "resType");
            // The type may arrive as a number or as text, so both 0 and "0" make a folder. The
            // integer case is settled first, and the text comparison serves the remaining forms.
            const bool folder = type.isInt() ? type.asInt() == 0 : Member(entry, "resType") == "0";
            if (folder) {
                entries.push_back(Folder(std::move(id), std::move(name)));
            } else {
                entries.push_back(File(std::move(id), std::move(name), Member(entry, "ftpUrl")));
            }
        }
    } else {
        log.Text("获取录播中心文件失败！");
    }
    log.Exit();
}

// `settings` is filled only after the reply has been parsed, so a result of 0 leaves the caller's
// earlier values in place.
int Public::GetFtpServerInfo(std::string address, FtpServerSettings& settings) {
    const RoutineLog log("获取FTP服务器信息函数", "GetFtpServerInfo");
    log.Entry();
    log.Value("基础平台地址:", address);
    Json::Value reply;
    if (!Reply(&Public::GetHttpServerInfo,
               address + "Orbhall/WebApi/Server.ashx?method=GetFtpServerInfo&params=0", &reply)) {
        log.Text("获取FTP服务器信息失败！");
        return 0;
    }
    // The reply carries a list of servers and only its first element is used. `server` is a
    // reference, so `reply` must stay alive and unchanged until the last member has been read.
    const Json::Value& server = ElementOf(MemberOf(reply, "data"), 0);
    // Host, port and root directory are not separate members of the reply; they are taken apart
    // from its one URL.
    const FtpUrlParts parts = SplitFtpUrl(Member(server, "Url"));
    settings.Host = parts.host;
    settings.Port = parts.port;
    settings.RootDir = parts.root_dir;
    settings.UserName = Member(server, "UserName");
    settings.UserPwd = Member(server, "UserPwd");
    log.Value("FTP服务器地址:", settings.Host);
    log.Value("FTP服务器用户名:", settings.UserName);
    // Only the label is handed to the log here, so the password itself does not reach it.
    log.Secret("FTP服务器密码:");
    log.Value("FTP服务器端口:", settings.Port);
    log.Value("FTP根目录:", settings.RootDir);
    log.Exit();
    return 1;
}

}  // namespace deskpanel
