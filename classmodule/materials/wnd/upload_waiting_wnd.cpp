#include "deskpanel/materials/upload_waiting_wnd.h"

#include "deskpanel/board/module_windows.h"
#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/upload_slots.h"
#include "platform/win/timer.h"
#include "skin/deskpanel/waiting.h"

namespace deskpanel {

namespace skin = crest::skin::deskpanel;

const crest::ui::BindingTable& UploadWaitingWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<UploadWaitingWnd>("WaitingWnd", {"waiting.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&UploadWaitingWnd::content_, skin::waiting::content)
            .On(crest::ui::kNotifyWindowInit, "", &UploadWaitingWnd::OnWindowInit)
            .OnTimer(kUploadWaitTimer, &UploadWaitingWnd::OnTick);
    return table;
}
CREST_UI_REGISTER_WINDOW(UploadWaitingWnd);

void UploadWaitingWnd::InitWindow() { content_->SetText(text_); }

void UploadWaitingWnd::OnWindowInit() {
    crest::win::SetTimer(GetHWND(), kUploadWaitTimer, kUploadWaitPeriod);
}

void UploadWaitingWnd::OnTick(crest::win::TimerId id) {
    if (logic_.OnTick(id, UploadSlotsIdle()) != UploadWaitingLogic::Step::kSave) return;
    crest::win::KillTimer(GetHWND(), kUploadWaitTimer);
    const RoutineLog log("保存课堂等待窗口", "OnTimer", "UploadWaitingWnd.cpp",
                         "UploadWaitingWnd::OnTimer");
    // The next lesson's first upload starts from an empty class folder.
    g_bResetLessonFolder.store(1);
    const LessonSave& s = lesson_;
    saved_ = Public::SaveLateClass(s.webService, s.host, s.user, s.password, s.port, s.teacherID,
                                   s.className, s.lessonTime, s.firstName, s.materials,
                                   s.targetDir) != 0;
    log.Text(saved_ ? "课堂保存成功！" : "课堂保存失败！");
    // The next lesson's uploads start a report of their own; until then a
    // save may be tried again on this one.
    StartNewReportAtNextUpload();
    Close(1);
}

}  // namespace deskpanel
