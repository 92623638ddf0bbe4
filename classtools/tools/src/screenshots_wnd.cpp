#include "kitbag/tools/screenshots_wnd.h"

#include <strings.h>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "kitbag/tools/screen_source.h"
#include "kitbag/tools/screenshot_files.h"
#include "kitbag/tools/tool_log.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"

namespace kitbag::tools {
namespace {

// LayOut pairs these names with layout.grips by index, so the order here must match the model's.
constexpr const char* kGripNames[8] = {"roundleft1", "roundleft2", "roundright1", "roundright2",
                                       "roundleft",  "roundtop",   "roundright",  "roundbottom"};

// The window layer hands on the left button only; the right button's
// release is caught here.
class RightButtonFilter : public QObject {
  public:
    explicit RightButtonFilter(CScreenshotsWnd* wnd) : wnd_(wnd) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            if (m->button() == Qt::RightButton) {
                wnd_->OnRButtonUp(m->position().toPoint());
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

  private:
    CScreenshotsWnd* wnd_;
};

bool SameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Leading zeros are kept, so the text has eight digits: 0x80FF gives 000080FF.
std::string ColourText(std::uint32_t argb) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", argb);
    return text;
}

std::optional<std::string> DefaultChooser(QWidget* parent, const std::string& suggested) {
    const QString chosen =
        QFileDialog::getSaveFileName(parent, QString(), QString::fromStdString(suggested),
                                     QStringLiteral("文件 (*.jpg *.png *.bmp)"));
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

}  // namespace

CScreenshotsWnd::CScreenshotsWnd()
    : model_(crest::win::ScreenSize().width, crest::win::ScreenSize().height) {}

CScreenshotsWnd::~CScreenshotsWnd() {
    if (Widget() && rightButtonFilter_) Widget()->removeEventFilter(rightButtonFilter_.get());
}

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
        if (crest::ui::Control* frame = FindControl("mainfram"))
            frame->SetBkImage(std::filesystem::absolute(frozenFile_, ec).string());
    }
    if (Widget()) {
        rightButtonFilter_ = std::make_unique<RightButtonFilter>(this);
        Widget()->installEventFilter(rightButtonFilter_.get());
    }
}

void CScreenshotsWnd::Notify(crest::ui::NotifyMsg& msg) {
    if (msg.type == crest::ui::kNotifyWindowInit) {
        SetCursorShape(CursorShape::kCross);
        PlaceFloat("shadeleft", {0, 0, model_.ScreenWidth(), model_.ScreenHeight()});
        for (const char* grip : kGripNames) PlaceFloat(grip, ScreenshotModel::kHidden);
        PlaceFloat("midfram", ScreenshotModel::kHidden);
        PlaceFloat("change", ScreenshotModel::kHidden);
        ready_ = true;
        return;
    }
    if (msg.type != crest::ui::kNotifyClick) return;
    if (SameName(msg.senderName, "lightbtn"))
        SaveAs();
    else if (SameName(msg.senderName, "finishbtn"))
        Finish();
    else if (SameName(msg.senderName, "closebtn"))
        Close(1);
}

void CScreenshotsWnd::LayOut() {
    if (model_.IsLocked()) return;
    const ScreenshotLayout layout = model_.Layout();
    PlaceFloat("change", model_.Selection());
    PlaceFloat("shadeleft", layout.shadeLeft);
    PlaceFloat("shadetop", layout.shadeTop);
    PlaceFloat("shaderight", layout.shadeRight);
    PlaceFloat("shadebottom", layout.shadeBottom);
    if (layout.hasToolBar) {
        PlaceFloat("midfram", layout.toolBar);
        if (crest::ui::Control* bar = FindControl("midfram"))
            bar->SetAttribute("bkcolor", ColourText(layout.toolBarColour));
    }
    for (std::size_t i = 0; i < layout.grips.size(); ++i)
        PlaceFloat(kGripNames[i], layout.grips[i]);
    Invalidate();
}

void CScreenshotsWnd::HideTools() {
    PlaceFloat("midfram", ScreenshotModel::kHidden);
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
    // Taken before Move, so the mode in force when the event arrived decides whether the controls
    // are laid out again.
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

void CScreenshotsWnd::OnRButtonUp(QPoint) {
    if (!model_.HasSelection()) Close(1);
}

QImage CScreenshotsWnd::CaptureSelection() const {
    // Shrunk by 1 so the frame line stays out; cut from the frozen picture,
    // which is what the screen shows inside the selection.
    return CaptureRegion(frozen_, model_.Selection().Grown(-1), model_.ScreenWidth(),
                         model_.ScreenHeight());
}

void CScreenshotsWnd::Finish() {
    if (model_.IsLocked()) return;
    // Locking turns a second Finish, or a SaveAs during the wait, into a call that does nothing.
    model_.SetLocked(true);
    HideTools();
    // The capture is left to OnFinishTick, so control returns to the event loop and the window can
    // be repainted without its tools in the meantime.
    crest::win::SetTimer(GetHWND(), kFinishTimer, std::chrono::milliseconds(400));
}

void CScreenshotsWnd::SaveAs() {
    if (model_.IsLocked()) return;
    model_.SetLocked(true);
    HideTools();
    const std::string suggested = NewPath();
    const std::optional<std::string> chosen =
        chooser_ ? chooser_(suggested) : DefaultChooser(Widget(), suggested);
    if (!chosen || chosen->empty()) {
        // Cancelled: the selection can be adjusted again.
        model_.SetLocked(false);
        LayOut();
        return;
    }
    output_ = *chosen;
    crest::win::SetTimer(GetHWND(), kSaveAsTimer, std::chrono::milliseconds(200));
}

void CScreenshotsWnd::OnTimer(crest::win::TimerId id) {
    if (id == kFinishTimer) {
        crest::win::KillTimer(GetHWND(), kFinishTimer);
        output_ = NewPath();
        const QImage region = CaptureSelection();
        if (!region.isNull()) {
            WriteToolLog("开始截图！");
            SaveScreenshotFile(region, output_);
            if (QClipboard* clip = QGuiApplication::clipboard()) clip->setImage(region);
        }
        Close(1);
    } else if (id == kSaveAsTimer) {
        crest::win::KillTimer(GetHWND(), kSaveAsTimer);
        const QImage region = CaptureSelection();
        if (!region.isNull()) {
            WriteToolLog("开始截图！");
            SaveScreenshotFile(region, output_);
        }
        output_.clear();
        Close(1);
    }
}

}  // namespace kitbag::tools
