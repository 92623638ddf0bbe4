// Public's saved lesson: save, query and recover, and the JSON list file.
#include "deskpanel/saved_lesson.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "deskpanel/codecs.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/safe_paths.h"
#include "deskpanel/upload_slots.h"
#include "json_reply.h"
#include "platform/proc/folders.h"

namespace deskpanel {
namespace {

// The web service's record of a teacher's last saved lesson.
using TeacherStatusInfo = Json::Value;

constexpr const char* kNoClassName = "暂无班级";
constexpr const char* kRecordedSource = "3";
constexpr const char* kTeachApi = "Orbhall/WebApi/Teach.ashx?method=";

// Save, query and recover all pass the class name through here, so a lesson saved without a class
// is looked up under the same name.
std::string ClassOrDefault(const std::string& className) {
    return className.empty() ? std::string(kNoClassName) : className;
}

// Folder part of Path (up to its last separator) followed by Name.
std::string ListedPathOf(const FileItem& item) {
    // A recorded-centre path is kept whole. For other items "/a/b/x.tmp" with Name "y.doc" gives
    // "/a/b/y.doc", and a path without a separator gives the name alone.
    if (item.Source == kRecordedSource) return item.Path;
    const std::size_t cut = item.Path.find_last_of("/\\");
    return cut == std::string::npos ? item.Name : item.Path.substr(0, cut + 1) + item.Name;
}

// A string member, else empty.
std::string StringOf(const Json::Value& value, const char* name) {
    const Json::Value& member = MemberOf(value, name);
    return member.isString() ? member.asString() : std::string();
}

// Only `text` is lower-cased, so `prefix` must be passed in lower case.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string SavedLessonFileName(const std::tm& local_time) {
    char text[32] = {0};
    std::strftime(text, sizeof text, "%G%m%d%H%M%S", &local_time);
    return std::string(text) + ".txt";
}

std::string SavedLessonFolder() { return crest::proc::DataFolder() + "/Develop/temp"; }

std::string PathWithoutAccount(const std::string& path) {
    const std::size_t scheme = path.find("://");
    if (scheme == std::string::npos) return path;
    std::string out = path;
    // The '$' suffix is cut for ftp addresses only; in other schemes a '$' is left as part of the
    // path.
    if (StartsWithNoCase(out, "ftp://")) {
        const std::size_t dollar = out.find('$');
        if (dollar != std::string::npos) out.erase(dollar);
    }
    const std::size_t authority = scheme + 3;
    const std::size_t end = out.find('/', authority);
    // Searching backwards from the first '/' after the scheme finds the last '@' of the host part,
    // so a password holding an '@' goes as a whole and an '@' in a file name is left alone.
    const std::size_t at = out.rfind('@', end == std::string::npos ? out.size() : end);
    if (at != std::string::npos && at >= authority) out.erase(authority, at + 1 - authority);
    return out;
}

int Public::WriteJsonFile(std::string path, const Json::Value& value) {
    const RoutineLog log("写入Json文件函数", "WriteJsonFile");
    log.Entry();
    log.Value("Json文件路径:", path);
    // Opening already empties an existing file, so its old content is gone even if the write fails
    // later. Binary mode keeps the stream from altering the line ends made below.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open()) {
        log.Text("Json文件无法打开！");
        return 0;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "\t";
    builder["emitUTF8"] = true;  // the ANSI bytes go out as they are
    builder["commentStyle"] = "None";
    const std::string text = Json::writeString(builder, value) + "\n";
    // Written as a text file of the target systems: CR LF line ends.
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    // Line breaks inside JSON strings are escaped by the writer, so each '\n' met here is a real
    // line end: "[\n" becomes "[\r\n".
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    // Closing first flushes the buffer, so a write error that shows up only then is still caught
    // by the check below.
    file.close();
    if (!file) {
        log.Text("Json文件无法打开！");
        return 0;
    }
    log.Exit();
    return 1;
}

int Public::ReadJsonFile(std::string path, Json::Value& value) {
    const RoutineLog log("读取Json文件函数", "ReadJsonFile");
    log.Entry();
    log.Value("Json文件路径:", path);
    std::ifstream file(path, std::ios::binary);
    std::error_code ec;
    // A directory can be opened as an input stream on Linux, so is_open alone would not refuse it.
    if (!file.is_open() || std::filesystem::is_directory(path, ec)) {
        log.Text("Json文件无法打开！");
        return 0;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!ParseJson(text.str(), &value)) {
        log.Text("Json解析失败！");
        return 0;
    }
    log.Exit();
    return 1;
}

// Builds the list of uploaded materials, writes it to a local JSON file, uploads that file and
// then registers it with the web service. The upload report is cleared only on the two ways out
// that give 1, so after a failure it is still there for another try. `materials` is a copy, and
// the path changes made here do not reach the caller.
int Public::SaveLateClass(std::string webService, std::string host, std::string user,
                          std::string password, std::string port, std::string teacherID,
                          std::string className, std::string lessonTime, std::string firstName,
                          std::vector<FileItem> materials, std::string targetDir) {
    const RoutineLog log("保存课堂函数", "SaveLateClass");
    className = ClassOrDefault(className);
    Json::Value list(Json::arrayValue);
    std::vector<std::string> failed;
    for (FileItem& item : materials) {
        if (item.Source != kRecordedSource) {
            // Must come before the report lookups, which match on the exact pair of path and name.
            item.Path = ListedPathOf(item);
            item.OrigPath = item.Path;
        }
        // The loop goes on after a failure so that the log can name each failed file.
        if (UploadFailed(item.Path, item.Name)) failed.push_back(item.Name);
        // Only what this batch's uploads put on the server can be restored.
        if (!WasUploaded(item.Path, item.Name)) continue;
        // Replaces the caller's value, so the first name sent to the web service is that of an
        // entry really in the list.
        if (list.empty()) firstName = item.Name;
        Json::Value entry(Json::objectValue);
        entry["ID"] = Utf8ToAnsi(item.ID);
        entry["Source"] = Utf8ToAnsi(item.Source);
        entry["Name"] = Utf8ToAnsi(item.Name);
        // The list file is itself sent to the server, so the account is taken out of the paths
        // first.
        entry["Path"] = Utf8ToAnsi(PathWithoutAccount(item.Path));
        list.append(entry);
    }
    // A lesson one of whose files could not be copied or sent is not saved:
    // a record of it would offer a lesson that is not whole. Its files stay.
    if (!failed.empty()) {
        for (const std::string& name : failed) log.Text("文件" + name + "未能上传，课堂未保存！");
        return 0;
    }
    // Nothing failed and nothing was uploaded: this counts as success, but no list file is written
    // and no record is sent.
    if (list.empty()) {
        ClearUploadReport();
        return 1;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = SavedLessonFileName(local);
    const std::string folder = SavedLessonFolder();
    std::error_code ec;
    // The error code is not looked at here; a folder that could not be made shows up as a failed
    // WriteJsonFile.
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + name;
    if (WriteJsonFile(path, list) != 1) {
        log.Text("写入Json文件失败！");
        return 0;
    }
    log.Text("写入Json文件成功！");
    // The list file goes up before the record is inserted, so the web service is not told of a
    // file that the server lacks.
    if (FtpUpLoadFile(host, user, password, port, teacherID, className, path, targetDir, name) !=
        1) {
        log.Text(path + "上传失败！");
        return 0;
    }
    log.Text(path + "上传成功！");
    std::string reply;
    // The values are joined by '|' in a fixed order: teacher, class, lesson time, first file, list
    // file, as in "T1|C1|time|a.doc|list.txt".
    if (GetHttpServerInfo(reply, {webService + kTeachApi + "InsertTeacherStatus&params=",
                                  teacherID + "|" + className + "|" + lessonTime + "|" + firstName +
                                      "|" + name}) != 1) {
        log.Text("插入一条教师状态信息失败！");
        return 0;
    }
    // The handler answers {"error":"0",...} when it took the record; any
    // other "error" is its refusal, however well-formed the answer is.
    Json::Value answer;
    // A reply that cannot be parsed leaves `error` empty, which differs from "0" and so counts as
    // a refusal.
    const std::string error = ParseJson(reply, &answer) ? TextOf(answer, "error") : std::string();
    if (error != "0") {
        log.Text("插入一条教师状态信息失败！");
        log.Value("平台返回的错误:", error);
        return 0;
    }
    log.Text("插入一条教师状态信息成功！");
    ClearUploadReport();
    return 1;
}

// Gives 1 with the four outputs untouched when the service has no saved lesson, so callers should
// pass in empty strings and test those, not just the result.
int Public::GetSaveClassInfo(std::string webService, std::string teacherID, std::string className,
                             std::string& courseName, std::string& fileFtpPath,
                             std::string& storePoint, std::string& remark) {
    const RoutineLog log("获取上一堂课信息函数", "GetSaveClassInfo");
    className = ClassOrDefault(className);
    log.Entry();
    log.Value("WS地址:", webService);
    log.Value("教师ID:", teacherID);
    log.Value("教学班名称:", className);
    std::string reply;
    if (GetHttpServerInfo(reply, {webService + kTeachApi + "GetTeacherStatus&params=",
                                  teacherID + "|" + className}) != 1) {
        log.Text("获取指定教师的教师状态信息失败！");
        return 0;
    }
    log.Text("获取指定教师的教师状态信息成功！");
    Json::Value json;
    if (!ParseJson(reply, &json)) {
        log.Text("Json解析失败！");
        return 0;
    }
    const Json::Value& data = MemberOf(json, "data");
    // A "data" member that is missing or not an array ends the same way as an empty one, only
    // without the log line.
    if (!data.isArray() || data.empty()) {
        if (data.isArray()) log.Text("教师状态信息为空！");
        log.Exit();
        return 1;
    }
    // The teacher's last saved lesson: "CourseName", "FileFtpPath",
    // "StorePoint" and "Remark" (the saved lesson file's name).
    const TeacherStatusInfo& first = data[0];
    // Tested before the first assignment, so a record without a course name leaves all four
    // outputs as they were.
    if (TextOf(first, "CourseName").empty()) {
        log.Text("课程名为空！");
        return 0;
    }
    courseName = AnsiToCString(TextOf(first, "CourseName"));
    fileFtpPath = AnsiToCString(TextOf(first, "FileFtpPath"));
    storePoint = AnsiToCString(TextOf(first, "StorePoint"));
    remark = AnsiToCString(TextOf(first, "Remark"));
    log.Exit();
    return 1;
}

// Downloads the saved files first, then asks the service for the list file's name, and finally
// reads that list from the downloaded files. Restored items are added behind whatever `materials`
// already holds.
int Public::RecoverClass(std::string webService, std::string host, std::string user,
                         std::string password, std::string port, std::string teacherID,
                         std::string className, std::string targetDir, std::string localFolder,
                         std::vector<FileItem>& materials) {
    const RoutineLog log("恢复上一堂课信息函数", "RecoverClass");
    className = ClassOrDefault(className);
    log.Entry();
    log.Value("WS地址:", webService);
    log.Value("FTP服务器地址:", host);
    log.Value("FTP服务器用户名:", user);
    log.Secret("FTP服务器密码:");
    log.Value("FTP服务器端口:", port);
    log.Value("教师ID:", teacherID);
    log.Value("教学班名称:", className);
    log.Value("保存文件的路径:", localFolder);
    if (FtpDownloadFile(host, user, password, port, teacherID, className, targetDir, localFolder) !=
        1) {
        log.Text("下载失败！");
        return 0;
    }
    log.Text("下载成功！");
    std::string course, ftpPath, store, remark;
    // The result can be ignored because `remark` stays empty when the query fails or finds
    // nothing, and ChildPath refuses an empty name.
    GetSaveClassInfo(webService, teacherID, className, course, ftpPath, store, remark);
    // The list's name comes from the web service: only a file of the folder.
    std::string listPath;
    Json::Value list;
    // ChildPath alone would cut "a/x.txt" down to "x.txt" and accept it; comparing with
    // SafeBaseName refuses a name with a folder part outright.
    if (!ChildPath(localFolder, remark, &listPath) || SafeBaseName(remark) != remark ||
        ReadJsonFile(listPath, list) != 1) {
        log.Text("读取Json文件失败！");
        return 0;
    }
    log.Text("读取Json文件成功！");
    // A list file that parses but holds no array adds no items and still gives 1.
    if (list.isArray()) {
        for (const Json::Value& entry : list) {
            FileItem item;
            item.ID = AnsiToCString(StringOf(entry, "ID"));
            item.Name = AnsiToCString(StringOf(entry, "Name"));
            item.Source = AnsiToCString(StringOf(entry, "Source"));
            std::string local;
            // The same double check as for the list file, but a bad name here costs only its own
            // entry. The stored "Path" is not read, since the files now lie in localFolder.
            if (!ChildPath(localFolder, item.Name, &local) ||
                SafeBaseName(item.Name) != item.Name) {
                log.Text(item.Name + "文件名不合法！");
                continue;
            }
            item.Path = local;
            item.OrigPath = local;
            materials.push_back(std::move(item));
        }
    }
    log.Exit();
    return 1;
}

}  // namespace deskpanel
