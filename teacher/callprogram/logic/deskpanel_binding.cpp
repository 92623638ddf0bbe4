#include "callprogram/deskpanel_binding.h"

#include <glog/logging.h>

#include "callprogram/ftp_target.h"
#include "deskpanel/exports.h"

namespace lectern {
namespace {

constexpr const char* kNotLoaded = "LoadLibrary Deskpanel.dll FAILED!";

}  // namespace

template <class Fn>
Fn* DeskpanelBinding::Export(const char* name, bool quiet) const {
    if (!library_) {
        if (quiet) {
            LOG(INFO) << kNotLoaded;
        } else {
            LOG(ERROR) << kNotLoaded;
        }
        return nullptr;
    }
    return library_->FindAs<Fn>(name);
}

bool DeskpanelBinding::LoadDeskpanel(const std::string& program_folder,
                                     const std::string& log_folder) {
    std::string folder = program_folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::string error;
    // By absolute path: the library finds its own dependencies beside it.
    library_ = crest::dl::Library::Load(folder + deskpanel::kDeskpanelLibrary, &error);
    if (!library_) LOG(ERROR) << "Deskpanel: " << error;
    CallLogFilePath(log_folder);
    return loaded();
}

void DeskpanelBinding::CallLogFilePath(const std::string& log_folder) {
    auto* fn = Export<LogFilePathFn>("LogFilePath");
    if (fn == nullptr) return;
    fn(log_folder.c_str());
    LOG(INFO) << "设置日志目录：" << log_folder;
}

void DeskpanelBinding::CallShowEBoardWnd(Hwnd owner, const std::string& mode,
                                         const std::string& folder, ThreadId host_thread,
                                         bool group_teaching) {
    auto* fn = Export<ShowEBoardWndFn>("ShowEBoardWnd");
    if (fn == nullptr) return;
    LOG(INFO) << "打开电子黑板界面!" << mode;
    fn(owner, mode.c_str(), folder.c_str(), host_thread, group_teaching);
    LOG(INFO) << "打开电子黑板界面成功!" << mode;
}

void DeskpanelBinding::CallCloseEBoardWnd() {
    auto* fn = Export<CloseEBoardWndFn>("CloseEBoardWnd");
    if (fn == nullptr) return;
    LOG(INFO) << "关闭电子黑板界面(在标准模式下使用)!";
    fn();
    LOG(INFO) << "关闭电子黑板界面(在标准模式下使用)成功!";
}

void DeskpanelBinding::CallCloseEboardWnd_() {
    auto* fn = Export<CloseEboardWnd_Fn>("CloseEboardWnd_");
    if (fn == nullptr) return;
    LOG(INFO) << "关闭电子黑板!";
    fn();
    LOG(INFO) << "关闭电子黑板成功!";
}

void DeskpanelBinding::CallShowEPenWnd() {
    auto* fn = Export<ShowEPenWndFn>("ShowEPenWnd");
    if (fn == nullptr) return;
    LOG(INFO) << "显示Inkwell!";
    fn();
    LOG(INFO) << "显示Inkwell成功!";
}

void DeskpanelBinding::CallHideEPenWnd() {
    auto* fn = Export<HideEPenWndFn>("HideEPenWnd");
    if (fn == nullptr) return;
    LOG(INFO) << "隐藏Inkwell!";
    fn();
    LOG(INFO) << "隐藏Inkwell成功!";
}

void DeskpanelBinding::CallClearScreen() {
    auto* fn = Export<ClearScreenFn>("ClearScreen");
    if (fn == nullptr) return;
    LOG(INFO) << "清屏";
    fn();
}

void DeskpanelBinding::CallShowRollCallWnd(Hwnd owner, const std::string& platform_ip,
                                           const std::string& platform_port,
                                           const RollCallContext& c, ThreadId host_thread) {
    auto* fn = Export<ShowRollCallWndFn>("ShowRollCallWnd");
    if (fn == nullptr) return;
    const std::string base = "http://" + platform_ip + ":" + platform_port + "/";
    LOG(INFO) << "打开电子点名!";
    // The roll call may switch the class: its class chooser stays usable.
    fn(owner, base.c_str(), c.token.c_str(), c.course_no.c_str(), c.course_name.c_str(),
       c.course_class_id.c_str(), c.course_class_name.c_str(), c.update_time.c_str(),
       c.student_folder.c_str(), host_thread, true);
    LOG(INFO) << "电子点名courseclassid：" << c.course_class_id << "courseclassname："
              << c.course_class_name;
}

void DeskpanelBinding::CallCloseRollCallWnd() {
    auto* fn = Export<CloseRollCallWndFn>("CloseRollCallWnd");
    if (fn == nullptr) return;
    LOG(INFO) << "关闭电子点名!";
    fn();
    LOG(INFO) << "关闭电子点名成功!";
}

void DeskpanelBinding::CallMaterialShare(Hwnd owner, ThreadId host_thread,
                                         const MaterialShareContext& c,
                                         const std::vector<std::string>& students,
                                         const Files& files) {
    auto* fn = Export<MaterialShareFn>("MaterialShare");
    if (fn == nullptr) return;
    LOG(INFO) << "打开资料共享界面!";
    fn(owner, host_thread, c.user_id.c_str(), c.ftp_host.c_str(), c.ftp_user.c_str(),
       c.ftp_password.c_str(), c.ftp_port.c_str(), &students, &files);
    LOG(INFO) << "打开资料共享界面成功!";
}

void DeskpanelBinding::CallStudentQuestion(
    Hwnd owner, const std::vector<crest::comm::StudentQuestionItem>& items) {
    auto* fn = Export<StudentQuestionFn>("StudentQuestion");
    if (fn == nullptr) return;
    LOG(INFO) << "打开学生提问界面!";
    fn(owner, &items);
    LOG(INFO) << "打开学生提问界面成功!";
}

void DeskpanelBinding::CallUpLoadClassFile(const std::string& web, const std::string& ftp_address,
                                           const std::string& ftp_user,
                                           const std::string& ftp_password,
                                           const std::string& teacher_id,
                                           const std::string& class_name, const Files& files) {
    if (teacher_id.empty()) return;
    const std::optional<FtpTarget> ftp = SplitFtpAddress(ftp_address);
    if (!ftp) return;
    auto* fn = Export<UpLoadClassFileFn>("UpLoadClassFile", true);
    if (fn == nullptr) return;
    LOG(INFO) << "保存课堂信息-资料上传!";
    try {
        fn(web.c_str(), ftp->host.c_str(), ftp_user.c_str(), ftp_password.c_str(),
           ftp->port.c_str(), teacher_id.c_str(), class_name.c_str(), &files, ftp->folder.c_str());
    } catch (...) {
        LOG(ERROR) << "保存课堂信息-资料上传失败!";
    }
    LOG(INFO) << "保存课堂信息-资料上传-调用结束!";
}

bool DeskpanelBinding::CallSaveClass(const std::string& web, const std::string& ftp_address,
                                     const std::string& ftp_user, const std::string& ftp_password,
                                     const std::string& teacher_id, const std::string& class_name,
                                     const std::string& start_time, const Files& files,
                                     const std::string& now_hhmm) {
    if (teacher_id.empty()) return true;
    const std::optional<FtpTarget> ftp = SplitFtpAddress(ftp_address);
    if (!ftp) return true;
    auto* fn = Export<SaveClassFn>("SaveClass", true);
    if (fn == nullptr) return true;
    const std::string lesson_time = LessonTimeText(start_time, now_hhmm);
    const std::string first_file = files.empty() ? std::string() : files.front().Name;
    int saved = 0;
    try {
        saved = fn(web.c_str(), ftp->host.c_str(), ftp_user.c_str(), ftp_password.c_str(),
                   ftp->port.c_str(), teacher_id.c_str(), class_name.c_str(), lesson_time.c_str(),
                   first_file.c_str(), &files, ftp->folder.c_str());
    } catch (...) {
        saved = 0;
    }
    if (saved != 0) {
        LOG(INFO) << "课堂信息保存成功!";
    } else {
        LOG(ERROR) << "课堂信息保存失败!";
    }
    return saved != 0;
}

bool DeskpanelBinding::CallGetSaveClassInfo(const std::string& web, const std::string& teacher_id,
                                            const std::string& class_name, std::string& course_name,
                                            std::string& file_ftp_path, std::string& store_point,
                                            std::string& remark) {
    if (teacher_id.empty() && loaded()) {
        LOG(ERROR) << kNotLoaded;
        return false;
    }
    auto* fn = Export<GetSaveClassInfoFn>("GetSaveClassInfo");
    if (fn == nullptr) return false;
    LOG(INFO) << "获取上一堂课信息!";
    const int found = fn(web.c_str(), teacher_id.c_str(), class_name.c_str(), &course_name,
                         &file_ftp_path, &store_point, &remark);
    if (found == 1) {
        LOG(INFO) << "获取上一堂课信息成功!";
    } else {
        LOG(ERROR) << "获取上一堂课信息失败!";
    }
    return found == 1;
}

void DeskpanelBinding::CallRecoverClass(const std::string& web, const std::string& ftp_address,
                                        const std::string& ftp_user,
                                        const std::string& ftp_password,
                                        const std::string& teacher_id,
                                        const std::string& class_name,
                                        const std::string& local_folder, Files& files) {
    if (teacher_id.empty()) return;
    files.clear();
    const std::optional<FtpTarget> ftp = SplitFtpAddress(ftp_address);
    if (!ftp) return;
    auto* fn = Export<RecoverClassFn>("RecoverClass");
    if (fn == nullptr) return;
    const int restored = fn(web.c_str(), ftp->host.c_str(), ftp_user.c_str(), ftp_password.c_str(),
                            ftp->port.c_str(), teacher_id.c_str(), class_name.c_str(),
                            ftp->folder.c_str(), local_folder.c_str(), &files);
    if (restored == 1) {
        LOG(INFO) << "恢复上一堂课信息成功!";
    } else {
        LOG(ERROR) << "恢复上一堂课信息失败!";
    }
}

bool DeskpanelBinding::HasExport(const char* name) const {
    return library_ != nullptr && library_->Find(name) != nullptr;
}

void DeskpanelBinding::CallTeachPlan(Hwnd owner, const TeachPlanContext& c, Files* materials) {
    auto* fn = Export<TeachPlanFn>("TeachPlan");
    if (fn == nullptr) return;
    fn(owner, c.platform_ip.c_str(), c.platform_port.c_str(), c.token.c_str(), c.user_id.c_str(),
       &c.subjects, c.subject_id.c_str(), c.school_id.c_str(), materials);
}

void DeskpanelBinding::CallLocalComputer(Hwnd owner, Files* materials) {
    if (auto* fn = Export<LocalComputerFn>("LocalComputer")) fn(owner, materials);
}

void DeskpanelBinding::CallUDisk(Hwnd owner, Files* materials) {
    if (auto* fn = Export<UDiskFn>("UDisk")) fn(owner, materials);
}

void DeskpanelBinding::CallRecordedCenter(Hwnd owner, const std::string& web_base,
                                          const std::string& user_id, Files* materials) {
    if (auto* fn = Export<RecordedCenterFn>("RecordedCenter"))
        fn(owner, web_base.c_str(), user_id.c_str(), materials);
}

std::optional<int> DeskpanelBinding::CallFileCopyAndConversion(Files& files,
                                                               const std::string& folder) {
    auto* fn = Export<FileCopyAndConversionFn>("FileCopyAndConversion");
    if (fn == nullptr) return std::nullopt;
    return fn(&files, folder.c_str());
}

std::optional<int> DeskpanelBinding::CallDownloadFileFromPersonDiskAndConversion(
    Files& files, const std::string& folder) {
    auto* fn = Export<DownloadFileFromPersonDiskAndConversionFn>(
        "DownloadFileFromPersonDiskAndConversion");
    if (fn == nullptr) return std::nullopt;
    return fn(&files, folder.c_str());
}

std::optional<int> DeskpanelBinding::CallDownloadFilesFromRecordedCenter(
    Files& files, const std::string& folder) {
    auto* fn = Export<DownloadFilesFromRecordedCenterFn>("DownloadFilesFromRecordedCenter");
    if (fn == nullptr) return std::nullopt;
    return fn(&files, folder.c_str());
}

void DeskpanelBinding::CallAddFile(Hwnd owner, Files* files, const AddFileContext& c) {
    auto* fn = Export<AddFileFn>("AddFile");
    if (fn == nullptr) return;
    fn(owner, files, c.platform_base.c_str(), c.web_base.c_str(), c.token.c_str(),
       c.user_id.c_str(), c.pc_folder.c_str(), c.shown_name.c_str());
}

}  // namespace lectern
