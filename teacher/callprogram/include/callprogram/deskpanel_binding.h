#pragma once
// The class module's binding: the library loaded once from the program
// folder by absolute path, and one wrapper per export, which looks its export
// up by name at every call, logs before and after and passes the arguments in
// the export's form.
//
// A missing library makes a wrapper a logged no-operation, a missing export a
// silent one. The lesson-file wrappers do nothing without a teacher id or
// with an FTP address that does not split (see ftp_target.h). UI thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/msg_send_data.h"
#include "common/records/file_item.h"
#include "console/shell_bindings.h"
#include "platform/dl/library.h"
#include "platform/win/types.h"

namespace lectern {

class DeskpanelBinding {
  public:
    using Hwnd = crest::win::Hwnd;
    using ThreadId = crest::win::ThreadId;
    using Files = std::vector<crest::FileItem>;

    // Loads `program_folder`/libdeskpanel.so, then CallLogFilePath(log_folder)
    // so the module's log starts before any other export. False when the
    // library could not be loaded (the reason is logged).
    bool LoadDeskpanel(const std::string& program_folder, const std::string& log_folder);
    bool loaded() const { return library_ != nullptr; }
    // The module handle others are given (the group-teaching view), or null.
    crest::dl::Library* library() const { return library_.get(); }
    void Free() { library_.reset(); }

    void CallLogFilePath(const std::string& log_folder);
    void CallShowEBoardWnd(Hwnd owner, const std::string& mode, const std::string& folder,
                           ThreadId host_thread, bool group_teaching);
    void CallCloseEBoardWnd();
    void CallCloseEboardWnd_();
    void CallShowEPenWnd();
    void CallHideEPenWnd();
    void CallClearScreen();
    // The export gets "http://" + ip + ":" + port + "/" before the context's
    // seven texts, in their order.
    void CallShowRollCallWnd(Hwnd owner, const std::string& platform_ip,
                             const std::string& platform_port, const RollCallContext& context,
                             ThreadId host_thread);
    void CallCloseRollCallWnd();
    void CallMaterialShare(Hwnd owner, ThreadId host_thread, const MaterialShareContext& context,
                           const std::vector<std::string>& students, const Files& files);
    void CallStudentQuestion(Hwnd owner,
                             const std::vector<crest::comm::StudentQuestionItem>& items);

    void CallUpLoadClassFile(const std::string& web, const std::string& ftp_address,
                             const std::string& ftp_user, const std::string& ftp_password,
                             const std::string& teacher_id, const std::string& class_name,
                             const Files& files);
    // `start_time` "hh:mm:ss"; `now_hhmm` the current "HH:MM". False only
    // when the module was asked and answered that the save failed.
    bool CallSaveClass(const std::string& web, const std::string& ftp_address,
                       const std::string& ftp_user, const std::string& ftp_password,
                       const std::string& teacher_id, const std::string& class_name,
                       const std::string& start_time, const Files& files,
                       const std::string& now_hhmm);
    bool CallGetSaveClassInfo(const std::string& web, const std::string& teacher_id,
                              const std::string& class_name, std::string& course_name,
                              std::string& file_ftp_path, std::string& store_point,
                              std::string& remark);
    // Empties `files` first; the module fills it.
    void CallRecoverClass(const std::string& web, const std::string& ftp_address,
                          const std::string& ftp_user, const std::string& ftp_password,
                          const std::string& teacher_id, const std::string& class_name,
                          const std::string& local_folder, Files& files);

    // ---- material sources and their downloads ----
    bool HasExport(const char* name) const;
    // The source windows get `owner` first and the host's list last.
    void CallTeachPlan(Hwnd owner, const TeachPlanContext& context, Files* materials);
    void CallLocalComputer(Hwnd owner, Files* materials);
    void CallUDisk(Hwnd owner, Files* materials);
    void CallRecordedCenter(Hwnd owner, const std::string& web_base, const std::string& user_id,
                            Files* materials);
    // The module's answer, or none without the export. Any thread, while the
    // library stays loaded.
    std::optional<int> CallFileCopyAndConversion(Files& files, const std::string& folder);
    std::optional<int> CallDownloadFileFromPersonDiskAndConversion(Files& files,
                                                                   const std::string& folder);
    std::optional<int> CallDownloadFilesFromRecordedCenter(Files& files, const std::string& folder);
    void CallAddFile(Hwnd owner, Files* files, const AddFileContext& context);

  private:
    // The export, or null; without the library the failure line is logged
    // first (at ERROR, or at INFO where `quiet`).
    template <class Fn>
    Fn* Export(const char* name, bool quiet = false) const;

    std::unique_ptr<crest::dl::Library> library_;
};

}  // namespace lectern
