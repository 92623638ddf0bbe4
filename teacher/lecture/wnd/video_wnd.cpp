/*
 * Plays a video or audio file through libvlc in a child window and lays a separate control-bar
 * window over it. The player window keeps the shared state: the frame and the playing and
 * full-screen flags. The bar acts on the player's CVlcPlayer and updates those flags, while
 * libvlc's events come back as messages posted to the player window, which has the bar refresh its
 * time or rewind. Opened media runs until libvlc reports that it plays, and is then paused at the
 * start. A layout has to compute the frame first, then place the picture, then the bar.
 */
#include "lecture/video_wnd.h"

#include <glog/logging.h>

#include <QString>
#include <atomic>
#include <filesystem>
#include <string_view>

#include "base/file_types.h"
#include "comm/message_ids.h"
#include "common/titles/window_titles.h"
#include "console/console_owner.h"
#include "lecture/lecture_context.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"
#include "skin/lectern/AudioCtrlWnd.h"
#include "skin/lectern/VideoCtrlWnd.h"
#include "skin/lectern/VideoWnd.h"

namespace lectern {

namespace ui = crest::ui;
namespace win = crest::win;
namespace comm = crest::comm;
namespace video_bar = crest::skin::lectern::VideoCtrlWnd;
namespace audio_bar = crest::skin::lectern::AudioCtrlWnd;
namespace player_skin = crest::skin::lectern::VideoWnd;
using crest::ui::InEvery;

// The control bar's controls: those of both its skins (video and audio),
// then those of one skin, which the other lacks (looked up, not bound).
constexpr auto kTopHLay = InEvery(video_bar::TopHLay, audio_bar::TopHLay);
constexpr auto kMiddleHLay = InEvery(video_bar::MiddleHLay, audio_bar::MiddleHLay);
// A vertical layout in the video skin, a horizontal one in the audio skin.
constexpr auto kBottomHLay = video_bar::BottomHLay;
// Lookups in either skin use the video skin's name, so the build stops if the audio skin's name
// differs.
static_assert(std::string_view(kBottomHLay.name) == audio_bar::BottomHLay.name);
constexpr auto kTimeSlider = InEvery(video_bar::TimeSlider, audio_bar::TimeSlider);
constexpr auto kPlayBtn = InEvery(video_bar::PlayBtn, audio_bar::PlayBtn);
constexpr auto kStopBtn = InEvery(video_bar::StopBtn, audio_bar::StopBtn);
constexpr auto kPlayTimeLab = InEvery(video_bar::PlayTimeLab, audio_bar::PlayTimeLab);
constexpr auto kVoiceBtn = InEvery(video_bar::VoiceBtn, audio_bar::VoiceBtn);
constexpr auto kVoiceSlider = InEvery(video_bar::VoiceSlider, audio_bar::VoiceSlider);
constexpr auto kVideoCtrlVLay = video_bar::VideoCtrlVLay;
constexpr auto kFileNameLab = video_bar::FileNameLab;
constexpr auto kCenterBtn = video_bar::CenterBtn;
constexpr auto kFullScreenBtn = video_bar::FullScreenBtn;
constexpr auto kVoiceLab = audio_bar::VoiceLab;

namespace {

// Timer ids count per window, which is why 1 can serve both the player here and the bar below.
constexpr win::TimerId kOpenTimer = 1;    // the player: pause at the first frame
constexpr win::TimerId kCentreTimer = 1;  // the bar: hide the centre button
constexpr win::TimerId kBarsTimer = 2;    // the bar: hide the top and bottom bars
constexpr win::TimerId kClickTimer = 3;   // the bar: a single click in the picture

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

// Writes left, top, right and bottom, not a width and height: {10, 20, 30, 40} becomes
// "10,20,40,60".
std::string PosText(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.x + r.width) +
           "," + std::to_string(r.y + r.height);
}

// The pen layer over everything, the whole screen.
void RaisePenLayer() {
    if (const win::Hwnd pen = win::FindWindowByTitle(crest::titles::kNormalCanvas)) {
        win::MoveWindow(pen, {0, 0, g_nScreenWidth, g_nScreenHeight});
        // Topmost puts the pen layer above the control bar, from which PlaceControlBar takes that
        // state.
        win::SetTopmost(pen, true);
        win::ShowWindow(pen, true);
    }
}

// Restores just the size; unlike RaisePenLayer it leaves the topmost state and the visibility
// alone.
void ResizePenLayer() {
    if (const win::Hwnd pen = win::FindWindowByTitle(crest::titles::kNormalCanvas))
        win::MoveWindow(pen, {0, 0, g_nScreenWidth, g_nScreenHeight});
}

// libvlc's event, posted to the player window when the media window and
// its parent are still windows.
crest::vlc::CVlcPlayer::Callback Poster(comm::MessageNumber id) {
    // libvlc raises its events on a thread of its own, so the callback touches no control and
    // merely posts a message, which the window's thread handles later.
    return [id](crest::vlc::CVlcPlayer* player) {
        const win::Hwnd media = player->output_window();
        if (!win::IsWindow(media)) return;
        const win::Hwnd parent = win::GetParent(media);
        if (!win::IsWindow(parent)) return;
        win::PostMessage(parent, id, reinterpret_cast<win::Wparam>(player), 0);
    };
}

}  // namespace

