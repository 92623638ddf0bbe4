#include "kitbag/tools/magnifier_wnd.h"

#include "kitbag/tools/screen_source.h"
#include "platform/win/screen.h"
#include "skin/kitbag_tools/Magnifyer.h"

namespace kitbag::tools {

namespace skin = crest::skin::kitbag_tools::Magnifyer;

namespace {

constexpr const char* kGripNames[4] = {skin::roundleft1.name, skin::roundleft2.name,
                                       skin::roundright1.name, skin::roundright2.name};

}  // namespace

CMagnifyer::CMagnifyer()
    : model_(crest::win::ScreenSize().width, crest::win::ScreenSize().height) {}

CMagnifyer::~CMagnifyer() = default;

const crest::ui::BindingTable& CMagnifyer::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CMagnifyer>(kMagnifierWindowName, {"Magnifyer.xml"})
            .Folder(kToolsSkinSubfolder)
            .Bind(&CMagnifyer::frame_, skin::mainfram)
            .Bind(&CMagnifyer::lightButton_, skin::lightbtn)
            .Bind(&CMagnifyer::closeButton_, skin::closebtn)
            .On(crest::ui::kNotifyWindowInit, "", &CMagnifyer::OnShown)
            .OnClick(skin::closebtn, [](CMagnifyer& w) { w.Close(1); })
            .OnClick(skin::lightbtn, &CMagnifyer::ToggleLights);
    return table;
}
CREST_UI_REGISTER_WINDOW(CMagnifyer);

void CMagnifyer::InitWindow() {
    const crest::win::Size s = crest::win::ScreenSize();
    model_ = MagnifierModel(s.width, s.height);
    // The lens is built before the magnifier shows, so its snapshot holds
    // the screen without the magnifier.
    lens_ =
        std::make_unique<LensWnd>(GetRect(), MagnifierModel::kZoom, [this](int kind, QPoint at) {
            const QPoint local = at - QPoint(GetRect().x, GetRect().y);
            InputMouse(kind == 0   ? crest::ui::ControlEvent::kMouseDown
                       : kind == 1 ? crest::ui::ControlEvent::kMouseMove
                                   : crest::ui::ControlEvent::kMouseUp,
                       local);
        });
    lens_->TakeSnapshot(GrabScreen);
}

void CMagnifyer::OnDestroy() {
    lens_.reset();
    ready_ = false;
}

void CMagnifyer::OnShown() {
    model_.Init();
    ready_ = true;
    LayOut();
    if (lens_) lens_->raise();
}

void CMagnifyer::LayOut() {
    const MagnifierLayout layout = model_.Layout();
    PlaceFloat(skin::change, model_.Frame());
    if (lens_) lens_->Place(layout.lens);
    for (int i = 0; i < 4; ++i) PlaceFloat(kGripNames[i], layout.grips[i]);
    PlaceFloat(skin::tool, layout.tool);
    Invalidate();
}

void CMagnifyer::ToggleLights() {
    crest::ui::Control* frame = frame_;
    crest::ui::Control* light = lightButton_;
    crest::ui::Control* close = closeButton_;
    if (!model_.LightsOff()) {
        frame->SetBkImage("image\\放大镜\\bk.png");
        light->SetText("开灯");
        light->SetBkImage("file='image\\放大镜\\开灯.png' dest='13,5,35,27'");
    } else {
        frame->SetBkImage("");
        light->SetText("关灯");
        light->SetBkImage("file='image\\放大镜\\关灯.png' dest='13,5,35,27'");
    }
    close->SetBkImage("file='image\\放大镜\\关闭.png' dest='16,8,34,26'");
    model_.ToggleLights();
    Invalidate();
}

bool CMagnifyer::OnLButtonDown(QPoint pt) {
    if (!ready_) return false;
    model_.Press({pt.x(), pt.y()});
    SetCursorShape(model_.Cursor({pt.x(), pt.y()}));
    return false;
}

bool CMagnifyer::OnMouseMove(QPoint pt) {
    if (!ready_) return false;
    SetCursorShape(model_.Cursor({pt.x(), pt.y()}));
    if (model_.Mode() != MagnifierModel::kNone) {
        model_.Move({pt.x(), pt.y()});
        LayOut();
    }
    return false;
}

bool CMagnifyer::OnLButtonUp(QPoint pt) {
    if (!ready_) return false;
    model_.Release({pt.x(), pt.y()});
    return false;
}

}  // namespace kitbag::tools
