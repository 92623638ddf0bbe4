#include "kitbag/tools/screenshots_wnd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "kitbag/tools/screen_source.h"
#include "kitbag/tools/screenshot_files.h"
#include "kitbag/tools/tool_log.h"
#include "platform/ui/file_dialog.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "skin/kitbag_tools/ScreenshotsWnd.h"

namespace kitbag::tools {

namespace skin = crest::skin::kitbag_tools::ScreenshotsWnd;

namespace {

constexpr const char* kGripNames[8] = {
    skin::roundleft1.name, skin::roundleft2.name, skin::roundright1.name, skin::roundright2.name,
    skin::roundleft.name,  skin::roundtop.name,   skin::roundright.name,  skin::roundbottom.name};

std::string ColourText(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", argb);
    return text;
}

}  // namespace

CScreenshotsWnd::CScreenshotsWnd()
    : model_(crest::win::ScreenSize().width, crest::win::ScreenSize().height) {}

const crest::ui::BindingTable& CScreenshotsWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CScreenshotsWnd>(kScreenshotWindowName, {"ScreenshotsWnd.xml"})
            .Folder(kToolsSkinSubfolder)
            .Bind(&CScreenshotsWnd::frame_, skin::mainfram)
            .Bind(&CScreenshotsWnd::toolBar_, skin::midfram)
            .On(crest::ui::kNotifyWindowInit, "", &CScreenshotsWnd::OnShown)
            .OnClick(skin::lightbtn, &CScreenshotsWnd::SaveAs)
            .OnClick(skin::finishbtn, &CScreenshotsWnd::Finish)
            .OnClick(skin::closebtn, [](CScreenshotsWnd& w) { w.Close(1); })
            .OnTimer(kFinishTimer, &CScreenshotsWnd::OnFinishTick)
            .OnTimer(kSaveAsTimer, &CScreenshotsWnd::OnSaveAsTick);
    return table;
}
CREST_UI_REGISTER_WINDOW(CScreenshotsWnd);

std::string CScreenshotsWnd::NewPath() const {
    return ScreenshotPath(input_, ScreenshotFileName(std::chrono::system_clock::now()));
}

void CScreenshotsWnd::InitWindow() {
    const crest::win::Size s = crest::win::ScreenSize();
    model_ = ScreenshotModel(s.width, s.height);
    // A folder that cannot be made shows later as files that cannot be saved.
    std::error_code ec;
    const std::string folder = ScreenshotPath(input_, "");
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    frozenFile_ = NewPath();
    const int w = model_.ScreenWidth();
    const int h = model_.ScreenHeight();
    frozen_ = CaptureRegion(GrabScreen(), {0, 0, w, h}, w, h);
    if (!frozen_.isNull() && SaveScreenshotFile(frozen_, frozenFile_)) {
        // The teacher selects on this frozen picture of the screen.
        frame_->SetBkImage(std::filesystem::absolute(frozenFile_, ec).string());
    }
}

void CScreenshotsWnd::OnShown() {
    SetCursorShape(CursorShape::kCross);
    PlaceFloat(skin::shadeleft, {0, 0, model_.ScreenWidth(), model_.ScreenHeight()});
    for (const char* grip : kGripNames) PlaceFloat(grip, ScreenshotModel::kHidden);
    PlaceFloat(skin::midfram, ScreenshotModel::kHidden);
    PlaceFloat(skin::change, ScreenshotModel::kHidden);
    ready_ = true;
}

bool CScreenshotsWnd::OnMouse(const crest::ui::MouseInput& e) {
    if (e.button != crest::ui::MouseButton::kRight) return false;
    // A right click without a selection closes the window.
    if (e.action == crest::ui::MouseAction::kUp && !model_.HasSelection()) Close(1);
    return true;
}

