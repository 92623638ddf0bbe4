/*
 * Puts the class module, the subject tools and the group-teaching view behind one ShellBindings
 * object, so the console deals with a single interface. The class module and the view are loaded
 * and released through calls on this object, while the subject tools arrive already bound. The
 * view is initialised with the class module's handle, so LoadDeskpanel has to run before
 * LoadViewdeck if the view is to get one.
 */
#pragma once
// The teacher program's ShellBindings: the class module, the subject tools
// bound at start, the group-teaching view, the device-management program,
// the photo download, the QR picture, the leftover recording and the browser
// runtime's shutdown. The program folder, the log folder and the teaching
// edition are the start-up's (g_strExeDir, g_strLogDir, g_nGroupTeach), read
// at each call. No widgets: the windows the bindings show come as functions
// (program_windows.h gives the window house's).

#include <functional>
#include <memory>
#include <optional>

#include "callprogram/deskpanel_binding.h"
#include "callprogram/hallkeeper.h"
#include "callprogram/kitbag_binding.h"
#include "callprogram/viewdeck_binding.h"
#include "console/shell_bindings.h"

namespace lectern {

struct ProgramBindingsOptions {
    std::function<void()> browser_shutdown;  // what ShutdownBrowser runs; nothing when empty
    RefusalPrompt refusal_prompt;            // the device-management refusals' notice
    // Exports that are given but unbound are not the same as empty: the subject tools' calls then
    // log and do nothing.
    std::optional<KitbagExports> kitbag;     // the subject tools; the program's when empty
};

// Belongs to the UI thread, as the class module's and the view's bindings do; the three copy and
// download calls that return an optional are the exception.
class ProgramBindings : public ShellBindings {
  public:
    // KitbagCalls keeps its own copy of the exports, so a later SetProgramKitbag does not reach an
    // object already built.
    explicit ProgramBindings(ProgramBindingsOptions options = {});

    // Needs g_strExeDir and g_strLogDir set beforehand: the library is loaded from the one, and
    // its log starts in the other.
    bool LoadDeskpanel() override;
    bool IsDeskpanelLoaded() const override;
    // The view holds the class module's handle as a bare pointer, which does not keep the library
    // loaded, so it must not use that handle after this.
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
    // An address that ends right after the port gives three pieces at '/', one short of the four
    // needed, so nothing is uploaded.
    void CallUpLoadClassFile(const std::string& web_base, const std::string& ftp_url,
                             const std::string& ftp_user, const std::string& ftp_password,
                             const std::string& teacher_id, const std::string& class_name,
                             const std::vector<crest::FileItem>& files) override;
    // True does not prove a save: it also comes back when the module was not asked, for example
    // without a teacher id. A start time "08:00:00" saved at 08:45 gives the lesson text
    // "08:00~08:45".
    bool CallSaveClass(const std::string& web_base, const std::string& ftp_url,
                       const std::string& ftp_user, const std::string& ftp_password,
                       const std::string& teacher_id, const std::string& class_name,
                       const std::string& start_time,
                       const std::vector<crest::FileItem>& files) override;
    bool CallGetSaveClassInfo(const std::string& web_base, const std::string& teacher_id,
                              const std::string& class_name, std::string& course_name,
                              std::string& ftp_path, std::string& stored_at,
                              std::string& remark) override;
    // `extra` stands where the class module's binding takes the local folder.
    void CallRecoverClass(const std::string& web_base, const std::string& ftp_url,
                          const std::string& ftp_user, const std::string& ftp_password,
                          const std::string& teacher_id, const std::string& class_name,
                          const std::string& extra, std::vector<crest::FileItem>& files) override;
    // A call to a missing export does nothing and logs nothing, so ask here first when the
    // difference matters.
    bool HasDeskpanelExport(const std::string& name) const override;
    void CallTeachPlan(Hwnd owner, const TeachPlanContext& context,
                       std::vector<crest::FileItem>* materials) override;
    void CallLocalComputer(Hwnd owner, std::vector<crest::FileItem>* materials) override;
    void CallUDisk(Hwnd owner, std::vector<crest::FileItem>* materials) override;
    void CallRecordedCenter(Hwnd owner, const std::string& web_base, const std::string& user_id,
                            std::vector<crest::FileItem>* materials) override;
    // Test for a value before reading the number, since none means the export is missing. A worker
    // thread may call this, but must be done before FreeDeskpanel.
    std::optional<int> CallFileCopyAndConversion(std::vector<crest::FileItem>& files,
                                                 const std::string& folder) override;
    std::optional<int> CallDownloadFileFromPersonDiskAndConversion(
        std::vector<crest::FileItem>& files, const std::string& folder) override;
    std::optional<int> CallDownloadFilesFromRecordedCenter(std::vector<crest::FileItem>& files,
                                                           const std::string& folder) override;
    void CallAddFile(Hwnd owner, std::vector<crest::FileItem>* files,
                     const AddFileContext& context) override;
    void CallOpenHelpWnd(Hwnd owner, const std::string& page) override;
    // `study_level` is a level code, not the text shown: "7" becomes "大学", "3" becomes "中小学".
    // Books already in the list stay.
    void CallOpenAddBook(Hwnd owner, const std::string& study_level,
                         std::vector<TextbookLink>* books) override;
    // Takes the separate parts, whereas the tool gets two finished texts. With no students the
    // second is "null" and a line feed, not an empty array.
    void CallOpenQuestionWnd(Hwnd owner, const std::string& platform_ip,
                             const std::string& platform_port, const std::string& user_id,
                             const std::string& user_name, const std::string& token,
                             const QuestionClass& current_class, const QuestionLesson& lesson,
                             ThreadId net_thread,
                             const std::vector<QuestionStudent>& students) override;
    // Reports no result; IsViewdeckLoaded tells whether the library is there, and stays false
    // outside the group-teaching edition.
    void LoadViewdeck(const std::string& parameters) override;
    bool IsViewdeckLoaded() const override;
    void UnloadViewdeck() override;
    // A 0 may be the view's own answer or mean that the library or export is missing.
    int CallShowViewdeck() override;
    void CallHideViewdeck() override;
    void CallNotifyToViewdeck(const std::string& text) override;
    bool OpenHallkeeper(int user_type, int login_kind, const std::string& token,
                        const std::string& suffix, const std::string& platform_ip,
                        const std::string& platform_port, Hwnd owner) override;
    bool DownloadPhoto(const std::string& url, const std::string& path) override;
    bool GenerateQRCodeBmp(const std::string& text, const std::string& path) override;
    // Hides the free function of the same name: inside this class an unqualified call finds this
    // member and would recurse, so the free one needs lectern:: in front.
    void StopLeftoverRecording() override;
    void ShutdownBrowser() override;

  private:
    ProgramBindingsOptions options_;
    // Members are destroyed in reverse order, so viewdeck_ goes before the class module whose
    // handle it was given.
    DeskpanelBinding deskpanel_;
    KitbagCalls kitbag_;
    ViewdeckBinding viewdeck_;
};

}  // namespace lectern
