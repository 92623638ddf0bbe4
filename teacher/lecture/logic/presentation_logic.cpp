#include "lecture/presentation_logic.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "console/console_owner.h"
#include "console/shell_bindings.h"
#include "lecture/content_controller.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_materials.h"
#include "lecture/lecture_services.h"
#include "shell/startup_globals.h"

namespace lectern {

namespace fs = std::filesystem;

std::string PageLabelText(int current, int count) {
    const char* pattern =
        current < 100 && count < 100
            ? "<f 2><c #0074be>%d</c></f><f 1><c #454646>/</c></f><f 1><c #454646>%d</c></f>"
        : current < 100
            ? "<f 1><c #0074be>%d</c></f><f 1><c #454646>/</c></f><f 1><c #454646>%d</c></f>"
            : "<f 3><c #0074be>%d</c></f><f 1><c #454646>/</c></f><f 3><c #454646>%d</c></f>";
    char text[160];
    std::snprintf(text, sizeof text, pattern, current, count);
    return text;
}

std::vector<SlideListButton> SlideListButtons(int count, int current) {
    std::vector<SlideListButton> buttons;
    for (int n = 1; n <= count; ++n)
        buttons.push_back(
            {"PageBtn_" + std::to_string(n), "幻灯片" + std::to_string(n), n == current});
    return buttons;
}

int SlideListHeight(int count) { return std::min(count * 45 + 18, 648); }

PresentationLogic::PresentationLogic(LectureContext& lecture, SlideShow& show,
                                     PresentationView& view)
    : lecture_(lecture), show_(show), view_(view) {}

bool PresentationLogic::InitApplication() {
    if (engine_ == 0) {
        // LibreOffice with its presentation module is the only engine here.
        if (show_.Available()) engine_ = 1;
        if (engine_ == 0) {
            LOG(INFO) << "未检测到office或wps！";
            return false;
        }
    }
    // Only conversions of this program are ended: no other program is touched.
    show_.EndStrayConversions();
    LOG(INFO) << "Init PPT Application Begin!";
    initialised_ = true;
    LOG(INFO) << "Init PPT Application Success!";
    show_.SetEventSink([this](int event) { CPPTEventsHandler(*this).Invoke(event); });
    LOG(INFO) << "Advise PPTEvents!";
    return true;
}

std::string PresentationLogic::ResolvePresentationPath(const std::string& path) const {
    std::string resolved = path;
    const std::vector<crest::FileItem> materials = LessonMaterials(lecture_.Console());
    const auto own = std::find_if(materials.begin(), materials.end(),
                                  [&](const crest::FileItem& m) { return m.Path == path; });
    if (own != materials.end()) {
        if (!own->OrigPath.empty()) resolved = own->OrigPath;
    } else {
        const std::string name = fs::path(path).filename().string();
        for (const crest::FileItem& m : materials)
            if (!m.OrigPath.empty() && fs::path(m.OrigPath).filename().string() == name) {
                resolved = m.OrigPath;
                break;
            }
    }
    LOG(INFO) << "打开PPT：" << resolved;
    return resolved;
}

bool PresentationLogic::OpenPresentation(const std::string& path) {
    if (!initialised_ && !InitApplication() && !InitApplication()) return false;
    view_.StopTimer();
    slide_count_ = 0;
    current_ = 0;
    running_ = false;
    show_window_ = 0;
    path_ = path;
    const std::string deck = ResolvePresentationPath(path);
    const crest::win::Rect full{0, 0, g_nScreenWidth, g_nScreenHeight};
    const auto attempt = [&](bool repair) {
        const bool opened = repair ? show_.OpenAndRepair(deck) : show_.Open(deck);
        if (!opened || !show_.Run(view_.Window(), full)) {
            LOG(ERROR) << "Open PPT Failed! " << show_.LastError();
            return false;
        }
        slide_count_ = show_.SlideCount();
        running_ = true;
        LOG(INFO) << "Open PPT success!";
        return true;
    };
    if (!attempt(false) && !attempt(true)) {
        lecture_.Services().waiting->Close();
        lecture_.Services().prompts.Tip(0, "PPT文件打开失败！");
    }
    return running_;
}

void PresentationLogic::OnSlideShowNextSlide() {
    if (show_window_ == 0) EmbedShowWindow();
    UpdatePageLabel();
}

void PresentationLogic::EmbedShowWindow() {
    LOG(INFO) << "获取 PPT 窗口句柄!";
    // The engine's own show window: another program's show (the class
    // module's preview) is never taken.
    show_window_ = show_.ShowWindow();
    if (show_window_ != 0)
        LOG(INFO) << "Get PPT Wnd Success!";
    else
        LOG(ERROR) << "Get PPT Wnd Failed!";
    lecture_.Services().waiting->Close();
    view_.ShowFullScreen();
    if (show_window_ != 0) {
        LOG(INFO) << "设置PPT窗口的父窗口！";
        view_.PlaceShowWindow(show_window_);
    }
    view_.ShowFullScreen();
    view_.StartTimer();
    LOG(INFO) << "PPT窗口显示完成！";
}

void PresentationLogic::OnTimer() {
    // A one-shot: stopped first, so that no tick comes again while the jump
    // below waits for its slide.
    view_.StopTimer();
    lecture_.Services().waiting->Close();
    current_ = GetPPTIndexInfo(path_);
    if (current_ != 1) GotoSlide(current_);
    UpdatePageLabel();
    ActivateWindow();
}

std::string PresentationLogic::UpdatePageLabel() {
    std::string text;
    if (lecture_.ToolWindowHandle(ToolWindow::kLowerRight) != 0 && running_) {
        if (const std::optional<int> slide = show_.CurrentSlide()) {
            current_ = *slide;
            text = PageLabelText(current_, slide_count_);
        } else {
            LOG(ERROR) << "PPT get_SlideIndex Failed! " << show_.LastError();
        }
    } else {
        text = "<f 2><c #0074be>1</c></f><f 1><c #454646>/</c></f><f 1><c #454646>1</c></f>";
    }
    if (text.empty()) {
        view_.HideWindow();
        ExitShow();
        text = PageLabelText(0, 0);
    }
    lecture_.SetPageLabel(text);
    lecture_.Console().Bindings().CallClearScreen();
    return text;
}

void PresentationLogic::PreviousSlide() {
    if (running_ && !show_.Previous()) LOG(ERROR) << "PPT Previous Failed! " << show_.LastError();
    ActivateWindow();
}

void PresentationLogic::NextSlide() {
    if (running_ && !show_.Next()) LOG(ERROR) << "PPT Next Failed! " << show_.LastError();
    ActivateWindow();
}

void PresentationLogic::GotoSlide(int n) {
    LOG(INFO) << "PPT GotoSlide:" << n;
    if (running_ && !show_.GoTo(n)) LOG(ERROR) << "PPT GotoSlide Failed! " << show_.LastError();
    ActivateWindow();
}

void PresentationLogic::ActivateWindow() {
    if (running_ && !show_.Activate()) {
        LOG(ERROR) << "PPT ActivateWindow Failed! " << show_.LastError();
        return;
    }
    LOG(INFO) << "PPT ActivateWindow SUCCESS!";
}

void PresentationLogic::ClearCurrentMaterial() {
    if (ContentController* screen = lecture_.Screen();
        screen != nullptr && screen->HasPresentation())
        screen->SetCurrentMaterial("", "");
}

void PresentationLogic::ExitShow() {
    // The jump back to the saved slide belongs to the show that ends.
    view_.StopTimer();
    if (engine_ != 0 && running_) {
        if (show_.Exit())
            LOG(INFO) << "m_SlideShowView.Exit(); Success!";
        else
            LOG(ERROR) << "m_SlideShowView.Exit(); Failed! " << show_.LastError();
    }
    ClearCurrentMaterial();
    SavePPTIndexInfo(path_, current_);
    slide_count_ = 0;
    current_ = 0;
}

bool PresentationLogic::ClosePresentation() {
    view_.HideWindow();
    ExitShow();
    bool quit = false;
    if (running_) {
        quit = show_.Quit();
        if (quit)
            LOG(INFO) << "Office Close PowerPoint Application Success!";
        else
            LOG(ERROR) << "Office Close PowerPoint Application Failed! " << show_.LastError();
    }
    show_.SetEventSink({});
    LOG(INFO) << "Unadvise PPTEvents!";
    current_ = 1;
    initialised_ = false;
    running_ = false;
    engine_ = 0;
    show_window_ = 0;
    ClearCurrentMaterial();
    return quit;
}

void PresentationLogic::SavePPTIndexInfo(const std::string& path, int index) {
    if (path.empty()) return;
    const auto it = std::find_if(saved_.begin(), saved_.end(),
                                 [&](const SavedSlide& s) { return s.path == path; });
    if (it != saved_.end())
        it->index = index;
    else
        saved_.push_back({path, index});
    LOG(INFO) << "SavePPTIndexInfo:" << path << " " << index;
}

int PresentationLogic::GetPPTIndexInfo(const std::string& path) const {
    int index = 1;
    if (!path.empty()) {
        const auto it = std::find_if(saved_.begin(), saved_.end(),
                                     [&](const SavedSlide& s) { return s.path == path; });
        if (it != saved_.end()) index = it->index;
    }
    LOG(INFO) << "GetPPTIndexInfo:" << path << " " << index;
    return index;
}

const char* CPPTEventsHandler::EventName(int event) {
    static const char* const names[] = {
        "WindowSelectionChange", "WindowBeforeRightClick", "WindowBeforeDoubleClick",
        "PresentationClose",     "PresentationSave",       "PresentationOpen",
        "NewPresentation",       "PresentationNewSlide",   "WindowActivate",
        "WindowDeactivate",      "SlideShowBegin",         "SlideShowNextBuild",
        "SlideShowNextSlide",    "SlideShowEnd",           "PresentationPrint",
        "SlideSelectionChanged", "ColorSchemeChanged",     "PresentationBeforeSave",
        "SlideShowNextClick",    "AfterPresentationOpen",
    };
    if (event < 2001 || event > 2020) return "";
    return names[event - 2001];
}

void CPPTEventsHandler::Invoke(int event) {
    const char* name = EventName(event);
    if (*name == '\0') return;
    LOG(INFO) << std::string(46, '~') << name;
    if (event == kSlideShowNextSlide) viewer_.OnSlideShowNextSlide();
}

}  // namespace lectern