void CScreenshotsWnd::LayOut() {
    if (model_.IsLocked()) return;
    const ScreenshotLayout layout = model_.Layout();
    PlaceFloat(skin::change, model_.Selection());
    PlaceFloat(skin::shadeleft, layout.shadeLeft);
    PlaceFloat(skin::shadetop, layout.shadeTop);
    PlaceFloat(skin::shaderight, layout.shadeRight);
    PlaceFloat(skin::shadebottom, layout.shadeBottom);
    if (layout.hasToolBar) {
        PlaceFloat(skin::midfram, layout.toolBar);
        toolBar_->SetAttribute("bkcolor", ColourText(layout.toolBarColour));
    }
    for (std::size_t i = 0; i < layout.grips.size(); ++i)
        PlaceFloat(kGripNames[i], layout.grips[i]);
    Invalidate();
}

void CScreenshotsWnd::HideTools() {
    PlaceFloat(skin::midfram, ScreenshotModel::kHidden);
    for (const char* grip : kGripNames) PlaceFloat(grip, ScreenshotModel::kHidden);
    Invalidate();
}

bool CScreenshotsWnd::OnLButtonDown(QPoint pt) {
    if (!ready_ || model_.IsLocked()) return false;
    model_.Press({pt.x(), pt.y()});
    LayOut();
    SetCursorShape(model_.Cursor({pt.x(), pt.y()}));
    return false;
}

bool CScreenshotsWnd::OnMouseMove(QPoint pt) {
    if (!ready_) return false;
    SetCursorShape(model_.Cursor({pt.x(), pt.y()}));
    if (model_.IsLocked()) return false;
    const int before = model_.Mode();
    model_.Move({pt.x(), pt.y()});
    if (before != ScreenshotModel::kIdle) LayOut();
    return false;
}

bool CScreenshotsWnd::OnLButtonUp(QPoint pt) {
    if (!ready_ || model_.IsLocked()) return false;
    if (model_.Release({pt.x(), pt.y()})) {
        // A click without a drag: nothing was selected.
        output_.clear();
        Close(1);
        return true;
    }
    LayOut();
    return false;
}

bool CScreenshotsWnd::OnLButtonDblClk(QPoint pt) {
    if (!ready_ || !model_.HasSelection() || model_.IsLocked()) return false;
    Finish();
    return true;
}

QImage CScreenshotsWnd::CaptureSelection() const {
    // Shrunk by 1 so the frame line stays out; cut from the frozen picture,
    // which is what the screen shows inside the selection.
    return CaptureRegion(frozen_, model_.Selection().Inflated(-1), model_.ScreenWidth(),
                         model_.ScreenHeight());
}

void CScreenshotsWnd::Finish() {
    if (model_.IsLocked()) return;
    model_.SetLocked(true);
    HideTools();
    crest::win::SetTimer(GetHWND(), kFinishTimer, std::chrono::milliseconds(400));
}

void CScreenshotsWnd::SaveAs() {
    if (model_.IsLocked()) return;
    model_.SetLocked(true);
    HideTools();
    crest::ui::SaveFileRequest ask;
    ask.owner = GetHWND();
    const std::filesystem::path suggested = NewPath();
    ask.folder = suggested.parent_path().string();
    ask.suggestedName = suggested.filename().string();
    ask.filters = {{"文件", {"*.jpg", "*.png", "*.bmp"}}};
    const std::optional<std::string> chosen = crest::ui::ChooseFileToSave(ask);
    if (!chosen || chosen->empty()) {
        // Cancelled: the selection can be adjusted again.
        model_.SetLocked(false);
        LayOut();
        return;
    }
    output_ = *chosen;
    crest::win::SetTimer(GetHWND(), kSaveAsTimer, std::chrono::milliseconds(200));
}

void CScreenshotsWnd::OnFinishTick() {
    crest::win::KillTimer(GetHWND(), kFinishTimer);
    output_ = NewPath();
    const QImage region = CaptureSelection();
    if (!region.isNull()) {
        WriteToolLog("开始截图！");
        SaveScreenshotFile(region, output_);
        if (QClipboard* clip = QGuiApplication::clipboard()) clip->setImage(region);
    }
    Close(1);
}

void CScreenshotsWnd::OnSaveAsTick() {
    crest::win::KillTimer(GetHWND(), kSaveAsTimer);
    const QImage region = CaptureSelection();
    if (!region.isNull()) {
        WriteToolLog("开始截图！");
        SaveScreenshotFile(region, output_);
    }
    output_.clear();
    Close(1);
}

}  // namespace kitbag::tools
