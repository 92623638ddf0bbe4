// Lesson files and the forwarders to the shared routines.
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/materials/upload_waiting_wnd.h"
#include "deskpanel/public.h"
#include "export_support.h"
#include "platform/ui/window_owner.h"

namespace deskpanel {
namespace {

// The lesson's account and names as the forwarders log them: the password never.
void LogLesson(const RoutineLog& log, const char* webService, const char* host, const char* user,
               const char* port, const char* teacherID, const char* className) {
    log.Value("平台地址:", Text(webService));
    log.Value("FTP地址:", Text(host));
    log.Value("FTP用户名:", Text(user));
    // The password is not among the parameters, so just its label can reach the log.
    log.Secret("FTP密码:");
    log.Value("FTP端口:", Text(port));
    log.Value("教师ID:", Text(teacherID));
    log.Value("班级名称:", Text(className));
}

// The common ending of the exports here that report success: it writes the matching line and the
// exit line, and turns a routine's result into 0 or 1. A routine returning 5 gives the host 1.
int Result(const RoutineLog& log, int routine, const char* success, const char* failure) {
    log.Text(routine != 0 ? success : failure);
    log.Exit();
    return routine != 0 ? 1 : 0;
}

// The forwarders that convert or fetch a list of materials into a folder.
template <class Routine>
int ForwardList(const char* name, const char* description, std::vector<FileItem>* files,
                const char* folder, const char* success, const char* failure, Routine routine) {
    // The shared frame of the four list exports below. An exception from the routine is logged by
    // Guarded and reaches the host as 0, like an ordinary failure.
    return Guarded(name, 0, [&] {
        const RoutineLog log = ExportLog(description, name);
        log.Entry();
        log.Value("目标目录:", Text(folder));
        // Must come before the size is read and the routine is run, since both need a real list.
        // The host gets 0 and the log gets the failure line.
        if (files == nullptr) return Result(log, 0, success, failure);
        log.Value("文件个数:", std::to_string(files->size()));
        // The routine receives the host's own list, not a copy, so any change it makes to the
        // items is seen by the host.
        return Result(log, routine(files, Text(folder)), success, failure);
    });
}

}  // namespace
}  // namespace deskpanel

using namespace deskpanel;

// Has no result for the host: an exception ends in the log, and the host cannot tell from the call
// whether the upload worked.
DESKPANEL_EXPORT void UpLoadClassFile(const char* webService, const char* host, const char* user,
                                      const char* password, const char* port, const char* teacherID,
                                      const char* className,
                                      const std::vector<crest::FileItem>* files,
                                      const char* targetDir) {
    GuardedVoid("UpLoadClassFile", [&] {
        const RoutineLog log = ExportLog("上传课堂文件函数", "UpLoadClassFile");
        log.Entry();
        LogLesson(log, webService, host, user, port, teacherID, className);
        log.Value("FTP目标目录:", Text(targetDir));
        // Null texts go on as empty ones and a null list as an empty list, so the routine is
        // called in any case.
        Public::UpLoadFile(Text(webService), Text(host), Text(user), Text(password), Text(port),
                           Text(teacherID), Text(className),
                           files != nullptr ? *files : std::vector<FileItem>{}, Text(targetDir));
        log.Exit();
    });
}

// Gathers the whole lesson into one LessonSave, hands it to a modal waiting window and returns
// once that window has closed. The result comes from the window's saved().
DESKPANEL_EXPORT int SaveClass(const char* webService, const char* host, const char* user,
                               const char* password, const char* port, const char* teacherID,
                               const char* className, const char* lessonTime, const char* firstName,
                               const std::vector<crest::FileItem>* files, const char* targetDir) {
    return Guarded("SaveClass", 0, [&] {
        const RoutineLog log = ExportLog("保存课堂函数", "SaveClass");
        log.Entry();
        LogLesson(log, webService, host, user, port, teacherID, className);
        log.Value("上课时间:", Text(lessonTime));
        // The lesson list is written into the temp folder: it stays while
        // the save (or any window) holds it.
        const TempFolderHold hold;
        // The file list is copied into the lesson, so the window works on its own items and not on
        // the host's vector. The values must stand in the order of LessonSave's fields, as nothing
        // here names them.
        LessonSave lesson{Text(webService), Text(host),
                          Text(user),       Text(password),
                          Text(port),       Text(teacherID),
                          Text(className),  Text(lessonTime),
                          Text(firstName),  files != nullptr ? *files : std::vector<FileItem>{},
                          Text(targetDir)};
        // The box takes over the lesson by move; the local one must not be read after this.
        crest::ui::Owned<UploadWaitingWnd> box(kSavingText, std::move(lesson));
        // Without its window nothing can be saved, so the export gives 0. Leaving the body also
        // ends the hold on the temp folder.
        if (box.Create(0, "UploadWaitingWnd") == 0) {
            log.Text("创建保存课堂等待窗口失败！");
            return 0;
        }
        box.CenterWindow();
        // Blocks until the waiting window is closed. saved() has its final answer only after that,
        // so it must not be asked any earlier.
        box.ShowModal();
        return Result(log, box.saved() ? 1 : 0, "保存课堂成功！", "保存课堂失败！");
    });
}

