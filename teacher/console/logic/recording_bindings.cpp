#include "console/recording_bindings.h"

#include <glog/logging.h>

#include <algorithm>

namespace lectern {
namespace {

std::string Number(std::uint64_t value) { return std::to_string(value); }

std::string FileNames(const std::vector<crest::FileItem>& files) {
    std::string names;
    for (const crest::FileItem& file : files) names += (names.empty() ? "" : "|") + file.Name;
    return names;
}

}  // namespace

void RecordingBindings::Record(std::string name, std::vector<std::string> args) {
    if (mode_ == Mode::kLogOnly) {
        LOG(INFO) << name << ": not available in this build";
        return;
    }
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(name), std::move(args)});
}

std::vector<BindingCall> RecordingBindings::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingBindings::Names() const {
    std::vector<std::string> names;
    for (const BindingCall& call : Calls()) names.push_back(call.name);
    return names;
}

std::vector<BindingCall> RecordingBindings::CallsTo(const std::string& name) const {
    std::vector<BindingCall> found;
    for (const BindingCall& call : Calls())
        if (call.name == name) found.push_back(call);
    return found;
}

void RecordingBindings::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

bool RecordingBindings::LoadDeskpanel() {
    Record("LoadDeskpanel");
    std::lock_guard lock(mutex_);
    deskpanel_loaded_ = deskpanel_loads;
    return deskpanel_loaded_;
}

bool RecordingBindings::IsDeskpanelLoaded() const {
    std::lock_guard lock(mutex_);
    return deskpanel_loaded_;
}

void RecordingBindings::FreeDeskpanel() {
    Record("FreeDeskpanel");
    std::lock_guard lock(mutex_);
    deskpanel_loaded_ = false;
}

void RecordingBindings::CallShowEBoardWnd(Hwnd owner, const std::string& mode,
                                          const std::string& folder, ThreadId net_thread) {
    Record("CallShowEBoardWnd", {Number(owner), mode, folder, Number(net_thread)});
}

void RecordingBindings::CallCloseEBoardWnd() { Record("CallCloseEBoardWnd"); }
void RecordingBindings::CallCloseEboardWnd_() { Record("CallCloseEboardWnd_"); }
void RecordingBindings::CallShowEPenWnd() { Record("CallShowEPenWnd"); }
void RecordingBindings::CallHideEPenWnd() { Record("CallHideEPenWnd"); }
void RecordingBindings::CallClearScreen() { Record("CallClearScreen"); }

void RecordingBindings::CallShowRollCallWnd(Hwnd owner, const std::string& platform_ip,
                                            const std::string& platform_port,
                                            const RollCallContext& c, ThreadId net_thread) {
    Record("CallShowRollCallWnd", {Number(owner), platform_ip, platform_port, c.token, c.course_no,
                                   c.course_name, c.course_class_id, c.course_class_name,
                                   c.update_time, c.student_folder, Number(net_thread)});
}

void RecordingBindings::CallCloseRollCallWnd() { Record("CallCloseRollCallWnd"); }

void RecordingBindings::CallMaterialShare(Hwnd owner, ThreadId net_thread,
                                          const MaterialShareContext& c,
                                          const std::vector<std::string>& students,
                                          const std::vector<crest::FileItem>& files) {
    std::string joined;
    for (const std::string& s : students) joined += (joined.empty() ? "" : "|") + s;
    Record("CallMaterialShare", {Number(owner), Number(net_thread), c.user_id, c.ftp_host,
                                 c.ftp_user, c.ftp_password, c.ftp_port, joined, FileNames(files)});
}

void RecordingBindings::CallStudentQuestion(
    Hwnd owner, const std::vector<crest::comm::StudentQuestionItem>& items) {
    Record("CallStudentQuestion", {Number(owner), Number(items.size())});
}

