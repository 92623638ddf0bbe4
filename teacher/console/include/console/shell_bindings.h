#pragma once
// The shell's bindings and helpers that the console and the lecture screen
// call: the class module (`Deskpanel`, loaded once by file name, each export
// looked up at every call), the subject tools (`Kitbag`), the group-teaching
// view (`Viewdeck`), the device-management program, the photo download, the
// QR picture, the leftover class recording and the browser runtime's
// shutdown. The module handles live inside the binding object; the console
// asks it whether a module is loaded.
//
// One object per program, made by the shell; tests use RecordingBindings.
// Every call runs on the UI thread unless it says otherwise; none throws.
// A missing module or export makes a call a logged no-operation, as each
// wrapper's own comment in the implementation says.
//
// This header is also the shell's (target lectern_console_api): it depends
// on nothing of the console.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "comm/file_item.h"
#include "comm/msg_send_data.h"
#include "platform/win/types.h"

namespace lectern {

using crest::win::Hwnd;
using crest::win::ThreadId;

// A textbook the chooser returns: its name and the address it opens.
struct TextbookLink {
    std::string name;
    std::string target;
};

// One student of the lesson as the question window gets it.
struct QuestionStudent {
    std::string StudentIP;
    std::string StudentID;
    std::string StudentName;
};

// The six texts of the current class (course-class id and name, course
// number and name, subject id and name), as the question window gets them.
struct QuestionClass {
    std::string texts[6];
};

// The roll call's lesson context, in the order the class module takes it.
struct RollCallContext {
    std::string token;
    std::string course_no;
    std::string course_name;
    std::string course_class_id;
    std::string course_class_name;
    std::string update_time;     // of the chosen course class
    std::string student_folder;  // "StudentData", where the roll call writes its list
};

// Material sharing's context: the user and the hub's FTP account.
struct MaterialShareContext {
    std::string user_id;
    std::string ftp_host;
    std::string ftp_user;
    std::string ftp_password;
    std::string ftp_port;
};

// The scheduled lesson fields the question text uses.
struct QuestionLesson {
    std::string ScheduleID;
    std::string ClassHourNO;
    std::string ClassHourName;
};

// The teaching-plan window's context, in the order the class module takes it.
struct TeachPlanContext {
    std::string platform_ip;
    std::string platform_port;
    std::string token;
    std::string user_id;
    std::vector<std::pair<std::string, std::string>> subjects;  // (id, name)
    std::string subject_id;                                     // the current class's subject
    std::string school_id;
};

// The add-file dialog's context, in the order the class module takes it.
struct AddFileContext {
    std::string platform_base;  // "http://" + address + ":" + port + "/"
    std::string web_base;
    std::string token;
    std::string user_id;
    std::string pc_folder;
    std::string shown_name;  // the material the lecture screen shows
};

class ShellBindings {
  public:
    virtual ~ShellBindings() = default;

    // ---- class module ----
    // Loads the class module from the program folder and hands it the log
    // folder first; false when it could not be loaded (the console's
    // m_hDeskpanel stays empty).
    virtual bool LoadDeskpanel() = 0;
    virtual bool IsDeskpanelLoaded() const = 0;
    // Frees the module (the exit sequence).
    virtual void FreeDeskpanel() = 0;
    // mode "eBoard", "Normal" or "Desktop"; `folder` the pictures' folder.
    virtual void CallShowEBoardWnd(Hwnd owner, const std::string& mode, const std::string& folder,
                                   ThreadId net_thread) = 0;
    virtual void CallCloseEBoardWnd() = 0;
    virtual void CallCloseEboardWnd_() = 0;
    virtual void CallShowEPenWnd() = 0;
    virtual void CallHideEPenWnd() = 0;
    // Clears the drawing on the pen canvas.
    virtual void CallClearScreen() = 0;
    // The message thread receives the roll call's texts.
    virtual void CallShowRollCallWnd(Hwnd owner, const std::string& platform_ip,
                                     const std::string& platform_port,
                                     const RollCallContext& context, ThreadId net_thread) = 0;
    virtual void CallCloseRollCallWnd() = 0;
    // The students and the lesson's materials with the sharing context.
    virtual void CallMaterialShare(Hwnd owner, ThreadId net_thread,
                                   const MaterialShareContext& context,
                                   const std::vector<std::string>& students,
                                   const std::vector<crest::FileItem>& files) = 0;
    virtual void CallStudentQuestion(
        Hwnd owner, const std::vector<crest::comm::StudentQuestionItem>& items) = 0;
    // The lesson-file wrappers: web base, the FTP server's address, user and
    // password, the teacher id and the course-class name first.
    virtual void CallUpLoadClassFile(const std::string& web_base, const std::string& ftp_url,
                                     const std::string& ftp_user, const std::string& ftp_password,
                                     const std::string& teacher_id, const std::string& class_name,
                                     const std::vector<crest::FileItem>& files) = 0;
    // False when the class module saved nothing because the save failed (a
    // file not copied or sent, the record refused); true when it saved the
    // lesson or there was no save to make (no teacher, share or module).
    virtual bool CallSaveClass(const std::string& web_base, const std::string& ftp_url,
                               const std::string& ftp_user, const std::string& ftp_password,
                               const std::string& teacher_id, const std::string& class_name,
                               const std::string& start_time,
                               const std::vector<crest::FileItem>& files) = 0;
    // The previous lesson's course name, FTP path, storage point and remark;
    // true when the module answered 1.
    virtual bool CallGetSaveClassInfo(const std::string& web_base, const std::string& teacher_id,
                                      const std::string& class_name, std::string& course_name,
                                      std::string& ftp_path, std::string& stored_at,
                                      std::string& remark) = 0;
    // Restores the previous lesson's materials into `files` (emptied first).
    virtual void CallRecoverClass(const std::string& web_base, const std::string& ftp_url,
                                  const std::string& ftp_user, const std::string& ftp_password,
                                  const std::string& teacher_id, const std::string& class_name,
                                  const std::string& extra,
                                  std::vector<crest::FileItem>& files) = 0;

