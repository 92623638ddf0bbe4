#include "deskpanel/board/normal_epen_wnd.h"

#include "common/titles/window_titles.h"
#include "deskpanel/board/kitbag_tools.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_windows.h"
#include "deskpanel/board/pen_wnd.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "skin/deskpanel/eboard_bottom_mid.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

namespace {
constexpr const char* kCanvas = crest::titles::kNormalCanvas;
constexpr const char* kPenSet = crest::titles::kNormalPenSet;  // pop-ups of TitlesOf(kNormal)
constexpr const char* kClear = crest::titles::kNormalClear;
constexpr int kNormalKey = 1;
}  // namespace

void DeselectCommandButtons(ui::SkinnedWindow& bar) {
    for (const ui::ControlName<ui::Option> name :
         {skin::eboard_bottom_mid::recall, skin::eboard_bottom_mid::reform,
          skin::eboard_bottom_mid::tool})
        if (auto* o = bar.Find<ui::Option>(name.name); o != nullptr && o->IsSelected())
            o->Selected(false, true);
}

const ui::BindingTable& NormalEpenWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<NormalEpenWnd>(crest::titles::kNormalPenBar, {"eboard_bottom_mid.xml"})
            .Folder(kSkinSubfolder)
            .Bind(&NormalEpenWnd::pen_opt_, skin::eboard_bottom_mid::pen)
            .Bind(&NormalEpenWnd::eraser_opt_, skin::eboard_bottom_mid::eraser)
            .OnClick(skin::eboard_bottom_mid::select, &NormalEpenWnd::OnSelect)
            .OnClick(skin::eboard_bottom_mid::pen, &NormalEpenWnd::OnPen)
            .OnClick(skin::eboard_bottom_mid::eraser, &NormalEpenWnd::OnEraser)
            .OnClick(skin::eboard_bottom_mid::recall, &NormalEpenWnd::OnRecall)
            .OnClick(skin::eboard_bottom_mid::reform, &NormalEpenWnd::OnReform)
            .OnClick(skin::eboard_bottom_mid::tool, &NormalEpenWnd::OnTool);
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalEpenWnd);

NormalEpenWnd::NormalEpenWnd(LecternInterface& module, win::ThreadId hostThreadId)
    : module_(module), canvas_(module.CurrentPenCanvas), hostThreadId_(hostThreadId) {}

PenWnd* NormalEpenWnd::Canvas() const { return ui::FromHandle<PenWnd>(canvas_); }

void NormalEpenWnd::RaiseWindows() {
    for (const char* title : {crest::titles::kClassLogo, crest::titles::kClassLowerLeft,
                              crest::titles::kClassLowerRight, crest::titles::kClassRightBar})
        RaiseTitled(title);
    SetTopmost(true);
}

void NormalEpenWnd::SelectPen() {
    if (PenWnd* canvas = Canvas()) canvas->UsePen(kNormalKey, pen_);
}

void NormalEpenWnd::SelectEraser() {
    if (PenWnd* canvas = Canvas()) canvas->UseEraser(kNormalKey, eraserSize_);
}

void NormalEpenWnd::OnSelect() {
    SetAlphaOf(kCanvas, 0);
    if (PenWnd* canvas = Canvas()) canvas->EnableCurrent(false);
    module_.CurrentPenTool = "select";
}

void NormalEpenWnd::OnPen(ui::NotifyMsg&) {
    const bool wasPen = module_.CurrentPenTool == "pen";
    ShowTitled(kClear, false);
    PostToModuleWindow(kCanvas, UM_WND_COMMAND, 0, 1);
    SetAlphaOf(kCanvas, 1);
    SelectPen();
    RaiseWindows();
    module_.CurrentPenTool = "pen";
    if (wasPen) TogglePenSetPopup(*this, *pen_opt_, PenMode::kNormal);
}

void NormalEpenWnd::OnEraser(ui::NotifyMsg&) {
    const bool wasEraser = module_.CurrentPenTool == "eraser";
    ShowTitled(kPenSet, false);
    PostToModuleWindow(kCanvas, UM_WND_COMMAND, static_cast<win::Wparam>(eraserSize_), 2);
    SetAlphaOf(kCanvas, 1);
    SelectEraser();
    module_.CurrentPenTool = "eraser";
    if (wasEraser) ToggleClearPopup(*this, *eraser_opt_, PenMode::kNormal);
}

void NormalEpenWnd::OnRecall() {
    if (PenWnd* canvas = Canvas()) canvas->Undo();
}

void NormalEpenWnd::OnReform() {
    if (PenWnd* canvas = Canvas()) canvas->Redo();
}

void NormalEpenWnd::OnTool() {
    ShowTitled(kPenSet, false);
    ShowTitled(kClear, false);
    const std::string& folder = module_.BoardFolder;
    const auto result = RunKitbag("KB_OpenKitbag", GetHWND(), folder);
    if (IsKitbagPicture(result, folder)) PostHostText("T|ScreenCapture|" + *result);
}

bool NormalEpenWnd::OnMouseMove(QPoint) {
    DeselectCommandButtons(*this);
    return false;
}

win::Lresult NormalEpenWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    if (m.id == UM_WND_COMMAND) {
        OnCommand(m.lparam);
    } else if (m.id == UM_SET_PEN_STYLE) {
        OnPenStyle(m);
    } else if (m.id == UM_SET_ERASER_SIZE) {
        OnEraserSize(static_cast<int>(m.lparam));
    } else {
        return 0;
    }
    handled = true;
    return 0;
}

void NormalEpenWnd::OnCommand(win::Lparam command) {
    const std::string tool = module_.CurrentPenTool;
    PenWnd* canvas = Canvas();
    if (command == 1) {
        if (tool == "select") {
            if (canvas != nullptr) canvas->EnableCurrent(false);
        } else if (tool == "pen") {
            PostToModuleWindow(kCanvas, UM_WND_COMMAND, 0, 1);
            SelectPen();
        } else if (tool == "eraser") {
            SelectEraser();
            PostToModuleWindow(kCanvas, UM_WND_COMMAND, static_cast<win::Wparam>(eraserSize_), 2);
        }
    } else if (command == 2) {
        module_.CurrentPenTool = "pen";
        if (canvas != nullptr) canvas->Clear();
        PostToModuleWindow(kCanvas, UM_WND_COMMAND, 0, 1);
        // Selected without its click: the tool is set above.
        pen_opt_->Selected(true, true);
        SelectPen();
        RaiseWindows();
    } else if (command == 4) {
        if (canvas != nullptr) canvas->Clear();
        RaiseWindows();
    }
}

void NormalEpenWnd::OnPenStyle(win::Message& m) {
    const auto* block = m.Data<PenStyleBlock>();
    if (block == nullptr) return;
    pen_ = *block;
    if (PenWnd* canvas = Canvas()) {
        canvas->SetPenStyle(pen_);
        canvas->SetCurrentColour(pen_.red, pen_.green, pen_.blue);
        canvas->SetCurrentLineSize(pen_.width);
    }
}

void NormalEpenWnd::OnEraserSize(int code) {
    eraserSize_ = ApplyEraserSizeCode(code, eraserSize_, kCanvas);
    module_.NormalEraserSize = eraserSize_;
}

}  // namespace deskpanel
