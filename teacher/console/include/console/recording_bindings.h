#pragma once
// ShellBindings that record every call with its arguments and do nothing
// else: the double for tests of the console and of the windows that call
// the bindings, and the program's bindings until the shell's real ones are
// in (each call is then logged as not available).
//
// Calls may come from any thread; the record is guarded by its mutex.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "console/shell_bindings.h"

namespace lectern {

struct BindingCall {
    std::string name;               // the wrapper's name, e.g. "CallShowEBoardWnd"
    std::vector<std::string> args;  // its text and number arguments, in order
};

class RecordingBindings : public ShellBindings {
  public:
    enum class Mode {
        kRecord,   // keep every call (tests)
        kLogOnly,  // write "<name>: not available in this build" to the main log instead
    };
    explicit RecordingBindings(Mode mode = Mode::kRecord) : mode_(mode) {}

    // What the recorded calls answer.
    bool deskpanel_loads = true;
    bool viewdeck_loads = true;
    bool hallkeeper_opens = true;
    bool photo_downloads = true;
    bool qr_written = true;
    int save_class_info = 0;  // 1: CallGetSaveClassInfo answers with the texts below
    bool class_saves = true;  // CallSaveClass's answer
    std::string saved_course_name, saved_ftp_path, saved_at, saved_remark;
    std::vector<crest::FileItem> recovered_files;  // what CallRecoverClass restores
    std::vector<TextbookLink> chosen_books;        // what CallOpenAddBook adds
    std::function<void()> browser_shutdown;        // what ShutdownBrowser runs, if anything
    // Exports the class module lacks (HasDeskpanelExport; the calls to
    // them are still recorded but answer nothing and change nothing).
    std::vector<std::string> missing_exports;
    std::vector<crest::FileItem> source_files;  // what the source windows and AddFile append
    int conversion_answer = 1;                  // the copy and download calls' answer
    // Runs inside the copy and download calls (on the caller's thread) with
    // the list they were given, which it may change.
    std::function<void(std::vector<crest::FileItem>&)> during_conversion;

    // The calls so far, oldest first.
    std::vector<BindingCall> Calls() const;
    // The names of the calls so far.
    std::vector<std::string> Names() const;
    // The calls named `name`.
    std::vector<BindingCall> CallsTo(const std::string& name) const;
    void Clear();

    bool LoadDeskpanel() override;
    bool IsDeskpanelLoaded() const override;
    void FreeDeskpanel() override;
    void CallShowEBoardWnd(Hwnd owner, const std::string& mode, const std::string& folder,
                           ThreadId net_thread) override;
    void CallCloseEBoardWnd() override;
    void CallCloseEboardWnd_() override;
    void CallShowEPenWnd() override;
    void CallHideEPenWnd() override;
    void CallClearScreen() override;
    void CallShowRollCallWnd(Hwnd owner, const std::string& platform_ip,
                             const std::string& platform_port, const RollCallContext& context,
                             ThreadId net_thread) override;
    void CallCloseRollCallWnd() override;
    void CallMaterialShare(Hwnd owner, ThreadId net_thread, const MaterialShareContext& context,
                           const std::vector<std::string>& students,
                           const std::vector<crest::FileItem>& files) override;
    void CallStudentQuestion(Hwnd owner,
                             const std::vector<crest::comm::StudentQuestionItem>& items) override;
    void CallUpLoadClassFile(const std::string& web_base, const std::string& ftp_url,
                             const std::string& ftp_user, const std::string& ftp_password,
                             const std::string& teacher_id, const std::string& class_name,
                             const std::vector<crest::FileItem>& files) override;
    bool CallSaveClass(const std::string& web_base, const std::string& ftp_url,
                       const std::string& ftp_user, const std::string& ftp_password,
                       const std::string& teacher_id, const std::string& class_name,
                       const std::string& start_time,
                       const std::vector<crest::FileItem>& files) override;
    bool CallGetSaveClassInfo(const std::string& web_base, const std::string& teacher_id,
                              const std::string& class_name, std::string& course_name,
                              std::string& ftp_path, std::string& stored_at,
                              std::string& remark) override;
    void CallRecoverClass(const std::string& web_base, const std::string& ftp_url,
                          const std::string& ftp_user, const std::string& ftp_password,
                          const std::string& teacher_id, const std::string& class_name,
                          const std::string& extra, std::vector<crest::FileItem>& files) override;
    bool HasDeskpanelExport(const std::string& name) const override;
    void CallTeachPlan(Hwnd owner, const TeachPlanContext& context,
                       std::vector<crest::FileItem>* materials) override;
    void CallLocalComputer(Hwnd owner, std::vector<crest::FileItem>* materials) override;
    void CallUDisk(Hwnd owner, std::vector<crest::FileItem>* materials) override;
    void CallRecordedCenter(Hwnd owner, const std::string& web_base, const std::string& user_id,
                            std::vector<crest::FileItem>* materials) override;
    std::optional<int> CallFileCopyAndConversion(std::vector<crest::FileItem>& files,
                                                 const std::string& folder) override;
    std::optional<int> CallDownloadFileFromPersonDiskAndConversion(
        std::vector<crest::FileItem>& files, const std::string& folder) override;
    std::optional<int> CallDownloadFilesFromRecordedCenter(std::vector<crest::FileItem>& files,
                                                           const std::string& folder) override;
    void CallAddFile(Hwnd owner, std::vector<crest::FileItem>* files,
                     const AddFileContext& context) override;
    void CallOpenHelpWnd(Hwnd owner, const std::string& page) override;
    void CallOpenAddBook(Hwnd owner, const std::string& study_level,
                         std::vector<TextbookLink>* books) override;
    void CallOpenQuestionWnd(Hwnd owner, const std::string& platform_ip,
                             const std::string& platform_port, const std::string& user_id,
                             const std::string& user_name, const std::string& token,
                             const QuestionClass& current_class, const QuestionLesson& lesson,
                             ThreadId net_thread,
                             const std::vector<QuestionStudent>& students) override;
    void LoadViewdeck(const std::string& parameters) override;
    bool IsViewdeckLoaded() const override;
    void UnloadViewdeck() override;
    int CallShowViewdeck() override;
    void CallHideViewdeck() override;
    void CallNotifyToViewdeck(const std::string& text) override;
    bool OpenHallkeeper(int user_type, int login_kind, const std::string& token,
                        const std::string& suffix, const std::string& platform_ip,
                        const std::string& platform_port, Hwnd owner) override;
    bool DownloadPhoto(const std::string& url, const std::string& path) override;
    bool GenerateQRCodeBmp(const std::string& text, const std::string& path) override;
    void StopLeftoverRecording() override;
    void ShutdownBrowser() override;

  private:
    void Record(std::string name, std::vector<std::string> args = {});
    // Records a source window's call and appends source_files when it exists.
    void OpenSource(const char* name, std::vector<std::string> args,
                    std::vector<crest::FileItem>* materials);
    std::optional<int> Convert(const char* name, std::vector<crest::FileItem>& files,
                               const std::string& folder);

    Mode mode_;
    mutable std::mutex mutex_;  // guards the fields below
    std::vector<BindingCall> calls_;
    bool deskpanel_loaded_ = false;
    bool viewdeck_loaded_ = false;
};

}  // namespace lectern