    // ---- material sources and their downloads (class module) ----
    // True when the loaded module has the export `name` (looked up now).
    virtual bool HasDeskpanelExport(const std::string& name) const = 0;
    // The modeless source windows. They append the teacher's choice to
    // `materials`, which must outlive them.
    virtual void CallTeachPlan(Hwnd owner, const TeachPlanContext& context,
                               std::vector<crest::FileItem>* materials) = 0;
    virtual void CallLocalComputer(Hwnd owner, std::vector<crest::FileItem>* materials) = 0;
    virtual void CallUDisk(Hwnd owner, std::vector<crest::FileItem>* materials) = 0;
    virtual void CallRecordedCenter(Hwnd owner, const std::string& web_base,
                                    const std::string& user_id,
                                    std::vector<crest::FileItem>* materials) = 0;
    // Copy, download and convert `files` into `folder`, changing the list as
    // the module does. The module's answer (1 success), or none when the
    // export is missing. These may run on a worker thread while the module
    // stays loaded.
    virtual std::optional<int> CallFileCopyAndConversion(std::vector<crest::FileItem>& files,
                                                         const std::string& folder) = 0;
    virtual std::optional<int> CallDownloadFileFromPersonDiskAndConversion(
        std::vector<crest::FileItem>& files, const std::string& folder) = 0;
    virtual std::optional<int> CallDownloadFilesFromRecordedCenter(
        std::vector<crest::FileItem>& files, const std::string& folder) = 0;
    // The modal add-file dialog; the picked files are appended to `files`.
    virtual void CallAddFile(Hwnd owner, std::vector<crest::FileItem>* files,
                             const AddFileContext& context) = 0;

    // ---- subject tools ----
    virtual void CallOpenHelpWnd(Hwnd owner, const std::string& page) = 0;
    // `books` belongs to the caller and must outlive the chooser.
    virtual void CallOpenAddBook(Hwnd owner, const std::string& study_level,
                                 std::vector<TextbookLink>* books) = 0;
    virtual void CallOpenQuestionWnd(Hwnd owner, const std::string& platform_ip,
                                     const std::string& platform_port, const std::string& user_id,
                                     const std::string& user_name, const std::string& token,
                                     const QuestionClass& current_class,
                                     const QuestionLesson& lesson, ThreadId net_thread,
                                     const std::vector<QuestionStudent>& students) = 0;

    // ---- group-teaching view (acts only in the group-teaching edition) ----
    virtual void LoadViewdeck(const std::string& parameters) = 0;
    virtual bool IsViewdeckLoaded() const = 0;
    virtual void UnloadViewdeck() = 0;
    virtual int CallShowViewdeck() = 0;
    virtual void CallHideViewdeck() = 0;
    virtual void CallNotifyToViewdeck(const std::string& text) = 0;

    // ---- programs and helpers ----
    // The device-management program; false when it was not opened (the
    // binding prompts itself). `login_kind` 3 and 4 are refused.
    virtual bool OpenHallkeeper(int user_type, int login_kind, const std::string& token,
                                const std::string& suffix, const std::string& platform_ip,
                                const std::string& platform_port, Hwnd owner) = 0;
    // True when the photo at `url` was written to `path`. Any thread.
    virtual bool DownloadPhoto(const std::string& url, const std::string& path) = 0;
    // Writes the QR picture of `text`; false when it could not.
    virtual bool GenerateQRCodeBmp(const std::string& text, const std::string& path) = 0;
    // Stops a class recording that a previous run left open.
    virtual void StopLeftoverRecording() = 0;
    // The embedded browser runtime's shutdown (the exit sequence).
    virtual void ShutdownBrowser() = 0;
};

}  // namespace lectern
