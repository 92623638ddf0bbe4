#include "callprogram/program_bindings.h"

#include "callprogram/ftp_target.h"
#include "callprogram/hallkeeper.h"
#include "callprogram/leftover_recording.h"
#include "callprogram/question_text.h"
#include "shell/photo_download.h"
#include "shell/qr_code_bmp.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

bool GroupTeaching() { return g_nGroupTeach == 1; }

}  // namespace

ProgramBindings::ProgramBindings(ProgramBindingsOptions options)
    : options_(std::move(options)), kitbag_(options_.kitbag ? *options_.kitbag : ProgramKitbag()) {}

bool ProgramBindings::LoadDeskpanel() { return deskpanel_.LoadDeskpanel(g_strExeDir, g_strLogDir); }
bool ProgramBindings::IsDeskpanelLoaded() const { return deskpanel_.loaded(); }
void ProgramBindings::FreeDeskpanel() { deskpanel_.Free(); }

void ProgramBindings::CallShowEBoardWnd(Hwnd owner, const std::string& mode,
                                        const std::string& folder, ThreadId net_thread) {
    deskpanel_.CallShowEBoardWnd(owner, mode, folder, net_thread, GroupTeaching());
}

void ProgramBindings::CallCloseEBoardWnd() { deskpanel_.CallCloseEBoardWnd(); }
void ProgramBindings::CallCloseEboardWnd_() { deskpanel_.CallCloseEboardWnd_(); }
void ProgramBindings::CallShowEPenWnd() { deskpanel_.CallShowEPenWnd(); }
void ProgramBindings::CallHideEPenWnd() { deskpanel_.CallHideEPenWnd(); }
void ProgramBindings::CallClearScreen() { deskpanel_.CallClearScreen(); }

void ProgramBindings::CallShowRollCallWnd(Hwnd owner, const std::string& platform_ip,
                                          const std::string& platform_port,
                                          const RollCallContext& context, ThreadId net_thread) {
    deskpanel_.CallShowRollCallWnd(owner, platform_ip, platform_port, context, net_thread);
}

void ProgramBindings::CallCloseRollCallWnd() { deskpanel_.CallCloseRollCallWnd(); }

void ProgramBindings::CallMaterialShare(Hwnd owner, ThreadId net_thread,
                                        const MaterialShareContext& context,
                                        const std::vector<std::string>& students,
                                        const std::vector<crest::FileItem>& files) {
    deskpanel_.CallMaterialShare(owner, net_thread, context, students, files);
}

void ProgramBindings::CallStudentQuestion(
    Hwnd owner, const std::vector<crest::comm::StudentQuestionItem>& items) {
    deskpanel_.CallStudentQuestion(owner, items);
}

void ProgramBindings::CallUpLoadClassFile(const std::string& web_base, const std::string& ftp_url,
                                          const std::string& ftp_user,
                                          const std::string& ftp_password,
                                          const std::string& teacher_id,
                                          const std::string& class_name,
                                          const std::vector<crest::FileItem>& files) {
    deskpanel_.CallUpLoadClassFile(web_base, ftp_url, ftp_user, ftp_password, teacher_id,
                                   class_name, files);
}

bool ProgramBindings::CallSaveClass(const std::string& web_base, const std::string& ftp_url,
                                    const std::string& ftp_user, const std::string& ftp_password,
                                    const std::string& teacher_id, const std::string& class_name,
                                    const std::string& start_time,
                                    const std::vector<crest::FileItem>& files) {
    return deskpanel_.CallSaveClass(web_base, ftp_url, ftp_user, ftp_password, teacher_id,
                                    class_name, start_time, files, CurrentHourMinute());
}

bool ProgramBindings::CallGetSaveClassInfo(const std::string& web_base,
                                           const std::string& teacher_id,
                                           const std::string& class_name, std::string& course_name,
                                           std::string& ftp_path, std::string& stored_at,
                                           std::string& remark) {
    return deskpanel_.CallGetSaveClassInfo(web_base, teacher_id, class_name, course_name, ftp_path,
                                           stored_at, remark);
}

void ProgramBindings::CallRecoverClass(const std::string& web_base, const std::string& ftp_url,
                                       const std::string& ftp_user, const std::string& ftp_password,
                                       const std::string& teacher_id, const std::string& class_name,
                                       const std::string& extra,
                                       std::vector<crest::FileItem>& files) {
    deskpanel_.CallRecoverClass(web_base, ftp_url, ftp_user, ftp_password, teacher_id, class_name,
                                extra, files);
}

bool ProgramBindings::HasDeskpanelExport(const std::string& name) const {
    return deskpanel_.HasExport(name.c_str());
}