// Fills up to four texts for the host. Each pointer may be null when the host does not want that
// text, and the result does not depend on how many were given.
DESKPANEL_EXPORT int GetSaveClassInfo(const char* webService, const char* teacherID,
                                      const char* className, std::string* courseName,
                                      std::string* fileFtpPath, std::string* storePoint,
                                      std::string* remark) {
    return Guarded("GetSaveClassInfo", 0, [&] {
        const RoutineLog log = ExportLog("获取上一堂课信息函数", "GetSaveClassInfo");
        log.Entry();
        log.Value("平台地址:", Text(webService));
        log.Value("教师ID:", Text(teacherID));
        log.Value("班级名称:", Text(className));
        // The routine writes into these locals first, so a failed query leaves the host's strings
        // as they were.
        std::string course, path, point, note;
        const int found = Public::GetSaveClassInfo(Text(webService), Text(teacherID),
                                                   Text(className), course, path, point, note);
        if (found != 0) {
            if (courseName != nullptr) *courseName = course;
            if (fileFtpPath != nullptr) *fileFtpPath = path;
            if (storePoint != nullptr) *storePoint = point;
            if (remark != nullptr) *remark = note;
        }
        return Result(log, found, "获取上一堂课信息成功！", "获取上一堂课信息失败！");
    });
}

// Fetches the last lesson into localFolder and its file list into the host's vector. Unlike
// GetSaveClassInfo it works directly on the host's object, so a failure part way may leave entries
// in it.
DESKPANEL_EXPORT int RecoverClass(const char* webService, const char* host, const char* user,
                                  const char* password, const char* port, const char* teacherID,
                                  const char* className, const char* targetDir,
                                  const char* localFolder, std::vector<crest::FileItem>* out) {
    return Guarded("RecoverClass", 0, [&] {
        const RoutineLog log = ExportLog("恢复上一堂课函数", "RecoverClass");
        log.Entry();
        LogLesson(log, webService, host, user, port, teacherID, className);
        log.Value("FTP目录:", Text(targetDir));
        log.Value("保存目录:", Text(localFolder));
        // The list is passed on as a reference, which cannot be made from null, so this call fails
        // before the routine is started.
        if (out == nullptr) return Result(log, 0, "恢复上一堂课成功！", "恢复上一堂课失败！");
        return Result(log,
                      Public::RecoverClass(Text(webService), Text(host), Text(user), Text(password),
                                           Text(port), Text(teacherID), Text(className),
                                           Text(targetDir), Text(localFolder), *out),
                      "恢复上一堂课成功！", "恢复上一堂课失败！");
    });
}

// Succeeds only with a place for the settings: a null out gives 0 without asking the platform.
DESKPANEL_EXPORT int GetFtpServerInfo(const char* webService, deskpanel::FtpServerSettings* out) {
    return Guarded("GetFtpServerInfo", 0, [&] {
        const RoutineLog log = ExportLog("获取FTP服务器信息函数", "GetFtpServerInfo");
        log.Entry();
        log.Value("平台地址:", Text(webService));
        FtpServerSettings settings;
        const int found = out != nullptr ? Public::GetFtpServerInfo(Text(webService), settings) : 0;
        // A result other than 0 also means that out is not null, because the line above gives 0
        // for null. On failure the host's settings stay unchanged.
        if (found != 0) *out = settings;
        return Result(log, found, "获取FTP服务器信息成功！", "获取FTP服务器信息失败！");
    });
}

DESKPANEL_EXPORT int FileCopyAndConversion(std::vector<crest::FileItem>* files,
                                           const char* folder) {
    // The routine is handed over as a function pointer; ForwardList supplies the null check, the
    // log lines and the 0 or 1 result.
    return ForwardList("FileCopyAndConversion", "多个文件转换成网页函数", files, folder,
                       "多个文件转换成网页成功！", "多个文件转换成网页失败！",
                       &Public::DocumentConversion);
}

DESKPANEL_EXPORT int DownloadFileFromPersonDiskAndConversion(std::vector<crest::FileItem>* files,
                                                             const char* folder) {
    return ForwardList("DownloadFileFromPersonDiskAndConversion", "下载我的空间资料函数", files,
                       folder, "下载我的空间资料成功！", "下载我的空间资料失败！",
                       &Public::DownloadFilesFromPersonDiskAndConversion);
}

DESKPANEL_EXPORT int DownloadFilesFromDigitalResourceAndConversion(
    std::vector<crest::FileItem>* files, const char* folder) {
    return ForwardList("DownloadFilesFromDigitalResourceAndConversion", "下载数字化资源库资料函数",
                       files, folder, "下载数字化资源库资料成功！", "下载数字化资源库资料失败！",
                       &Public::DownloadFilesFromDigitalResourceAndConversion);
}

DESKPANEL_EXPORT int DownloadFilesFromRecordedCenter(std::vector<crest::FileItem>* files,
                                                     const char* folder) {
    return ForwardList("DownloadFilesFromRecordedCenter", "下载录播视频函数", files, folder,
                       "下载录播视频成功！", "下载录播视频失败！",
                       [](std::vector<FileItem>* items, std::string dir) {
                           // This routine takes the list itself and not a pointer, hence the small
                           // adapter. The pointer is not null here, since ForwardList has already
                           // turned a null list away.
                           return Public::DownloadFilesFromRecordedCenter(*items, std::move(dir));
                       });
}