// ---- the control bar

CVideoCtrlWnd::CVideoCtrlWnd(CVideoWnd& player, bool audio) : player_(player), audio_(audio) {}

const ui::BindingTable& CVideoCtrlWnd::Table() {
    using W = CVideoCtrlWnd;
    // One table serves both skins; where video and audio behave differently, the handlers test
    // audio_.
    static const ui::BindingTable table =
        ui::Bindings<W>("VideoCtrlWnd", {"VideoCtrlWnd.xml", "AudioCtrlWnd.xml"})
            .Folder("lectern")
            .OnClick(kPlayBtn, [](W& w) { w.PlayOrPause(); })
            .OnClick(kCenterBtn, [](W& w) { w.PlayOrPause(); })
            .OnClick(kStopBtn, [](W& w) { w.Rewind(); })
            .OnClick(kVoiceBtn, [](W& w) { w.ToggleVolume(); })
            .OnClick(kFullScreenBtn, [](W& w) { w.ToggleFullScreen(); })
            .OnValue(kTimeSlider, &W::OnTimeSlider)
            .OnValue(kVoiceSlider, &W::OnVoiceSlider)
            .OnMessage(comm::WM_VIDEO_SPACE_MSG, [](W& w) { w.SpaceKey(); })
            .OnMessage(comm::WM_VIDEO_LEAVE_FULLSCREEN_MSG, [](W& w) { w.LeaveFullScreen(); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CVideoCtrlWnd);

void CVideoCtrlWnd::InitWindow() {
    // Video starts out paused, so its centre button is visible from the beginning. The rest of the
    // method is for audio.
    if (!audio_) {
        Show(kCenterBtn.name, true);
        return;
    }
    const std::string theme = player_.Lecture().Console().Console().login.m_strColourScheme;
    // A scheme other than these four gives a null colour, and the label keeps the one it has.
    const char* colour = theme == "1"   ? "#FF828592"
                         : theme == "2" ? "#FF82818A"
                         : theme == "3" ? "#FF7A858E"
                         : theme == "4" ? "#FF044049"
                                        : nullptr;
    if (colour != nullptr)
        if (ui::Control* label = FindControl(kPlayTimeLab.name))
            label->SetAttribute("bkcolor", colour);
}

void CVideoCtrlWnd::SetImages(const std::string& control, const ButtonImages& images) {
    if (ui::Control* c = FindControl(control)) {
        c->SetAttribute("normalimage", images.normal);
        c->SetAttribute("hotimage", images.hot);
        c->SetAttribute("pushedimage", images.hot);
    }
}

void CVideoCtrlWnd::Show(const std::string& control, bool show) {
    if (ui::Control* c = FindControl(control)) c->SetVisible(show);
}

// Covers the two timers that hide things. The click timer is not among them, and CVideoWnd::Close
// kills it by itself.
void CVideoCtrlWnd::KillBarTimers() {
    win::KillTimer(GetHWND(), kCentreTimer);
    win::KillTimer(GetHWND(), kBarsTimer);
}

void CVideoCtrlWnd::SetCenterPlayImages() {
    SetImages(kCenterBtn.name, {"Class/Video/播放-大.png", "Class/Video/播放-大-经过.png"});
}

// Chooses by the window's own playing flag, not by libvlc's state, and flips that flag as its last
// step. The pictures set on the way are therefore those of the new state. Without media nothing
// changes, the flag included.
void CVideoCtrlWnd::PlayOrPause() {
    crest::vlc::CVlcPlayer& vlc = player_.Player();
    if (!vlc.HasMedia()) return;
    if (player_.Playing()) {
        LOG(INFO) << "VLC pause!";
        vlc.Pause();
        SetImages(kPlayBtn.name, PlayButtonImages(false, audio_));
        // The animated picture belongs to the player window, so the bar looks it up there and
        // starts or stops it along with the sound.
        if (audio_) {
            if (ui::Control* gif = player_.FindControl(player_skin::AudioPlayGif.name))
                gif->SetAttribute("autoplay", "false");
        } else {
            // While paused, the centre button and both bars stay in view: the hiding timers are
            // stopped, and OnTimer checks the playing flag as well.
            KillBarTimers();
            SetCenterPlayImages();
            Show(kCenterBtn.name, true);
            Show(kTopHLay.name, true);
            Show(kBottomHLay.name, true);
        }
    } else {
        LOG(INFO) << "VLC play!";
        vlc.Resume();
        SetImages(kPlayBtn.name, PlayButtonImages(true, audio_));
        if (audio_) {
            if (ui::Control* gif = player_.FindControl(player_skin::AudioPlayGif.name))
                gif->SetAttribute("autoplay", "true");
        } else {
            SetImages(kCenterBtn.name, {"Class/Video/暂停-大.png", "Class/Video/暂停-大-经过.png"});
            // After resuming, the centre button goes after one second and the bars after five,
            // unless a mouse move sets the bars' timer anew or stops it.
            win::SetTimer(GetHWND(), kCentreTimer, std::chrono::milliseconds(1000));
            win::SetTimer(GetHWND(), kBarsTimer, std::chrono::milliseconds(5000));
        }
    }
    player_.SetPlaying(!player_.Playing());
}

// Returns to the start by opening the file again instead of seeking; the end-of-media message
// arrives here too. OpenMedia clears the playing flag and its timer then pauses the media at the
// start. The total time is kept, so the label can show it at once.
void CVideoCtrlWnd::Rewind() {
    if (auto* slider = Find<ui::Slider>(kTimeSlider.name)) slider->SetValue(0);
    if (ui::Control* label = FindControl(kPlayTimeLab.name))
        label->SetText(TimeLabelText("00:00:00", player_.TotalTimeText()));
    player_.OpenMedia(false);
    SetImages(kPlayBtn.name, PlayButtonImages(false, audio_));
    if (audio_) {
        if (ui::Control* gif = player_.FindControl(player_skin::AudioPlayGif.name))
            gif->SetAttribute("autoplay", "false");
        return;
    }
    // Comes after OpenMedia has cleared the playing flag. Leaving full screen starts the bars'
    // timer again, but its tick hides nothing while the flag is false.
    LeaveFullScreen();
    Show(kCenterBtn.name, true);
    Show(kTopHLay.name, true);
    Show(kBottomHLay.name, true);
}

// The slider and the player use different scales, as OpenMedia shows by pairing slider 50 with
// volume 65. The button's picture follows the slider value, not the converted volume.
void CVideoCtrlWnd::SetVolumeFromSlider(int value) {
    player_.Player().SetVolume(VolumeForSlider(value));
    SetImages(kVoiceBtn.name, VolumeImages(value));
}

void CVideoCtrlWnd::OnTimeSlider(ui::NotifyMsg& msg) {
    auto* slider = dynamic_cast<ui::Slider*>(msg.sender);
    // The slider counts in thousandths of the media: 250 seeks to 0.25. Values above 1000 are
    // dropped.
    if (slider == nullptr || slider->GetValue() > 1000) return;
    player_.Player().SetPosition(slider->GetValue() / 1000.0f);
    UpdateTimeText();
}

void CVideoCtrlWnd::OnVoiceSlider(ui::NotifyMsg& msg) {
    auto* slider = dynamic_cast<ui::Slider*>(msg.sender);
    if (slider == nullptr || slider->GetValue() < 0) return;
    SetVolumeFromSlider(slider->GetValue());
}

void CVideoCtrlWnd::ToggleVolume() {
    auto* slider = Find<ui::Slider>(kVoiceSlider.name);
    // Video mutes and restores: with the slider at 30, the first click stores 30 and sets 0, and
    // the second brings 30 back. If the slider is missing, 50 is stored instead.
    if (!audio_) {
        if (muted_) {
            if (slider != nullptr) slider->SetValue(saved_volume_);
            SetVolumeFromSlider(saved_volume_);
        } else {
            saved_volume_ = slider != nullptr ? slider->GetValue() : 50;
            if (slider != nullptr) slider->SetValue(0);
            SetVolumeFromSlider(0);
        }
        muted_ = !muted_;
        return;
    }
    ui::Control* label = FindControl(kVoiceLab.name);
    ui::Control* button = FindControl(kVoiceBtn.name);
    if (label == nullptr || slider == nullptr || button == nullptr) return;
    // In audio the button opens and closes a floating slider, and the label's visibility is the
    // sole record of which state it is in.
    if (label->IsVisible()) {
        label->SetVisible(false);
        slider->SetVisible(false);
        return;
    }
    const QRect b = button->GetPos();
    // Both are placed from the button's corner, the slider inside the label. A button at (200,
    // 300) puts the label at (187, 116), 47 by 154, and the slider at (205, 131), 12 by 116, so
    // the label ends 30 above the button.
    label->SetFloatPos(QRect(b.x() - 13, b.y() - 184, 47, 154));
    slider->SetFloatPos(QRect(b.x() + 5, b.y() - 169, 12, 116));
    label->SetVisible(true);
    slider->SetVisible(true);
}

// The order matters: the frame is computed from the flag just changed, and the picture and then
// the bar are placed by that frame.
void CVideoCtrlWnd::ToggleFullScreen() {
    if (audio_) return;
    player_.SetFullScreen(!player_.IsFullScreen());
    player_.ComputeVideoRect();
    player_.PlaceAtFrame();
    player_.PlaceControlBar(true);
}

// Does nothing outside full screen, so Escape, Rewind and the message can call it without checking
// first.
void CVideoCtrlWnd::LeaveFullScreen() {
    if (!audio_ && player_.IsFullScreen()) ToggleFullScreen();
}

void CVideoCtrlWnd::LayoutBar() {
    const Rect& f = player_.Frame();
    // Audio needs no more than its bottom row centred, for a content width of 861: a frame 1061
    // wide gives a left inset of 100.
    if (audio_) {
        if (ui::Control* bottom = FindControl(kBottomHLay.name))
            bottom->SetAttribute(
                "inset", std::to_string(static_cast<int>((f.width - 861) * 0.5)) + ",0,0,0");
        return;
    }
    if (ui::Control* name = FindControl(kFileNameLab.name)) name->SetText(FileName(player_.Path()));
    if (ui::Control* centre = FindControl(kCenterBtn.name))
        centre->SetAttribute("pos", PosText(CenterButtonRect(f.width, f.height)));
    if (ui::Control* slider = FindControl(kTimeSlider.name)) slider->SetFixedWidth(f.width - 60);
    const bool full = player_.IsFullScreen();
    SetImages(kFullScreenBtn.name,
              full ? ButtonImages{"Class/Video/退出全屏-默认.png", "Class/Video/退出全屏-经过.png"}
                   : ButtonImages{"Class/Video/全屏-默认.png", "Class/Video/全屏-经过.png"});
    if (ui::Control* button = FindControl(kFullScreenBtn.name))
        button->SetToolTip(full ? "退出全屏" : "全屏");
    // The lecture screen's strips give the picture the whole screen.
    LectureContext& lecture = player_.Lecture();
    for (ToolWindow strip : {ToolWindow::kLogo, ToolWindow::kLowerLeft, ToolWindow::kLowerRight,
                             ToolWindow::kRightBar})
        if (const win::Hwnd h = lecture.ToolWindowHandle(strip)) win::ShowWindow(h, !full);
    if (const win::Hwnd pen = win::FindWindowByTitle(crest::titles::kNormalPenBar))
        win::ShowWindow(pen, !full);
    // On entering full screen the bars are left as they are, and the timer below removes them if
    // the video is playing.
    if (!full) {
        Show(kTopHLay.name, true);
        Show(kBottomHLay.name, true);
    }
    win::SetTimer(GetHWND(), kBarsTimer, std::chrono::milliseconds(5000));
}

void CVideoCtrlWnd::UpdateTimeText() {
    crest::vlc::CVlcPlayer& vlc = player_.Player();
    // The length is known once the media is parsed: until then it is asked again.
    if (player_.TotalTimeText().empty() && vlc.LengthMs() > 0)
        player_.TotalTimeText() = ClockText(vlc.LengthMs());
    // Until the length is known, the label shows a zero total.
    const std::string total =
        player_.TotalTimeText().empty() ? "00:00:00" : player_.TotalTimeText();
    if (ui::Control* label = FindControl(kPlayTimeLab.name))
        label->SetText(TimeLabelText(ClockText(vlc.TimeMs()), total));
    // The inverse of OnTimeSlider, less one step: a position of 0.5 puts the slider at 499.
    if (auto* slider = Find<ui::Slider>(kTimeSlider.name))
        slider->SetValue(static_cast<int>(vlc.Position() * 1000) - 1);
}

void CVideoCtrlWnd::OnTimer(win::TimerId id) {
    // Makes each timer fire once. The kill comes first, so a timer that the code below starts
    // again is not cancelled.
    win::KillTimer(GetHWND(), id);
    const bool plays = !audio_ && player_.Playing();
    if (id == kCentreTimer && plays) Show(kCenterBtn.name, false);
    if (id == kBarsTimer && plays) {
        Show(kTopHLay.name, false);
        Show(kBottomHLay.name, false);
    }
    // The press was held back until this tick. clicks_ has been told of the press and of any
    // double click, and its answer decides whether playback is toggled.
    if (id == kClickTimer && clicks_.OnTimer()) {
        PlayOrPause();
        ResizePenLayer();
    }
}

bool CVideoCtrlWnd::OnMouseMove(QPoint pt) {
    if (audio_ || !player_.Playing()) return false;
    Show(kTopHLay.name, true);
    Show(kBottomHLay.name, true);
    const win::Rect r = GetRect();
    // Over the middle of the picture the bars get two more seconds; near the top or bottom edge
    // the timer is stopped and they stay. In a window 700 high, y 300 restarts the timer and y 650
    // stops it.
    if (pt.y() >= 60 && pt.y() < r.height - 100)
        win::SetTimer(GetHWND(), kBarsTimer, std::chrono::milliseconds(2000));
    else
        win::KillTimer(GetHWND(), kBarsTimer);
    return false;
}

bool CVideoCtrlWnd::OverBarControl(QPoint pt) const {
    static const char* const names[] = {kFileNameLab.name, kCenterBtn.name,     kTimeSlider.name,
                                        kPlayBtn.name,     kPlayTimeLab.name,   kVoiceBtn.name,
                                        kVoiceSlider.name, kFullScreenBtn.name, kStopBtn.name};
    // Climbs from the control under the point through its parents, so a press on something nested
    // in a bar counts as a press on the bar.
    for (ui::Control* c = FindControlAt(pt); c != nullptr; c = c->GetParent()) {
        for (const char* name : names)
            if (c->GetName() == name) return true;
        if (c->GetName() == kTopHLay.name || c->GetName() == kBottomHLay.name) return true;
    }
    return false;
}

bool CVideoCtrlWnd::OnLButtonDown(QPoint pt) {
    if (audio_ || OverBarControl(pt)) return false;
    const win::Rect r = GetRect();
    // Leaves out the top and bottom 100 rows even where no control lies there: in a window 700
    // high, y 100 to 599 counts as the picture.
    if (pt.y() < 100 || pt.y() >= r.height - 100) return false;
    clicks_.OnPress();
    // Playback is not toggled yet, because this press may be the first half of a double click. The
    // decision falls in OnTimer.
    win::SetTimer(GetHWND(), kClickTimer, std::chrono::milliseconds(ClickGate::kTimerMs));
    return false;
}

bool CVideoCtrlWnd::OnLButtonDblClk(QPoint pt) {
    if (audio_ || OverBarControl(pt)) return false;
    ToggleFullScreen();
    // Tells the gate that the presses formed a double click, which the pending click timer asks
    // about when it fires.
    clicks_.OnDoubleClick();
    return false;
}

bool CVideoCtrlWnd::OnKeyDown(int qtKey) {
    if (qtKey == Qt::Key_Escape) LeaveFullScreen();
    return false;
}

void CVideoCtrlWnd::SpaceKey() {
    if (player_.Lecture().IsMinimised()) return;
    PlayOrPause();
    ResizePenLayer();
}

// ---- the player window

const ui::BindingTable& CVideoWnd::Table() {
    using W = CVideoWnd;
    static const ui::BindingTable table =
        ui::Bindings<W>("VideoWnd", {"VideoWnd.xml"})
            .Folder("lectern")
            .Controls([](const std::string& cls) -> std::unique_ptr<ui::Control> {
                // Only this class name is made here, in any mix of upper and lower case; other
                // names get null.
                if (QString::fromStdString(cls).compare("WndMediaDorided", Qt::CaseInsensitive) ==
                    0)
                    return std::make_unique<ui::CWndUI>();
                return nullptr;
            })
            .Bind(&W::audio_area_, player_skin::AudioArea)
            .Bind(&W::video_area_, player_skin::VideoArea)
            .Bind(&W::audio_gif_, player_skin::AudioPlayGif)
            .Bind(&W::audio_name_, player_skin::AudioName)
            // A control of the window's own factory: the skin's header knows
            // its name, the layer checks its class when the window is made.
            .BindOptional(&W::media_host_, std::string(player_skin::wndMedia.name))
            .OnMessage(comm::WM_MEDIA_PLAYING_MSG, [](W&) {})
            .OnMessage(comm::WM_MEDIA_POSITION_MSG,
                       [](W& w) {
                           if (CVideoCtrlWnd* bar = w.ControlBar()) bar->UpdateTimeText();
                       })
            .OnMessage(comm::WM_MEDIA_END_MSG, [](W& w) {
                if (CVideoCtrlWnd* bar = w.ControlBar()) bar->Rewind();
            });
    return table;
}
CREST_UI_REGISTER_WINDOW(CVideoWnd);

CVideoWnd::CVideoWnd(LectureContext& lecture, std::string path)
    : lecture_(lecture), path_(std::move(path)) {}

// OnDestroy merely stops playback when the window goes; the player itself is closed with the
// object.
CVideoWnd::~CVideoWnd() { player_.Close(); }

bool CVideoWnd::CreateIn(win::Hwnd parent) {
    ui::WindowOptions options;
    options.child = true;
    options.visible = true;
    return Create(parent, "VideoWnd", options) != 0;
}

// Resolved from the handle on each call, so callers test for null instead of keeping a pointer to
// a bar that may be gone.
CVideoCtrlWnd* CVideoWnd::ControlBar() const { return ui::FromHandle<CVideoCtrlWnd>(bar_); }

void CVideoWnd::InitWindow() {
    const std::string theme = lecture_.Console().Console().login.m_strColourScheme;
    const auto themed = [&](const char* gif, const char* colour) {
        audio_gif_->SetAttribute("bkimage", gif);
        audio_area_->SetAttribute("bkcolor", colour);
        video_area_->SetAttribute("bkcolor", colour);
    };
    if (theme == "2") themed("Class/Video/Audio/温馨.gif", "#FFfff6ef");
    if (theme == "3") themed("Class/Video/Audio/明快.gif", "#FFeffff7");
    if (theme == "4") themed("Class/Video/Audio/黑板.gif", "#FF02746c");

    // The host control is bound as optional, so it can be null; the media window and the callbacks
    // are then left out.
    if (media_host_ != nullptr) {
        // Each player's media window is a class of its own, as libvlc's surfaces were.
        static std::atomic<int> counter{0};
        const std::string cls = "ClassName" + std::to_string(counter++);
        if (!media_host_->Attach(media_.Create(*this, cls, "WndMediaDorided")))
            LOG(ERROR) << "VideoWnd RegisterClassEx Failed!";
        // The output window and the callbacks are set before OpenMedia starts playback below.
        // Without an output window libvlc would open one of its own, and events raised earlier
        // would find no callback.
        player_.SetOutputWindow(media_.GetHWND());
        player_.SetOnPlaying(Poster(comm::WM_MEDIA_PLAYING_MSG));
        player_.SetOnPositionChanged(Poster(comm::WM_MEDIA_POSITION_MSG));
        player_.SetOnEndReached(Poster(comm::WM_MEDIA_END_MSG));
    }
    // The video filter is tried first, so an extension in both lists gives 1. One in neither
    // leaves kind_ unchanged.
    if (IsExtensionInFilter(path_, g_szVideoFilter))
        kind_ = 1;
    else if (IsExtensionInFilter(path_, g_szAudioFilter))
        kind_ = 2;
    full_screen_ = false;
    playing_ = false;
    total_time_.clear();

    ui::CreateSpec spec;
    spec.owner = GetHWND();
    spec.title = crest::titles::kVideoCtrl;
    spec.options.tool = true;
    // The bar lies over the picture: what it leaves transparent shows through.
    spec.options.layered = true;
    // The bar has to exist before OpenMedia, which sets its volume slider and centre button.
    bar_ = ui::Open<CVideoCtrlWnd>(spec, *this, IsAudio());

    OpenMedia(true);
    ComputeVideoRect();
    if (IsAudio())
        AudioLayout(true);
    else
        PlaceAtFrame();
    PlaceControlBar(true);
}

void CVideoWnd::OnDestroy() {
    win::KillTimer(GetHWND(), kOpenTimer);
    // The bar is a window of its own and holds a reference to this object, so it is taken down
    // here. Clearing the handle keeps later lookups from using the old one.
    if (win::IsWindow(bar_)) win::DestroyWindow(bar_);
    bar_ = 0;
    player_.Stop();
}

void CVideoWnd::OpenMedia(bool first) {
    // Cleared before the attempt, so a file that fails to open also leaves the window in the
    // paused state.
    playing_ = false;
    if (!player_.Play(path_)) {
        LOG(ERROR) << "打开音视频失败！" << player_.last_error();
        return;
    }
    CVideoCtrlWnd* bar = ControlBar();
    // The volume is set on the first opening only; a rewind opens the file again and leaves the
    // volume alone.
    if (first) {
        player_.SetVolume(65);
        if (bar != nullptr)
            if (auto* slider = bar->Find<ui::Slider>(kVoiceSlider.name)) slider->SetValue(50);
    }
    if (!IsAudio() && bar != nullptr) {
        bar->KillBarTimers();
        bar->SetCenterPlayImages();
    }
    // Playback starts with some delay, so this short timer asks again and again until libvlc
    // reports that it plays.
    win::SetTimer(GetHWND(), kOpenTimer, std::chrono::milliseconds(10));
}

void CVideoWnd::OnTimer(win::TimerId id) {
    // Returning here leaves the timer running, which makes the next tick ask again. It is killed
    // at the end, once the media has been paused.
    if (id != kOpenTimer || !player_.IsPlaying()) return;
    // The media stands paused at its first frame.
    playing_ = false;
    player_.Pause();
    if (CVideoCtrlWnd* bar = ControlBar()) {
        player_.SetPosition(0);
        if (auto* slider = bar->Find<ui::Slider>(kTimeSlider.name)) slider->SetValue(0);
        bar->UpdateTimeText();
    }
    ComputeVideoRect();
    if (IsAudio())
        AudioLayout(true);
    else
        PlaceAtFrame();
    PlaceControlBar(true);
    win::KillTimer(GetHWND(), kOpenTimer);
}

void CVideoWnd::ComputeVideoRect() {
    // Audio ignores the full-screen flag. The namespace prefix is needed, as the member of the
    // same name hides the free function.
    frame_ = lectern::ComputeVideoRect(full_screen_ && !IsAudio(), g_nScreenWidth, g_nScreenHeight);
}

void CVideoWnd::PlaceAtFrame() {
    audio_area_->SetVisible(false);
    video_area_->SetVisible(true);
    win::MoveWindow(GetHWND(), frame_);
    // The media window is placed relative to this window, so it starts at 0,0 and takes just the
    // size of the frame.
    if (media_.GetHWND() != 0)
        win::MoveWindow(media_.GetHWND(), {0, 0, frame_.width, frame_.height});
    ShowWindow(true);
}

// Reads frame_, so ComputeVideoRect has to run first. Hiding leaves the two areas as they are.
void CVideoWnd::AudioLayout(bool show) {
    if (!show) {
        ShowWindow(false);
        return;
    }
    video_area_->SetVisible(false);
    audio_area_->SetVisible(true);
    audio_gif_->SetAttribute("pos", PosText(AudioPictureRect(frame_.width, frame_.height)));
    audio_name_->SetAttribute("pos", PosText(AudioNameRect(frame_.width, frame_.height)));
    audio_name_->SetText(std::filesystem::path(path_).filename().string());
    audio_name_->SetToolTip(std::filesystem::path(path_).filename().string());
    win::MoveWindow(GetHWND(), frame_);
    ShowWindow(true);
}

void CVideoWnd::PlaceControlBar(bool show) {
    CVideoCtrlWnd* bar = ControlBar();
    if (bar == nullptr) return;
    if (!show) {
        bar->ShowWindow(false);
        bar->SetTopmost(false);
        // Audio's floating volume slider is closed with the bar, so it is not still open when the
        // bar comes back.
        if (IsAudio())
            for (const char* name : {kVoiceLab.name, kVoiceSlider.name})
                if (ui::Control* c = bar->FindControl(name)) c->SetVisible(false);
        return;
    }
    Rect at = frame_;
    if (!IsAudio()) {
        ui::Control* lay = bar->FindControl(kVideoCtrlVLay.name);
        if (full_screen_) {
            if (lay != nullptr) {
                lay->SetAttribute("bkimage", "");
                lay->SetAttribute("inset", "0,0,0,0");
            }
        } else {
            if (lay != nullptr) {
                lay->SetAttribute("bkimage",
                                  "file='Common/透明背景阴影.png' corner='14,14,14,14' ");
                lay->SetAttribute("inset", "14,14,14,14");
            }
            // The shadow needs 14 on each side, so the bar is larger than the picture, and the
            // equal inset keeps its content over the frame. A frame {100, 50, 800, 600} gives a
            // bar at {86, 36, 828, 628}. Full screen has no shadow and uses the frame itself.
            at = {frame_.x - 14, frame_.y - 14, frame_.width + 28, frame_.height + 28};
        }
    }
    bar->LayoutBar();
    win::MoveWindow(bar->GetHWND(), at);
    bar->SetTopmost(false);
    bar->ShowWindow(true);
    // Raised after the bar is shown, so that the pen layer ends up above it.
    RaisePenLayer();
}

void CVideoWnd::Show(const std::string&) {
    // Lays the windows out again without opening the media, so the playing position is kept.
    ComputeVideoRect();
    if (IsAudio())
        AudioLayout(true);
    else
        PlaceAtFrame();
    PlaceControlBar(true);
}

void CVideoWnd::Hide() {
    // PlayOrPause is a toggle: called on paused media it would start it, hence the check of both
    // libvlc's state and the flag.
    if (player_.IsPlaying() && playing_)
        if (CVideoCtrlWnd* bar = ControlBar()) bar->PlayOrPause();
    ShowWindow(false);
    PlaceControlBar(false);
}

void CVideoWnd::Close() {
    PlaceControlBar(false);
    ShowWindow(false);
    if (CVideoCtrlWnd* bar = ControlBar()) {
        bar->KillBarTimers();
        // A press still waiting for its tick must not toggle playback once closing has begun.
        win::KillTimer(bar->GetHWND(), kClickTimer);
        if (playing_) bar->PlayOrPause();
    }
    win::KillTimer(GetHWND(), kOpenTimer);
    // Last, because the steps above still need this window and the bar's handle.
    Destroy();
}

void CVideoWnd::PlayOrPause() {
    if (CVideoCtrlWnd* bar = ControlBar()) bar->PlayOrPause();
}

// A press on the audio picture closes the volume slider that ToggleVolume opened in the bar, which
// is a different window. The result is false in each case.
bool CVideoWnd::OnLButtonDown(QPoint pt) {
    if (!IsAudio()) return false;
    CVideoCtrlWnd* bar = ControlBar();
    if (bar == nullptr) return false;
    ui::Control* label = bar->FindControl(kVoiceLab.name);
    if (label != nullptr && label->IsVisible()) {
        label->SetVisible(false);
        if (ui::Control* slider = bar->FindControl(kVoiceSlider.name)) slider->SetVisible(false);
    }
    return false;
}

}  // namespace lectern
