#include "lecture/lower_strip_logic.h"

#include <chrono>
#include <cstdio>

#include "common/titles/window_titles.h"
#include "console/console_owner.h"
#include "lecture/content_controller.h"
#include "lecture/lecture_geometry.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_materials.h"
#include "lecture/lecture_reporter.h"
#include "lecture/lecture_services.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
using namespace std::chrono_literals;

constexpr const char* kToolAddMaterials = "TOOLT17";

}  // namespace

std::string PageLabel(int current, int total) {
    char text[160];
    std::snprintf(text, sizeof text, kPageLabelPattern, current, total);
    return text;
}

void LowerLeftLogic::OnMainWnd() {
    if (win::FindWindowByTitle(crest::titles::kGenericPrompt) != 0) return;
    lecture_.ExitClass(true);
}

void LowerLeftLogic::OnDesktop() { lecture_.MinimiseToDesktop(1); }

LowerRightLogic::LowerRightLogic(LectureContext& lecture, LowerRightView& view)
    : lecture_(lecture), view_(view) {}

void LowerRightLogic::Start() {
    view_.SetControlText(LowerRightControl::PageBtn, PageLabel(0, 0));
    SetResourceCount(static_cast<int>(LessonMaterials(lecture_.Console()).size()));
    touched_ = false;
}

void LowerRightLogic::UpdateLayout(const std::string& path, bool show) {
    const bool presentation = IsPresentationPath(path);
    view_.SetControlAttribute(LowerRightControl::HLayout, "width", presentation ? "394" : "164");
    view_.Place(LowerRightRect(path, g_nScreenWidth, g_nScreenHeight), true, show);
    const char* image =
        presentation ? "Class/Right/添加资料-选中-ppt.png" : "Class/Right/添加资料-选中.png";
    view_.SetControlAttribute(LowerRightControl::AddResBtn, "hotimage", image);
    view_.SetControlAttribute(LowerRightControl::AddResBtn, "pushedimage", image);
}

void LowerRightLogic::SetResourceCount(int count) {
    if (count > 0) {
        view_.SetControlText(LowerRightControl::ResNumBtn, std::to_string(count));
        view_.SetControlVisible(LowerRightControl::ResNumBtn, true);
        lecture_.ShowEmptyTips(false);
    } else {
        view_.SetControlText(LowerRightControl::ResNumBtn, "");
        view_.SetControlVisible(LowerRightControl::ResNumBtn, false);
        lecture_.ShowEmptyTips(true);
        lecture_.Services().hub->SwitchPremiumRecording(2);
    }
}

void LowerRightLogic::SetPageLabel(const std::string& text) {
    view_.SetControlText(LowerRightControl::PageBtn, text);
}

void LowerRightLogic::ToggleResourceSwitcher() {
    if (LessonMaterials(lecture_.Console()).empty()) {
        lecture_.Services().prompts.Tip(lecture_.Window(), "您当前未选择上课资料！");
        return;
    }
    if (const win::Hwnd switcher = win::FindWindowByTitle(crest::titles::kSwitchRes)) {
        win::PostMessage(switcher, win::kWmClose);
        lecture_.ActivatePresentation();
    } else if (!view_.OpenSwitcher(SwitcherRect(view_.WindowRect()))) {
        return;
    }
    view_.SetControlAttribute(LowerRightControl::SwitchResBtn, "normalimage",
                              "file='Class/Right/切换资料-选中.png' ");
    view_.SetControlAttribute(LowerRightControl::SwitchResBtn, "textcolor", "#FFFFFFFF");
    win::SetTimer(view_.Window(), kSwitcherWatchTimer, 200ms);
}

