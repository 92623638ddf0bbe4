/*
 * Runs the booth's main window: it opens a camera at start, and then answers messages and mouse
 * input by moving, turning or swapping the live picture and the photos. Two states steer most
 * handlers: photoMode_ decides whether they act on a photo's own view or on view_, and moveMode_
 * whether the mouse drags or belongs to the pen. A camera switch runs SwitchProc on a worker
 * thread, which posts BeginSwitch and EndSwitch back as steps; a timer then shows the video again.
 * Window members are changed on the GUI thread, and the worker is joined before the camera or this
 * object goes away.
 */
#include "dorided/client_wnd.h"

#include <strings.h>
#include <sys/stat.h>

#include <fstream>

#include "common/files/remove_tree.h"
#include "dorided/booth_dialogs.h"
#include "dorided/booth_log.h"
#include "dorided/booth_messages.h"
#include "dorided/client_rules.h"
#include "dorided/combo_box_wnd.h"
#include "dorided/photo_names.h"
#include "dorided/start_camera.h"
#include "platform/proc/folders.h"
#include "platform/thread/named_thread.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "skin/ClientWnd.h"

namespace crest::booth {

namespace skin = crest::skin::ClientWnd;

namespace {

constexpr win::Rect kChildStart{0, 0, 317, 200};

// A step for the GUI thread.
struct Step : win::Payload {
    // Carries a function inside a message; the kRunStepMsg handler runs it on the GUI thread.
    explicit Step(std::function<void()> f) : run(std::move(f)) {}
    std::function<void()> run;
};

std::string Or(const std::string& value, const std::string& fallback) {
    return value.empty() ? fallback : value;
}

win::Rect RectOf(const PictureView& v) { return {v.x, v.y, v.width, v.height}; }

void FailurePrompt() { ShowPromptWindow(0, "打开摄像头失败！", 4, "知道了", "知道了", 3); }

bool IsFolder(const std::string& path) {
    // lstat does not follow links, so a symbolic link counts as no folder even when it points at
    // one. OnTakePhoto then tries mkdir, which fails on the taken name, and no photo is made.
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A host whose window the client window places and shows itself: the
// zoom, the drags and the turns move it off the control's place, and a
// layout of the client window (every click makes one) must leave it there.
class PlacedHost : public ui::CWndUI {
  public:
    PlacedHost() : CWndUI(Kind::kBooth) {}
    void SetPos(const QRect& rect) override { Control::SetPos(rect); }
};

// The skin's "Video" and "Pic" (any letter case) host the video and the
// picture window, which are made once the skin stands.
std::unique_ptr<ui::Control> MakeHost(const std::string& className) {
    if (strcasecmp(className.c_str(), "Video") == 0 || strcasecmp(className.c_str(), "Pic") == 0)
        return std::make_unique<PlacedHost>();
    return nullptr;
}

}  // namespace

const ui::BindingTable& ClientWnd::Table() {
    // Built once, at the first call. Paired messages share a handler and differ by a bool, such as
    // true for left in OnRotate. A cancelled drag only clears dragging_, so the picture stays
    // where it was dropped and is not pulled back as in OnDragEnd. The pen messages are not listed
    // here; they go through HandleCustomMessage.
    static const ui::BindingTable table =
        ui::Bindings<ClientWnd>("ClientWnd", {"ClientWnd.xml"})
            .Controls(MakeHost)
            .Bind(&ClientWnd::videoHost_, skin::Video)
            .Bind(&ClientWnd::picHost_, skin::Pic)
            .On(ui::kNotifyWindowInit, "", &ClientWnd::OnFirstLayout)
            .OnMessage(WM_BOOTH_TAKE_PHOTO, &ClientWnd::OnTakePhoto)
            .OnMessage(WM_BOOTH_ZOOM_IN, [](ClientWnd& w) { w.OnZoom(true); })
            .OnMessage(WM_BOOTH_ZOOM_OUT, [](ClientWnd& w) { w.OnZoom(false); })
            .OnMessage(WM_BOOTH_RATIO_LIST, [](ClientWnd& w) { w.OnOpenList(false); })
            .OnMessage(WM_BOOTH_DEVICE_LIST, [](ClientWnd& w) { w.OnOpenList(true); })
            .OnMessage(WM_BOOTH_RATIO_CHOSEN, &ClientWnd::OnRatioChosen)
            .OnMessage(WM_BOOTH_DEVICE_CHOSEN, &ClientWnd::OnDeviceChosen)
            .OnMessage(WM_BOOTH_ROTATE_LEFT, [](ClientWnd& w) { w.OnRotate(true); })
            .OnMessage(WM_BOOTH_ROTATE_RIGHT, [](ClientWnd& w) { w.OnRotate(false); })
            .OnMessage(WM_BOOTH_DRAG_END, &ClientWnd::OnDragEnd)
            .OnMessage(WM_BOOTH_DRAG_CANCEL, [](ClientWnd& w) { w.dragging_ = false; })
            .OnMessage(WM_BOOTH_SHOW_PHOTO, &ClientWnd::OnShowPhoto)
            .OnMessage(WM_BOOTH_SHOW_LIVE, &ClientWnd::OnShowLive)
            .OnMessage(WM_BOOTH_SHOW_PHOTO_LIST, &ClientWnd::OnShowPhotoList)
            .OnMessage(WM_BOOTH_SETTINGS, &ClientWnd::OnSettings)
            .OnMessage(WM_BOOTH_SET_BRIGHTNESS,
                       [](ClientWnd& w, win::Message& m) {
                           if (w.video_) w.video_->SetBrightness(static_cast<int>(m.lparam));
                       })
            .OnMessage(kRunStepMsg,
                       [](ClientWnd&, win::Message& m) {
                           // A message with this id but without a Step is ignored.
                           if (Step* step = m.Data<Step>()) step->run();
                       })
            .OnTimer(kSwitchTimer, &ClientWnd::OnSwitchTimer)
            .OnTimer(kTurnTimer, &ClientWnd::OnTurnTimer);
    return table;
}
CREST_UI_REGISTER_WINDOW(ClientWnd);

ClientWnd::ClientWnd(BoothCommandLine command_line, ClientSettings settings)
    : commandLine_(std::move(command_line)), settings_(std::move(settings)) {
    // The program folder is joined straight to the file names, so GetExeDir has to end in a slash;
    // the data folder gets its slash here.
    const std::string data = proc::DataFolder();
    const std::string program = GetExeDir();
    settings_.paramFile = Or(settings_.paramFile, ParamFile::DefaultPath());
    // One folder for the photos and their turned copies (the photo step's
    // "temp" and the folder removed at the end are the same).
    settings_.photoFolder = Or(settings_.photoFolder, data + "/Temp");
    settings_.devicesFile = Or(settings_.devicesFile, program + "devices.txt");
    settings_.sketchpadFile = Or(settings_.sketchpadFile, program + "Develop/libquillpad.so");
    // Made only now, because the path may have been empty until its default was filled in above.
    paramFile_ = ParamFile(settings_.paramFile);
}

// The worker uses video_ and settings_, so it must end before the members do. Destroying a thread
// that is still joinable would also end the program.
ClientWnd::~ClientWnd() { WaitForSwitch(); }

void ClientWnd::CreateChildren() {
    ui::WindowOptions child{kChildStart, true, false, true};
    child.embedded = true;
    video_ = std::make_unique<ui::Owned<VideoWnd>>();
    if (video_->Create(GetHWND(), "VedioWnd", child) != 0) {
        // Mouse input falls through to this window.
        win::EnableWindow(video_->GetHWND(), false);
        // From here on the host control stands for the child window, though PlaceVideo decides
        // where that window is.
        videoHost_->Attach(video_->GetHWND());
        // The video window goes before this window's own end: a running
        // switch must have opened its camera before the camera is stopped.
        video_->AddMessageFilter([this](win::Message& m, win::Lresult&) {
            if (m.id == win::kWmDestroy) WaitForSwitch();
            return false;
        });
    }
    picture_ = std::make_unique<ui::Owned<PictureWnd>>();
    if (picture_->Create(GetHWND(), "PictureWnd", child) != 0) {
        win::EnableWindow(picture_->GetHWND(), false);
        picHost_->Attach(picture_->GetHWND());
    }
}

// Looked up from the handle at each use, because the settings window can close by itself and a
// kept pointer would then dangle.
ParamSet* ClientWnd::settings() const { return ui::FromHandle<ParamSet>(settingsWnd_); }

win::Hwnd ClientWnd::SettingsWindow() const { return settings() != nullptr ? settingsWnd_ : 0; }

// Hidden at once, while the close is only queued: the window still exists when this returns.
void ClientWnd::CloseSettings() {
    if (const win::Hwnd s = SettingsWindow()) {
        win::ShowWindow(s, false);
        win::PostMessage(s, win::kWmClose);
    }
}

// The order matters. The children come first because the camera draws into the video window,
// screen_ is needed by each fit, and the tool bar and expand button must exist before
// OpenStartCamera, which disables them when no camera opens.
void ClientWnd::OnFirstLayout() {
    CreateChildren();
    BoothLog().Write("视频展台初始化 开始...");
    // mkdir also fails when the folder is already there, so this log line can appear on a normal
    // start; the start goes on either way.
    if (::mkdir(settings_.photoFolder.c_str(), 0700) != 0) BoothLog().Write("创建临时目录失败...");

    std::string error;
    sketchpad_ = dl::Library::Load(settings_.sketchpadFile, &error);
    // Without the library the booth still runs. The pen messages then find no export to call, but
    // still switch moveMode_.
    if (!sketchpad_) BoothLog().Writef("加载画笔失败...%s", error.c_str());

    const win::Size screen = win::ScreenSize();
    screen_ = {screen.width, screen.height};

    toolbar_ = std::make_unique<ui::Owned<DoridedWnd>>(commandLine_);
    if (toolbar_->Create(GetHWND(), kToolbarTitle) != 0) {
        toolbar_->SetTopmost(true);
        win::MoveWindow(toolbar_->GetHWND(), {0, screen_.height - 120, screen_.width, 120});
        toolbar_->ShowWindow(true);
    }
    expand_ = std::make_unique<ui::Owned<ExpandWnd>>();
    if (expand_->Create(GetHWND(), kExpandTitle) != 0) {
        expand_->SetTopmost(true);
        win::MoveWindow(expand_->GetHWND(),
                        {screen_.width - 24, (screen_.height - 112) / 2, 24, 62});
        expand_->ShowWindow(true);
    }
    if (picture_) picture_->ShowWindow(false);
    OpenStartCamera();
    Activate();
    BoothLog().Write("视频展台初始化 结束...");
}

void ClientWnd::ListCameras() {
    cameras_.clear();
    if (video_) video_->ListDevices(cameras_);
}

void ClientWnd::OpenStartCamera() {
    ListCameras();
    if (cameras_.empty()) {
        BoothLog().Write("视频设备为空...");
        // With no camera connected the stored camera and size are replaced by empty ones.
        paramFile_.Write({});
        ShowOpenFailure();
        return;
    }
    BoothLog().Write("************** 设备列表 **************");
    for (std::size_t i = 0; i < cameras_.size(); ++i)
        BoothLog().Writef("%d:%s", static_cast<int>(i), cameras_[i].c_str());
    BoothLog().Write("**************************************");

    const BoothParams stored = paramFile_.Read();
    CameraAccess access;
    // Both functions capture `this` and are used only during the ChooseStartCamera call below.
    access.listSizes = [this](const std::string& name) {
        std::vector<std::string> sizes;
        video_->ListSizes(name, sizes);
        return sizes;
    };
    access.open = [this](int index, const std::string& name, const std::string& size) {
        return video_->OpenDevice(index, name, size);
    };
    CameraChoice choice = ChooseStartCamera(cameras_, stored.device, stored.ratio, access);
    // When nothing opened the index is -1, while the name, size and size list still describe the
    // first camera.
    currentIndex_ = choice.opened ? choice.index : -1;
    currentDev_ = choice.device;
    currentRatio_ = choice.ratio;
    sizes_ = std::move(choice.sizes);
    std::string error;
    // Written before the check for failure, so param.ini holds the first camera even when none
    // opened. A failed write is only logged.
    if (!paramFile_.Write({currentDev_, currentRatio_}, &error))
        BoothLog().Writef("param.ini 写入失败：%s", error.c_str());
    if (!choice.opened) {
        ShowOpenFailure();
        return;
    }
    if (const auto fitted = FitToScreen(currentRatio_, screen_)) {
        PlaceFitted(view_, *fitted, screen_);
        // Centred across, and lifted by the tool bar's share below.
        view_.y = (screen_.height - view_.height - 50) / 2;
        PlaceVideo();
    }
    if (video_) video_->ShowWindow(true);
    TurnIfListed();
}

void ClientWnd::TurnIfListed() {
    std::ifstream devices(settings_.devicesFile);
    if (!devices) {
        BoothLog().Write("读取devices.txt文件失败...");
        return;
    }
    if (IsTurnedCamera(devices, currentDev_)) {
        BoothLog().Writef("设备旋转90度：%s", currentDev_.c_str());
        // Posted and not called, so the turn runs after the first layout has ended. It takes the
        // same way as a turn from the tool bar and counts in turns_, which later switches and
        // photos read.
        win::PostMessage(GetHWND(), WM_BOOTH_ROTATE_RIGHT);
    }
}

void ClientWnd::ShowOpenFailure() {
    if (video_) video_->ShowWindow(false);
    if (expand_) win::EnableWindow(expand_->GetHWND(), false);
    if (toolbar_) toolbar_->EnableButtons(false);
    FailurePrompt();
}

// --- placing the windows

void ClientWnd::PlaceVideo() {
    if (video_) win::MoveWindow(video_->GetHWND(), RectOf(view_));
}

// The window is hidden while it moves and is shown again at its new place. The record's view must
// already hold the new rectangle.
void ClientWnd::PlacePicture(const PhotoRecord& record) {
    if (!picture_) return;
    picture_->ShowWindow(false);
    win::MoveWindow(picture_->GetHWND(), RectOf(record.view));
    picture_->Invalidate();
    picture_->ShowWindow(true);
}

// Null in live mode or when the number fits no photo. Numbers start at 1, so photo 1 is
// photos_[0]. The pointer leads into the vector, and OnTakePhoto may move its elements, so fetch
// it anew and do not keep it.
PhotoRecord* ClientWnd::ShownRecord() {
    if (!photoMode_ || shownPhoto_ < 1 || shownPhoto_ > static_cast<int>(photos_.size()))
        return nullptr;
    return &photos_[shownPhoto_ - 1];
}

void ClientWnd::EnableWindows() {
    if (toolbar_) toolbar_->EnableButtons(true);
    if (expand_) win::EnableWindow(expand_->GetHWND(), true);
    if (const win::Hwnd s = SettingsWindow()) win::EnableWindow(s, true);
    win::EnableWindow(GetHWND(), true);
}

// --- zoom, turns, drags

void ClientWnd::OnZoom(bool in) {
    // Each photo has its own view, so zooming one changes neither the live picture nor the other
    // photos.
    if (PhotoRecord* record = ShownRecord()) {
        if (in ? ZoomIn(record->view) : ZoomOut(record->view)) PlacePicture(*record);
        return;
    }
    // At the zoom limits the step returns false and the window is left alone, without a flicker.
    if (!(in ? ZoomIn(view_) : ZoomOut(view_)) || !video_) return;
    video_->ShowVideo(false);
    PlaceVideo();
    video_->ShowVideo(true);
}

void ClientWnd::OnRotate(bool left) {
    if (PhotoRecord* record = ShownRecord()) {
        // The stored pixel size follows the turn: 1280 x 720 becomes 720 x 1280.
        std::swap(record->pixelWidth, record->pixelHeight);
        TurnQuarter(record->view, screen_);
        picture_->ShowWindow(false);
        win::MoveWindow(picture_->GetHWND(), RectOf(record->view));
        // The direction flag is the reverse of the one RotateVideo gets in OnTurnTimer. The angle
        // and the turned file's path come from the record, so each photo keeps its own turn.
        const std::string shown =
            picture_->RotatePicture(!left, record->angle, record->path, record->turned);
        // The photo list counts from 0 and shownPhoto_ from 1. An empty name leaves the list's
        // image as it is.
        if (!shown.empty() && photoList_) photoList_->SetPhotoImage(shownPhoto_ - 1, shown);
        picture_->ShowWindow(true);
        return;
    }
    TurnQuarter(view_, screen_);
    // The count outlives a camera switch; BeginSwitch and OnTakePhoto use it to exchange width and
    // height.
    turns_.Turn(left);
    if (video_) {
        video_->ShowVideo(false);
        PlaceVideo();
    }
    // The picture turns once its window has taken the new shape.
    turnLeft_ = left;
    win::SetTimer(GetHWND(), kTurnTimer, std::chrono::milliseconds(50));
}

void ClientWnd::OnTurnTimer() {
    // Stopped first, so the timer fires once per turn and not every 50 ms.
    win::KillTimer(GetHWND(), kTurnTimer);
    if (video_) {
        video_->ShowTip(false, "");
        video_->RotateVideo(turnLeft_);
        video_->ShowVideo(true);
    }
    if (toolbar_) win::EnableWindow(toolbar_->GetHWND(), true);
    if (expand_) win::EnableWindow(expand_->GetHWND(), true);
    if (const win::Hwnd s = SettingsWindow()) win::EnableWindow(s, true);
    win::EnableWindow(GetHWND(), true);
}

bool ClientWnd::OnMouse(const ui::MouseInput& e) {
    return e.action == ui::MouseAction::kWheel;  // the wheel does nothing here
}

bool ClientWnd::OnLButtonDown(QPoint pt) {
    if (!moveMode_) return false;
    SetCursor(ui::CursorShape::kSizeAll);
    const PictureView& dragged = photoMode_ && ShownRecord() ? ShownRecord()->view : view_;
    // Keeps where in the picture the button went down. With the picture at (100, 50) and a press
    // at (300, 200) this is (200, 150), and OnMouseMove holds that spot under the pointer.
    pressPoint_ = pt - QPoint(dragged.x, dragged.y);
    dragging_ = true;
    if (expand_) expand_->SetArmed(true);
    return true;
}

bool ClientWnd::OnMouseMove(QPoint pt) {
    if (!dragging_) return false;
    PictureView* dragged = photoMode_ ? (ShownRecord() ? &ShownRecord()->view : nullptr) : &view_;
    // The move still counts as handled when no photo is there to drag.
    if (dragged == nullptr) return true;
    // The distance is taken from the picture's present place, not from the last mouse point. With
    // the picture at (100, 50), a press point of (200, 150) and the pointer at (310, 195), the
    // step is (10, -5). The picture then stands at (110, 45), and the same pointer position gives
    // a step of zero.
    const QPoint step = pt - QPoint(dragged->x, dragged->y) - pressPoint_;
    if (step.isNull()) return true;
    // The pan moves along with the picture, so a later quarter turn keeps the offset from the
    // centre.
    DragBy(*dragged, step.x(), step.y());
    if (photoMode_) {
        win::MoveWindow(picture_->GetHWND(), RectOf(*dragged));
    } else if (video_) {
        PlaceVideo();
        video_->InvalidateVideo();
    }
    return true;
}

bool ClientWnd::OnLButtonUp(QPoint) {
    if (!moveMode_) {
        // In pen mode a click does not drag; it asks the window titled kClearTitle to close.
        PostToBooth(kClearTitle, win::kWmClose);
        return true;
    }
    OnDragEnd();
    return true;
}

// Reached from the button's release and from WM_BOOTH_DRAG_END, so it must bear being called with
// no drag running. It then only resets the cursor and pulls back a picture that stands too far
// out.
void ClientWnd::OnDragEnd() {
    if (!moveMode_) return;
    dragging_ = false;
    SetCursor(ui::CursorShape::kArrow);
    if (photoMode_) {
        PhotoRecord* record = ShownRecord();
        if (record != nullptr && PullBack(record->view, screen_)) PlacePicture(*record);
        return;
    }
    if (!PullBack(view_, screen_) || !video_) return;
    video_->ShowVideo(false);
    PlaceVideo();
    video_->ShowVideo(true);
}

// --- drop-downs and switches

void ClientWnd::OnOpenList(bool devices) {
    // Cameras can come and go, so their list is read again at each opening. The sizes stay those
    // stored when the camera was opened or switched to.
    if (devices) ListCameras();
    if (const win::Hwnd s = SettingsWindow()) {
        win::PostMessage(s, devices ? WM_BOOTH_DEVICE_LIST_OPENED : WM_BOOTH_RATIO_LIST_OPENED);
        // Sent, not posted: the settings window has dealt with this one before the drop-down is
        // made below. The message posted above waits in its queue.
        win::SendMessage(s, WM_BOOTH_LIST_OPENING);
    }
    const std::vector<std::string>& entries = devices ? cameras_ : sizes_;
    ui::CreateSpec spec{.owner = SettingsWindow(), .title = kComboTitle};
    // On a 1920 x 1080 screen the camera list stands at (1610, 860), and with two cameras it is 56
    // pixels high.
    spec.options.rect = {screen_.width - 310, screen_.height - (devices ? 220 : 164), 165,
                         DropDownHeight(devices ? DropDownKind::kDevice : DropDownKind::kRatio,
                                        static_cast<int>(entries.size()))};
    spec.options.topmost = true;
    spec.options.visible = true;
    ui::Open<ComboxWnd>(spec, entries, devices ? ComboKind::kDevice : ComboKind::kRatio);
}

void ClientWnd::OnRatioChosen(win::Message& m) {
    const ChosenEntry* chosen = m.Data<ChosenEntry>();
    if (chosen == nullptr) return;
    ParamSet* set = settings();
    // While the settings window is open its text is compared, otherwise the size in use. Choosing
    // the same size again starts no switch.
    if ((set ? set->GetRatioText() : currentRatio_) == chosen->text) return;
    // Must be set first, as StartSwitch hands currentRatio_ to the worker.
    currentRatio_ = chosen->text;
    StartSwitch(false);
}

void ClientWnd::OnDeviceChosen(win::Message& m) {
    const ChosenEntry* chosen = m.Data<ChosenEntry>();
    if (chosen == nullptr || !video_) return;
    ListCameras();
    // The entry's place tells twins apart; the name is looked up when the
    // list changed meanwhile.
    int index = -1;
    if (chosen->position >= 0 && chosen->position < static_cast<int>(cameras_.size()) &&
        cameras_[chosen->position] == chosen->text) {
        index = chosen->position;
    } else {
        // Without a break the last camera of that name wins. When the name is gone from the list,
        // the choice is dropped.
        for (std::size_t i = 0; i < cameras_.size(); ++i)
            if (cameras_[i] == chosen->text) index = static_cast<int>(i);
        if (index < 0) return;
    }
    // Choosing the running camera again does nothing, but one that has stopped is opened anew.
    if (index == currentIndex_ && video_->camera().IsRunning()) return;
    currentIndex_ = index;
    StartSwitch(true);
}

void ClientWnd::WaitForSwitch() {
    if (switch_.joinable()) switch_.join();
}

void ClientWnd::StartSwitch(bool device) {
    // One switch at a time: the GUI thread waits here until the earlier one has opened its camera.
    // Assigning to a thread that is still joinable would end the program.
    WaitForSwitch();
    // The worker gets the name, index and size as arguments, so it need not read members that the
    // GUI thread may change.
    const std::string name = device ? cameras_[currentIndex_] : currentDev_;
    switch_ = crest::thread::StartNamed("camera-switch", &ClientWnd::SwitchProc, this, device,
                                        currentIndex_, name, currentRatio_);
}

void ClientWnd::PostStep(std::function<void()> step) {
    // The message owns the Step and the function in it. Posting returns at once, so the worker
    // never waits for a step to run.
    win::PostMessage(GetHWND(), kRunStepMsg, 0, 0, std::make_unique<Step>(std::move(step)));
}

void ClientWnd::SwitchProc(bool device, int index, std::string device_name, std::string ratio) {
    if (device) {
        std::vector<std::string> sizes;
        video_->ListSizes(device_name, sizes);
        // A new camera starts at its first size, whatever size was passed in. With no sizes the
        // text is empty, and BeginSwitch then leaves the video window's rectangle alone.
        ratio = sizes.empty() ? std::string() : sizes.front();
        // The members are set inside a step, on the GUI thread, and before BeginSwitch, which
        // reads currentDev_.
        PostStep([this, device_name, sizes, ratio] {
            currentDev_ = device_name;
            sizes_ = sizes;
            currentRatio_ = ratio;
        });
    }
    PostStep([this, device, ratio] { BeginSwitch(device, ratio); });
    video_->StopDevice();
    // Gives the stopped camera a moment before the next open; 50 ms unless the settings say
    // otherwise.
    std::this_thread::sleep_for(settings_.switchPause);
    const bool opened = video_->OpenDevice(index, device_name, ratio);
    PostStep([this, device, opened] { EndSwitch(device, opened); });
}

void ClientWnd::BeginSwitch(bool device, const std::string& ratio) {
    if (device && toolbar_) toolbar_->SetZoomPercent(100);
    if (toolbar_) toolbar_->EnablePhotoButton(false);
    // A switch during photo mode leads back to the live picture first.
    if (photoMode_ && photoList_) photoList_->ReturnToLive();
    if (video_) {
        video_->ShowWindow(true);
        video_->ShowVideo(false);
    }
    if (ParamSet* set = settings()) {
        if (device) set->SetDeviceText(currentDev_);
        set->SetRatioText(ratio);
    }
    // The view starts anew at the new size.
    view_.width = 0;
    view_.zoom = 0;
    if (toolbar_) toolbar_->SetZoomPercent(100);
    // Stays 0 when the size text cannot be fitted; the tip then gets a width of 0.
    int width = 0;
    if (const auto fitted = FitToScreen(ratio, screen_)) {
        PictureSize size = *fitted;
        // A picture that lies on its side stays so over the switch: a fitted 1600 x 900 becomes
        // 900 x 1600. The size is not fitted a second time, so it may stand out of the screen.
        if (turns_.IsOdd()) std::swap(size.width, size.height);
        PlaceFitted(view_, size, screen_);
        view_.y = (screen_.height - view_.height - 50) / 2;
        width = view_.width;
        PlaceVideo();
    }
    if (video_) video_->ShowTip(true, device ? DeviceSwitchTip(width) : RatioSwitchTip(width));
}

void ClientWnd::EndSwitch(bool device, bool opened) {
    // On failure the photo button stays off as BeginSwitch left it, and param.ini keeps its
    // earlier entries. The settings window is enabled, so another camera or size can be chosen
    // there.
    if (!opened) {
        if (video_) video_->ShowWindow(false);
        FailurePrompt();
        if (const win::Hwnd s = SettingsWindow()) win::EnableWindow(s, true);
        return;
    }
    std::string error;
    if (!paramFile_.Write({currentDev_, currentRatio_}, &error))
        BoothLog().Writef("param.ini 写入失败：%s", error.c_str());
    // The tip stays for another 300 ms after the camera has opened. OnSwitchTimer then takes it
    // away, shows the picture and enables the windows.
    win::SetTimer(GetHWND(), kSwitchTimer, std::chrono::milliseconds(300));
    if (picture_) {
        win::MoveWindow(picture_->GetHWND(), RectOf(view_));
        picture_->ShowWindow(false);
    }
    if (toolbar_) toolbar_->EnablePhotoButton(true);
}

void ClientWnd::OnSwitchTimer() {
    win::KillTimer(GetHWND(), kSwitchTimer);
    if (video_) {
        video_->ShowTip(false, "");
        video_->ShowVideo(true);
    }
    EnableWindows();
}

// --- photos

void ClientWnd::EnsurePhotoList() {
    if (!photoList_) {
        photoList_ = std::make_unique<ui::Owned<PhotoWnd>>(commandLine_, settings_.photoFolder);
        // A list that could not be made is dropped, so photoList_ is null or has a window, and the
        // next call tries again.
        if (photoList_->Create(toolbar_ ? toolbar_->GetHWND() : GetHWND(), kPhotoListTitle) == 0) {
            photoList_.reset();
            return;
        }
    }
    photoList_->SetTopmost(true);
    win::MoveWindow(photoList_->GetHWND(), {screen_.width - 400, 0, 400, screen_.height - 70});
    photoList_->ShowWindow(true);
}

void ClientWnd::OnTakePhoto() {
    // The folder may have been removed since the start, so it is made again when missing; if that
    // fails, no photo is taken.
    if (!IsFolder(settings_.photoFolder) && ::mkdir(settings_.photoFolder.c_str(), 0700) != 0)
        return;
    EnsurePhotoList();
    if (expand_) expand_->ShowWindow(false);
    const std::string path = NewPhotoPath(settings_.photoFolder);
    if (toolbar_) toolbar_->SetLastPhoto(FileNameOf(path), path);
    // A photo that was not taken gets no record and uses up no id.
    if (!video_ || !video_->TakePhoto(path)) return;

    PhotoRecord record;
    record.id = nextPhotoId_;
    // The photo gets a fresh view: fitted, centred, with zoom and pan at 0, whatever the live
    // picture has. The view holds the size on the screen, pixelWidth and pixelHeight the camera's
    // size; both are exchanged when the live picture lies on its side.
    std::optional<PictureSize> fitted = FitToScreen(currentRatio_, screen_);
    std::optional<PictureSize> pixels = ParseSizeText(currentRatio_);
    if (fitted && pixels) {
        if (turns_.IsOdd()) {
            std::swap(fitted->width, fitted->height);
            std::swap(pixels->width, pixels->height);
        }
        PlaceFitted(record.view, *fitted, screen_);
        record.pixelWidth = pixels->width;
        record.pixelHeight = pixels->height;
    }
    record.path = path;
    // Added before the list hears of the photo, so its position is valid when the list asks to
    // show it.
    photos_.push_back(record);
    if (photoList_)
        win::PostMessage(photoList_->GetHWND(), WM_BOOTH_PHOTO_ADDED, 0, 0,
                         std::make_unique<PhotoPath>(path));
    ++nextPhotoId_;
}

void ClientWnd::OnShowPhoto(win::Message& m) {
    const ShownPhoto* shown = m.Data<ShownPhoto>();
    // Positions count from 1; 0 or one past the last photo is ignored, and the present mode stays.
    if (shown == nullptr || shown->position < 1 ||
        shown->position > static_cast<int>(photos_.size()) || !picture_)
        return;
    shownPhoto_ = shown->position;
    if (toolbar_) toolbar_->EnablePhotoButton(false);
    // Together with shownPhoto_ this sends zoom, turns and drags to the photo through ShownRecord.
    photoMode_ = true;
    if (video_) video_->ShowWindow(false);
    const PhotoRecord& record = photos_[shownPhoto_ - 1];
    picture_->ShowWindow(false);
    win::MoveWindow(picture_->GetHWND(), RectOf(record.view));
    picture_->ShowPicture(shown->path, record.angle);
    picture_->ShowPictureArea(true);
    picture_->ShowWindow(true);
    CloseSettings();
}

// view_ is not touched here, so the live picture comes back at the place and zoom it had.
void ClientWnd::OnShowLive() {
    shownPhoto_ = 0;
    photoMode_ = false;
    if (toolbar_) toolbar_->EnablePhotoButton(true);
    if (picture_) {
        picture_->ShowPictureArea(false);
        picture_->ShowWindow(false);
    }
    if (video_) video_->ShowWindow(true);
}

void ClientWnd::OnShowPhotoList() {
    EnsurePhotoList();
    CloseSettings();
}

// --- settings and pen

void ClientWnd::OnSettings() {
    // There is at most one settings window: a second request brings the open one to the front.
    if (const win::Hwnd existing = SettingsWindow()) {
        win::SetTopmost(existing, true);
        win::ShowWindow(existing, true);
        return;
    }
    ui::CreateSpec spec{.owner = toolbar_ ? toolbar_->GetHWND() : GetHWND(),
                        .title = kSettingsTitle};
    spec.options.rect = {screen_.width - 400, screen_.height - 300, 300, 235};
    spec.options.topmost = true;
    settingsWnd_ = ui::Open<ParamSet>(spec, settings_.paramFile);
    if (ParamSet* set = settings()) {
        // The slider takes the camera's present brightness before the window is shown.
        if (video_) set->SetBrightnessSlider(video_->GetBrightness());
        set->ShowWindow(true);
    }
}

// Select gives the mouse back to dragging; draw, eraser and clear take it away, and recall leaves
// the mode alone. The mode changes even when the library lacks the export.
void ClientWnd::OnPen(win::MessageId id) {
    using Call = void();
    switch (id) {
        case WM_BOOTH_PEN_SELECT:
            moveMode_ = true;
            Activate();
            if (auto* f = SketchpadExport<Call>("Select")) f();
            break;
        case WM_BOOTH_PEN_DRAW:
            moveMode_ = false;
            // The first draw creates the sketchpad and does not call Draw. If the export is
            // missing the flag stays false, and the next draw tries to create it again.
            if (!sketchpadCreated_) {
                if (auto* create = SketchpadExport<void(std::uintptr_t)>("CreateSketchpad")) {
                    create(GetHWND());
                    sketchpadCreated_ = true;
                }
            } else if (auto* f = SketchpadExport<Call>("Draw")) {
                f();
            }
            break;
        case WM_BOOTH_PEN_ERASER:
            moveMode_ = false;
            if (auto* f = SketchpadExport<Call>("Eraser")) f();
            break;
        case WM_BOOTH_PEN_RECALL:
            if (auto* f = SketchpadExport<Call>("Recall")) f();
            break;
        case WM_BOOTH_PEN_CLEAR:
            moveMode_ = false;
            if (auto* f = SketchpadExport<Call>("ClearUp")) f();
            break;
        default:
            break;
    }
}

win::Lresult ClientWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    handled = m.id >= WM_BOOTH_PEN_SELECT && m.id <= WM_BOOTH_PEN_CLEAR;
    if (handled) OnPen(m.id);
    return 0;
}

// --- the end

void ClientWnd::OnDestroy() {
    // A running switch could open its camera after the stop below and leave it running, so it has
    // to finish first.
    WaitForSwitch();
    // Pending saves must end before their folder is removed at the bottom.
    if (photoList_) photoList_->WaitForSaves();
    if (video_) video_->StopDevice();
    if (sketchpad_) {
        // The export lives in the library, so it is called before reset lets the library go.
        if (auto* close = SketchpadExport<void()>("CloseSketchpad")) close();
        sketchpad_.reset();
    }
    // The whole folder goes, with every photo in it. A photoFolder given in the settings must
    // therefore hold nothing that is to be kept.
    files::RemoveDirectoryTree(settings_.photoFolder);
}

}  // namespace crest::booth