void ProgramBindings::CallTeachPlan(Hwnd owner, const TeachPlanContext& context,
                                    std::vector<crest::FileItem>* materials) {
    deskpanel_.CallTeachPlan(owner, context, materials);
}

void ProgramBindings::CallLocalComputer(Hwnd owner, std::vector<crest::FileItem>* materials) {
    deskpanel_.CallLocalComputer(owner, materials);
}

void ProgramBindings::CallUDisk(Hwnd owner, std::vector<crest::FileItem>* materials) {
    deskpanel_.CallUDisk(owner, materials);
}

void ProgramBindings::CallRecordedCenter(Hwnd owner, const std::string& web_base,
                                         const std::string& user_id,
                                         std::vector<crest::FileItem>* materials) {
    deskpanel_.CallRecordedCenter(owner, web_base, user_id, materials);
}

std::optional<int> ProgramBindings::CallFileCopyAndConversion(std::vector<crest::FileItem>& files,
                                                              const std::string& folder) {
    return deskpanel_.CallFileCopyAndConversion(files, folder);
}

std::optional<int> ProgramBindings::CallDownloadFileFromPersonDiskAndConversion(
    std::vector<crest::FileItem>& files, const std::string& folder) {
    return deskpanel_.CallDownloadFileFromPersonDiskAndConversion(files, folder);
}

std::optional<int> ProgramBindings::CallDownloadFilesFromRecordedCenter(
    std::vector<crest::FileItem>& files, const std::string& folder) {
    return deskpanel_.CallDownloadFilesFromRecordedCenter(files, folder);
}

void ProgramBindings::CallAddFile(Hwnd owner, std::vector<crest::FileItem>* files,
                                  const AddFileContext& context) {
    deskpanel_.CallAddFile(owner, files, context);
}

void ProgramBindings::CallOpenHelpWnd(Hwnd owner, const std::string& page) {
    kitbag_.CallOpenHelpWnd(owner, page);
}

void ProgramBindings::CallOpenAddBook(Hwnd owner, const std::string& study_level,
                                      std::vector<TextbookLink>* books) {
    kitbag_.CallOpenAddBook(owner, study_level, books);
}

void ProgramBindings::CallOpenQuestionWnd(Hwnd owner, const std::string& platform_ip,
                                          const std::string& platform_port,
                                          const std::string& user_id, const std::string& user_name,
                                          const std::string& token,
                                          const QuestionClass& current_class,
                                          const QuestionLesson& lesson, ThreadId net_thread,
                                          const std::vector<QuestionStudent>& students) {
    QuestionTextInput input{platform_ip,   platform_port, user_id,    user_name,  token,
                            current_class, lesson,        net_thread, g_strLogDir};
    kitbag_.CallOpenQuestionWnd(owner, BuildQuestionParameterText(input),
                                BuildQuestionStudentsJson(students), token);
}

void ProgramBindings::LoadViewdeck(const std::string& parameters) {
    viewdeck_.LoadViewdeck(GroupTeaching(), g_strExeDir, parameters, deskpanel_.library());
}

bool ProgramBindings::IsViewdeckLoaded() const { return viewdeck_.loaded(); }
void ProgramBindings::UnloadViewdeck() { viewdeck_.UnloadViewdeck(); }
int ProgramBindings::CallShowViewdeck() { return viewdeck_.CallShowViewdeck(); }
void ProgramBindings::CallHideViewdeck() { viewdeck_.CallHideViewdeck(); }

void ProgramBindings::CallNotifyToViewdeck(const std::string& text) {
    viewdeck_.CallNotifyToViewdeck(GroupTeaching(), text);
}

bool ProgramBindings::OpenHallkeeper(int user_type, int login_kind, const std::string& token,
                                     const std::string& suffix, const std::string& platform_ip,
                                     const std::string& platform_port, Hwnd owner) {
    return lectern::OpenHallkeeper(user_type, login_kind, token, suffix, platform_ip, platform_port,
                                   owner, options_.refusal_prompt);
}

bool ProgramBindings::DownloadPhoto(const std::string& url, const std::string& path) {
    return lectern::DownloadPhoto(url, path);
}

bool ProgramBindings::GenerateQRCodeBmp(const std::string& text, const std::string& path) {
    return lectern::GenerateQRCodeBmp(text, path);
}

void ProgramBindings::StopLeftoverRecording() { lectern::StopLeftoverRecording(); }

void ProgramBindings::ShutdownBrowser() {
    if (options_.browser_shutdown) options_.browser_shutdown();
}

}  // namespace lectern