void LowerRightLogic::AddResources() {
    LectureServices& services = lecture_.Services();
    ConsoleOwner& console = lecture_.Console();
    ContentController* screen = lecture_.Screen();
    services.reporter->RecordToolUse(1, kToolAddMaterials);
    view_.SetControlAttribute(LowerRightControl::AddResBtn, "normalimage",
                              "file='Class/Right/添加资料-选中.png' ");
    view_.SetControlAttribute(LowerRightControl::AddResBtn, "textcolor", "#FFFFFFFF");
    if (screen != nullptr && screen->HasVideo() && screen->IsVideoPlaying()) screen->PlayOrPause();

    picked_.clear();
    console.AddLessonFiles(lecture_.Window(), screen != nullptr ? screen->CurrentName() : "",
                           &picked_);
    services.waiting->Show(lecture_.Window(), "正在加载资料，请稍候...");
    if (picked_.empty()) {
        services.waiting->Close();
        lecture_.RaiseToolStrips();
        lecture_.ActivatePresentation();
    } else {
        const std::vector<crest::FileItem> fresh =
            NotYetInLesson(picked_, LessonMaterials(console));
        if (!fresh.empty()) {
            const int count = AppendToLesson(console, fresh);
            if (screen != nullptr) screen->OpenContentFile(fresh.front().Name, fresh.front().Path);
            SetResourceCount(count);
        }
        UploadLessonFiles(console, picked_);
        services.hub->SendGeneralFileList();
        services.waiting->Close();
        lecture_.RaiseToolStrips();
    }
    view_.SetControlAttribute(LowerRightControl::AddResBtn, "normalimage",
                              "file='Class/Right/添加资料-初始.png' ");
    view_.SetControlAttribute(LowerRightControl::AddResBtn, "textcolor", "#FF454646");
    services.reporter->RecordToolUse(2, kToolAddMaterials);
}

void LowerRightLogic::ToggleSlideList() {
    if (const win::Hwnd list = win::FindWindowByTitle(crest::titles::kPptList)) {
        win::PostMessage(list, win::kWmClose);
        SetButtonImages(LowerRightControl::PageBtn, kPageListOpenImage);
        lecture_.ActivatePresentation();
        return;
    }
    ContentController* screen = lecture_.Screen();
    const SlideListWindow list =
        screen != nullptr ? screen->MakeSlideList(view_.Window()) : SlideListWindow{};
    if (list.window == 0) return;
    view_.ShowSlideList(list.window, SlideListRect(view_.WindowRect(), list.height));
    SetButtonImages(LowerRightControl::PageBtn, kPageListCloseImage);
    win::SetTimer(view_.Window(), kSlideListWatchTimer, 200ms);
}

void LowerRightLogic::OnPreviousSlide() {
    ContentController* screen = lecture_.Screen();
    if (screen != nullptr && screen->HasPresentation()) screen->PreviousSlide();
}

void LowerRightLogic::OnNextSlide() {
    ContentController* screen = lecture_.Screen();
    if (screen != nullptr && screen->HasPresentation()) screen->NextSlide();
}

void LowerRightLogic::OnTimer(win::TimerId id) {
    if (id == kSwitcherWatchTimer) {
        if (win::FindWindowByTitle(crest::titles::kSwitchRes) != 0) return;
        view_.SetControlAttribute(LowerRightControl::SwitchResBtn, "normalimage",
                                  "file='Class/Right/切换资料-初始.png' ");
        view_.SetControlAttribute(LowerRightControl::SwitchResBtn, "textcolor", "#FF454646");
        win::KillTimer(view_.Window(), kSwitcherWatchTimer);
        lecture_.RaiseToolStrips();
    } else if (id == kSlideListWatchTimer) {
        if (win::FindWindowByTitle(crest::titles::kPptList) != 0) return;
        SetButtonImages(LowerRightControl::PageBtn, kPageListOpenImage);
        win::KillTimer(view_.Window(), kSlideListWatchTimer);
    }
}

void LowerRightLogic::SetButtonImages(LowerRightControl control, const std::string& image) {
    for (const char* state : {"normalimage", "hotimage", "pushedimage"})
        view_.SetControlAttribute(control, state, image);
}

}  // namespace lectern