void RecordingBindings::CallUpLoadClassFile(const std::string& web_base, const std::string& ftp_url,
                                            const std::string& ftp_user,
                                            const std::string& ftp_password,
                                            const std::string& teacher_id,
                                            const std::string& class_name,
                                            const std::vector<crest::FileItem>& files) {
    Record("CallUpLoadClassFile",
           {web_base, ftp_url, ftp_user, ftp_password, teacher_id, class_name, FileNames(files)});
}

bool RecordingBindings::CallSaveClass(const std::string& web_base, const std::string& ftp_url,
                                      const std::string& ftp_user, const std::string& ftp_password,
                                      const std::string& teacher_id, const std::string& class_name,
                                      const std::string& start_time,
                                      const std::vector<crest::FileItem>& files) {
    Record("CallSaveClass", {web_base, ftp_url, ftp_user, ftp_password, teacher_id, class_name,
                             start_time, FileNames(files)});
    return class_saves;
}

bool RecordingBindings::CallGetSaveClassInfo(const std::string& web_base,
                                             const std::string& teacher_id,
                                             const std::string& class_name,
                                             std::string& course_name, std::string& ftp_path,
                                             std::string& stored_at, std::string& remark) {
    Record("CallGetSaveClassInfo", {web_base, teacher_id, class_name});
    if (save_class_info != 1) return false;
    course_name = saved_course_name;
    ftp_path = saved_ftp_path;
    stored_at = saved_at;
    remark = saved_remark;
    return true;
}

void RecordingBindings::CallRecoverClass(const std::string& web_base, const std::string& ftp_url,
                                         const std::string& ftp_user,
                                         const std::string& ftp_password,
                                         const std::string& teacher_id,
                                         const std::string& class_name, const std::string& extra,
                                         std::vector<crest::FileItem>& files) {
    Record("CallRecoverClass",
           {web_base, ftp_url, ftp_user, ftp_password, teacher_id, class_name, extra});
    files = recovered_files;
}

bool RecordingBindings::HasDeskpanelExport(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return deskpanel_loaded_ &&
           std::find(missing_exports.begin(), missing_exports.end(), name) == missing_exports.end();
}

void RecordingBindings::OpenSource(const char* name, std::vector<std::string> args,
                                   std::vector<crest::FileItem>* materials) {
    Record(name, std::move(args));
    if (materials != nullptr && HasDeskpanelExport(name))
        materials->insert(materials->end(), source_files.begin(), source_files.end());
}

void RecordingBindings::CallTeachPlan(Hwnd owner, const TeachPlanContext& c,
                                      std::vector<crest::FileItem>* materials) {
    std::string subjects;
    for (const auto& [id, name] : c.subjects)
        subjects += (subjects.empty() ? "" : "|") + id + "=" + name;
    OpenSource("TeachPlan",
               {Number(owner), c.platform_ip, c.platform_port, c.token, c.user_id, subjects,
                c.subject_id, c.school_id},
               materials);
}

void RecordingBindings::CallLocalComputer(Hwnd owner, std::vector<crest::FileItem>* materials) {
    OpenSource("LocalComputer", {Number(owner)}, materials);
}

void RecordingBindings::CallUDisk(Hwnd owner, std::vector<crest::FileItem>* materials) {
    OpenSource("UDisk", {Number(owner)}, materials);
}

void RecordingBindings::CallRecordedCenter(Hwnd owner, const std::string& web_base,
                                           const std::string& user_id,
                                           std::vector<crest::FileItem>* materials) {
    OpenSource("RecordedCenter", {Number(owner), web_base, user_id}, materials);
}

std::optional<int> RecordingBindings::Convert(const char* name, std::vector<crest::FileItem>& files,
                                              const std::string& folder) {
    Record(name, {FileNames(files), folder});
    if (!HasDeskpanelExport(name)) return std::nullopt;
    if (during_conversion) during_conversion(files);
    return conversion_answer;
}

std::optional<int> RecordingBindings::CallFileCopyAndConversion(std::vector<crest::FileItem>& files,
                                                                const std::string& folder) {
    return Convert("FileCopyAndConversion", files, folder);
}

std::optional<int> RecordingBindings::CallDownloadFileFromPersonDiskAndConversion(
    std::vector<crest::FileItem>& files, const std::string& folder) {
    return Convert("DownloadFileFromPersonDiskAndConversion", files, folder);
}

std::optional<int> RecordingBindings::CallDownloadFilesFromRecordedCenter(
    std::vector<crest::FileItem>& files, const std::string& folder) {
    return Convert("DownloadFilesFromRecordedCenter", files, folder);
}

void RecordingBindings::CallAddFile(Hwnd owner, std::vector<crest::FileItem>* files,
                                    const AddFileContext& c) {
    OpenSource(
        "AddFile",
        {Number(owner), c.platform_base, c.web_base, c.token, c.user_id, c.pc_folder, c.shown_name},
        files);
}

void RecordingBindings::CallOpenHelpWnd(Hwnd owner, const std::string& page) {
    Record("CallOpenHelpWnd", {Number(owner), page});
}

void RecordingBindings::CallOpenAddBook(Hwnd owner, const std::string& study_level,
                                        std::vector<TextbookLink>* books) {
    Record("CallOpenAddBook", {Number(owner), study_level});
    if (books != nullptr) books->insert(books->end(), chosen_books.begin(), chosen_books.end());
}

void RecordingBindings::CallOpenQuestionWnd(Hwnd owner, const std::string& platform_ip,
                                            const std::string& platform_port,
                                            const std::string& user_id,
                                            const std::string& user_name, const std::string& token,
                                            const QuestionClass& current_class,
                                            const QuestionLesson& lesson, ThreadId net_thread,
                                            const std::vector<QuestionStudent>& students) {
    Record("CallOpenQuestionWnd", {Number(owner), platform_ip, platform_port, user_id, user_name,
                                   token, current_class.texts[0], lesson.ScheduleID,
                                   Number(net_thread), Number(students.size())});
}

void RecordingBindings::LoadViewdeck(const std::string& parameters) {
    Record("LoadViewdeck", {parameters});
    std::lock_guard lock(mutex_);
    viewdeck_loaded_ = viewdeck_loads;
}

bool RecordingBindings::IsViewdeckLoaded() const {
    std::lock_guard lock(mutex_);
    return viewdeck_loaded_;
}

void RecordingBindings::UnloadViewdeck() {
    Record("UnloadViewdeck");
    std::lock_guard lock(mutex_);
    viewdeck_loaded_ = false;
}

int RecordingBindings::CallShowViewdeck() {
    Record("CallShowViewdeck");
    return 0;
}

void RecordingBindings::CallHideViewdeck() { Record("CallHideViewdeck"); }

void RecordingBindings::CallNotifyToViewdeck(const std::string& text) {
    Record("CallNotifyToViewdeck", {text});
}

bool RecordingBindings::OpenHallkeeper(int user_type, int login_kind, const std::string& token,
                                       const std::string& suffix, const std::string& platform_ip,
                                       const std::string& platform_port, Hwnd owner) {
    Record("OpenHallkeeper", {std::to_string(user_type), std::to_string(login_kind), token, suffix,
                              platform_ip, platform_port, Number(owner)});
    return hallkeeper_opens;
}

bool RecordingBindings::DownloadPhoto(const std::string& url, const std::string& path) {
    Record("DownloadPhoto", {url, path});
    return photo_downloads;
}

bool RecordingBindings::GenerateQRCodeBmp(const std::string& text, const std::string& path) {
    Record("GenerateQRCodeBmp", {text, path});
    return qr_written;
}

void RecordingBindings::StopLeftoverRecording() { Record("StopLeftoverRecording"); }
void RecordingBindings::ShutdownBrowser() {
    Record("ShutdownBrowser");
    if (browser_shutdown) browser_shutdown();
}

}  // namespace lectern
