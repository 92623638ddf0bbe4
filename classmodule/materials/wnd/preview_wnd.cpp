#include "deskpanel/materials/preview_wnd.h"

#include <strings.h>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>

#include "common/titles/window_titles.h"
#include "deskpanel/board/control_places.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/materials/host_window.h"
#include "deskpanel/materials/preview_control_wnd.h"
#include "deskpanel/materials/waiting_wnd.h"
#include "platform/browser/browser.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "skin/deskpanel/preview.h"

namespace deskpanel {
namespace {

namespace ui = crest::ui;
namespace skin = crest::skin::deskpanel;
namespace win = crest::win;

// Posted to itself: open the deck, or load the page, once the window stands
// (the engine's first view in a process loads nothing before it is shown).
constexpr win::MessageId UM_OPEN_DECK = 2251;
constexpr win::MessageId UM_OPEN_PAGE = 2252;

constexpr const char* kHostStyleSheet =
    "BODY{padding-left:15px;padding-right:15px;padding-top:5px;padding-bottom:5px;}";
constexpr const char* kAudioBackground = "#FF02746C";

void Log(const char* routine, std::string_view text) { WindowLog("PreviewWnd.cpp", routine, text); }

// The size a picture file says it has; empty when it cannot be read.
QSize PictureSize(const std::string& path) {
    QImageReader reader(QString::fromStdString(path));
    return reader.size();
}

// Posts `id` to the preview from libvlc's threads: to the parent of the
// player's surface, while both are windows.
crest::vlc::CVlcPlayer::Callback PostToPreview(win::MessageId id) {
    return [id](crest::vlc::CVlcPlayer* player) {
        const win::Hwnd surface = player->output_window();
        if (!win::IsWindow(surface)) return;
        const win::Hwnd preview = win::GetParent(surface);
        if (win::IsWindow(preview)) win::PostMessage(preview, id, 0, 0);
    };
}

// The skin's own classes: the media surface (its window is made once the
// preview has its widget) and the turning disc.
std::unique_ptr<ui::Control> MakeControl(const std::string& className) {
    if (strcasecmp(className.c_str(), "WndMediaDorided") == 0)
        return std::make_unique<ui::CWndUI>(ui::CWndUI::Kind::kContent);
    if (className == "PlatterAnim") return std::make_unique<PlatterAnim>();
    return nullptr;
}

}  // namespace

void PlatterAnim::Play() {
    autoPlay_ = true;
    if (timerWindow_ == 0 || !win::IsWindow(timerWindow_)) Schedule();
}

void PlatterAnim::Pause() {
    autoPlay_ = false;
    if (timerWindow_ != 0 && win::IsWindow(timerWindow_))
        win::KillTimer(timerWindow_, reinterpret_cast<win::TimerId>(this));
    timerWindow_ = 0;
}

void PlatterAnim::Stop() {
    Pause();
    frame_ = 0;
    Invalidate();
}

std::string PreviewPictureCopy() { return TempFolder() + "/1.jpg"; }

const ui::BindingTable& PreviewWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<PreviewWnd>(crest::titles::kPreview, {"preview.xml"})
            .Folder(kSkinSubfolder)
            .Controls(MakeControl)
            .Bind(&PreviewWnd::head_, skin::preview::head)
            .Bind(&PreviewWnd::main_, skin::preview::main)
            .Bind(&PreviewWnd::title_, skin::preview::title)
            .Bind(&PreviewWnd::video_, skin::preview::video)
            .Bind(&PreviewWnd::music_, skin::preview::music)
            .Bind(&PreviewWnd::picture_, skin::preview::picture)
            .Bind(&PreviewWnd::document_, skin::preview::document)
            .Bind(&PreviewWnd::browserHost_, skin::preview::browser)
            // Of the window's own classes: bound by name, their class checked on creation.
            .Bind(&PreviewWnd::media_, skin::preview::media.name)
            .Bind(&PreviewWnd::platter_, skin::preview::platter.name)
            .Bind(&PreviewWnd::pic_, skin::preview::pic)
            .Bind(&PreviewWnd::gif_, skin::preview::gif)
            .Bind(&PreviewWnd::playSlider_, skin::preview::playslider)
            .Bind(&PreviewWnd::time_, skin::preview::time)
            .Bind(&PreviewWnd::play_, skin::preview::play)
            .Bind(&PreviewWnd::pause_, skin::preview::pause)
            .Bind(&PreviewWnd::voiceBg_, skin::preview::voicebg)
            .Bind(&PreviewWnd::voice_, skin::preview::voice)
            .Bind(&PreviewWnd::voiceSlider_, skin::preview::voiceslider)
            .OnClick(skin::preview::close, &PreviewWnd::OnClose)
            .OnClick(skin::preview::play, &PreviewWnd::OnPlay)
            .OnClick(skin::preview::pause, &PreviewWnd::OnPause)
            .OnClick(skin::preview::voice, &PreviewWnd::OnVoice)
            .OnValue(skin::preview::voiceslider, &PreviewWnd::OnVolumeValue)
            .OnValue(skin::preview::playslider, &PreviewWnd::OnSeekValue)
            .OnMessage(UM_WND_COMMAND, &PreviewWnd::OnCommand)
            .OnMessage(UM_OPEN_DECK, &PreviewWnd::OnDeckMessage)
            .OnMessage(UM_OPEN_PAGE, &PreviewWnd::OnPageMessage)
            .OnMessage(UM_MEDIA_PLAYING, [](PreviewWnd&) {})
            .OnMessage(UM_MEDIA_POSITION, &PreviewWnd::OnMediaPosition)
            .OnMessage(UM_MEDIA_END, &PreviewWnd::OnMediaEnd);
    return table;
}
CREST_UI_REGISTER_WINDOW(PreviewWnd);

PreviewWnd::PreviewWnd(const LecternInterface& module, std::string doridedName, std::string path,
                       int centredOnScreen)
    : module_(module),
      doridedName_(std::move(doridedName)),
      path_(std::move(path)),
      centredOnScreen_(centredOnScreen) {}

PreviewWnd::~PreviewWnd() = default;

win::Hwnd PreviewWnd::controlWindow() const { return control_ ? control_->GetHWND() : 0; }

void PreviewWnd::ShowLayouts(bool video, bool music, bool picture, bool document, bool browser) {
    video_->SetVisible(video);
    music_->SetVisible(music);
    platter_->SetVisible(music);
    picture_->SetVisible(picture);
    document_->SetVisible(document);
    browserHost_->SetVisible(browser);
}

void PreviewWnd::InitWindow() {
    const char* routine = "PreviewWnd::InitWindow";
    if (path_.empty()) {
        Log(routine, "文件路径为空！");
        return;
    }
    Log(routine, "文件路径:" + path_);
    title_->SetText("- " + doridedName_);
    title_->SetToolTip(doridedName_);
    kind_ = PreviewKindOf(path_, MediaExtensions());
    switch (kind_) {
        case PreviewKind::kVideo:
        case PreviewKind::kAudio:
            SetUpMedia();
            break;
        case PreviewKind::kPicture:
            ShowPicture();
            break;
        case PreviewKind::kGif:
            ShowGif();
            break;
        case PreviewKind::kDeck:
            OpenDeck();
            break;
        case PreviewKind::kPage:
            ShowPage();
            break;
    }
}

// --- pictures -----------------------------------------------------------------------

void PreviewWnd::ShowPicture() {
    const char* routine = "PreviewWnd::InitWindow";
    ShowLayouts(false, false, true, false, false);
    gif_->SetVisible(false);
    // Decoded at the size it is shown at (a JPEG is scaled while it is
    // decoded), then written as a PNG: the copy is drawn as it stands.
    QImageReader reader(QString::fromStdString(path_));
    const QSize size = reader.size();
    const FittedSize fitted = FitIntoPreview(size.width(), size.height());
    if (fitted.width <= 0) {
        Log(routine, "图片无法读取:" + path_);
        return;
    }
    if (fitted.width != size.width() || fitted.height != size.height())
        reader.setScaledSize(QSize(fitted.width, fitted.height));
    const QImage picture = reader.read();
    const std::string copy = PreviewPictureCopy();
    QImageWriter writer(QString::fromStdString(copy), "png");
    writer.setCompression(1);
    if (picture.isNull() || !writer.write(picture)) {
        Log(routine, "图片无法保存:" + copy);
        return;
    }
    // The copy's own size places it (nothing is placed without one).
    const QSize saved = PictureSize(copy);
    const FittedSize shown = FitIntoPreview(saved.width(), saved.height());
    if (shown.width <= 0) return;
    pic_->SetAttribute("pos", PicturePosText(shown));
    pic_->SetAttribute("bkimage", copy);
    pic_->SetVisible(true);
}

void PreviewWnd::ShowGif() {
    ShowLayouts(false, false, true, false, false);
    pic_->SetVisible(false);
    const QSize size = PictureSize(path_);
    const FittedSize fitted = FitIntoPreview(size.width(), size.height());
    if (fitted.width <= 0) {
        Log("PreviewWnd::InitWindow", "图片无法读取:" + path_);
        return;
    }
    gif_->SetAttribute("pos", PicturePosText(fitted));
    gif_->SetAttribute("bkimage", path_);  // the file itself, so it animates
    gif_->SetVisible(true);
}

// --- decks --------------------------------------------------------------------------

void PreviewWnd::OpenDeck() {
    ShowLayouts(false, false, false, true, false);
    win::PostMessage(GetHWND(), UM_OPEN_DECK, 0, 0);
}

void PreviewWnd::OnDeckMessage() {
    const char* routine = "PreviewWnd::OpenPreviewPPT";
    bool opened = false;
    {
        crest::dialogs::WaitingTicket box = ShowWaitingWnd(GetHWND());
        opened = engine_.Open(path_);
    }
    if (GetHWND() == 0) return;
    if (!opened) {
        Log(routine, "演示文稿打开失败:" + engine_.LastError());
        return;
    }
    const win::Rect rect = GetRect();
    if (!engine_.RunShow(
            {GetHWND(), {0, kPreviewHeadHeight, rect.width, rect.height - kPreviewHeadHeight}, 1}))
        Log(routine, "幻灯片放映失败:" + engine_.LastError());
}

// --- pages --------------------------------------------------------------------------

void PreviewWnd::ShowPage() {
    const char* routine = "PreviewWnd::InitWindow";
    ShowLayouts(false, false, false, true, true);
    std::string why;
    if (!crest::browser::EngineAvailable(&why)) {
        Log(routine, "浏览器无法启动:" + why);
        return;
    }
    // The safe form: no scripts, nothing from the network, no links, no
    // new windows or downloads; and the host's answers: no context menu,
    // the padding sheet, the page's keys swallowed.
    crest::browser::PageOptions options;
    options.context_menu = false;
    options.page_keys = false;
    options.host_style_sheet = kHostStyleSheet;
    browser_ = crest::browser::CreateBrowser(nullptr, options);
    if (!browser_) return;
    browserHost_->AttachWidget(browser_->Widget());
    win::PostMessage(GetHWND(), UM_OPEN_PAGE, 0, 0);
}

void PreviewWnd::OnPageMessage() {
    if (!browser_) return;
    // A local file, whatever the text looks like: an address is no file here.
    browser_->Navigate(QUrl::fromLocalFile(QString::fromStdString(path_))
                           .toString(QUrl::FullyEncoded)
                           .toStdString());
}

// --- media --------------------------------------------------------------------------

void PreviewWnd::SetUpMedia() {
    const win::Hwnd surface = surface_.Create(*this, "QKX", "WndMediaDorided");
    if (media_->Attach(surface)) player_.SetOutputWindow(surface);
    player_.SetOnPlaying(PostToPreview(UM_MEDIA_PLAYING));
    player_.SetOnPositionChanged(PostToPreview(UM_MEDIA_POSITION));
    player_.SetOnEndReached(PostToPreview(UM_MEDIA_END));
    OpenMedia();
    if (kind_ == PreviewKind::kAudio) {
        isAudio_ = true;
        main_->SetAttribute("bkcolor", kAudioBackground);
        ShowLayouts(false, true, false, false, false);
        platter_->Play();
        return;
    }
    isAudio_ = false;
    ShowLayouts(true, false, false, false, false);
    if (const auto host = HostMainWindowRect()) hostRect_ = *host;
    control_ = std::make_unique<ui::Owned<PreviewControlWnd>>(module_, GetHWND());
    ui::WindowOptions options;
    options.rect = PlacePreview(centredOnScreen_ != 0, win::IsWindowVisible(HostMainWindow()),
                                hostRect_, module_.ScreenWidth, module_.ScreenHeight)
                       .control;
    options.layered = true;
    if (control_->Create(GetHWND(), "Preview_ControlWnd", options) == 0) {
        Log("PreviewWnd::InitWindow", "创建视频控制窗口失败！");
        control_.reset();
        return;
    }
    control_->SetSliderHandlers(
        [this](int value) {
            if (const auto at = SeekPositionOf(value); at && player_.HasMedia())
                player_.SetPosition(*at);
            RefreshTime();
        },
        [this](int value) {
            if (const auto volume = VolumeOf(value); volume && player_.HasMedia())
                player_.SetVolume(*volume);
        });
    control_->ShowWindow(true);
    win::PostMessage(control_->GetHWND(), UM_WND_COMMAND, 0, kPreviewPlay);
}

bool PreviewWnd::OpenMedia() {
    if (!player_.Play(path_)) {
        Log("PreviewWnd::OpenMedia", "媒体无法播放:" + player_.last_error());
        return false;
    }
    ended_ = false;
    return true;
}

void PreviewWnd::RefreshTime() {
    const std::string text = MediaTimeText(player_.TimeMs(), player_.LengthMs());
    const int value = SliderValueOf(player_.Position());
    if (isAudio_) {
        time_->SetText(text);
        playSlider_->SetValue(value);
    } else if (control_) {
        control_->ShowTime(text, value);
    }
}

void PreviewWnd::OnMediaPosition() { RefreshTime(); }

void PreviewWnd::OnMediaEnd() {
    if (isAudio_) platter_->Stop();
    player_.SetPosition(0.0f);
    const std::string text = MediaTimeText(0, player_.LengthMs());
    const int value = SliderValueOf(player_.Position());
    if (isAudio_) {
        time_->SetText(text);
        playSlider_->SetValue(value);
        play_->SetVisible(true);
        pause_->SetVisible(false);
    } else if (control_) {
        control_->ShowTime(text, value);
        control_->ShowEnded();
    }
    player_.Stop();
    ended_ = true;
}

void PreviewWnd::OnPlay() {
    platter_->Play();
    if (!ended_ && player_.HasMedia()) {
        play_->SetVisible(false);
        pause_->SetVisible(true);
        player_.Resume();
    } else if (ended_) {
        play_->SetVisible(false);
        pause_->SetVisible(true);
        OpenMedia();
    }
}

void PreviewWnd::OnPause() {
    platter_->Pause();
    if (!player_.HasMedia()) return;
    play_->SetVisible(true);
    pause_->SetVisible(false);
    player_.Pause();
}

void PreviewWnd::OnVoice() {
    const bool shown = voiceBg_->IsVisible();
    voiceBg_->SetVisible(!shown);
    voiceSlider_->SetVisible(!shown);
}

void PreviewWnd::OnVolumeValue(ui::NotifyMsg&) {
    const int value = voiceSlider_->GetValue();
    if (const auto volume = VolumeOf(value); volume && player_.HasMedia())
        player_.SetVolume(*volume);
    const ButtonImages images = AudioVoiceImages(value);
    voice_->SetAttribute("normalimage", images.normal);
    voice_->SetAttribute("hotimage", images.hot);
    voice_->SetAttribute("pushedimage", images.pushed);
}

void PreviewWnd::OnSeekValue(ui::NotifyMsg&) {
    if (const auto at = SeekPositionOf(playSlider_->GetValue()); at && player_.HasMedia())
        player_.SetPosition(*at);
    RefreshTime();
}

bool PreviewWnd::OnLButtonDown(QPoint pt) {
    if (isAudio_ && OutsideVolumePopup(pt.x(), pt.y())) {
        voiceBg_->SetVisible(false);
        voiceSlider_->SetVisible(false);
    }
    return false;
}

// --- commands -----------------------------------------------------------------------

void PreviewWnd::PlaceControlWindow() {
    if (const auto host = HostMainWindowRect()) hostRect_ = *host;
    const PreviewPlaces places =
        PlacePreview(centredOnScreen_ != 0, win::IsWindowVisible(HostMainWindow()), hostRect_,
                     module_.ScreenWidth, module_.ScreenHeight);
    win::MoveWindow(GetHWND(), places.preview);
    ShowWindow(true);
    if (control_) {
        win::MoveWindow(control_->GetHWND(), places.control);
        control_->ShowWindow(true);
    }
}

void PreviewWnd::OnCommand(win::Message& m) {
    const int W = module_.ScreenWidth, H = module_.ScreenHeight;
    switch (static_cast<int>(m.lparam)) {
        case kPreviewPlay:
            if (!ended_ && player_.HasMedia())
                player_.Resume();
            else if (ended_)
                OpenMedia();
            break;
        case kPreviewPause:
            if (player_.HasMedia()) player_.Pause();
            break;
        case kPreviewFullScreen:
            if (!video_->IsVisible()) break;
            head_->SetVisible(false);
            win::MoveWindow(GetHWND(), {0, 0, W, H});
            ShowWindow(true);
            if (control_) {
                win::MoveWindow(control_->GetHWND(), {0, 0, W, H});
                control_->ShowWindow(true);
                control_->SetFullScreenLayout();
            }
            break;
        case kPreviewRestore:
            head_->SetVisible(true);
            if (control_) control_->SetNormalLayout();
            PlaceControlWindow();
            break;
        case kPreviewNextSlide:
            if (engine_.InShow() && engine_.Next()) engine_.Activate();
            break;
        case kPreviewPreviousSlide:
            if (engine_.InShow() && engine_.Previous()) engine_.Activate();
            break;
        default:
            break;
    }
}

void PreviewWnd::OnClose() {
    // The show and the deck are our engine's, closed here; no outside
    // presentation or PDF program was started, so none is ended.
    if (engine_.IsOpen()) engine_.Close();
    Log("PreviewWnd::Notify", "演示文稿由本程序的演示引擎关闭，无需结束外部程序！");
    player_.Stop();
    Close(1);
}

void PreviewWnd::OnDestroy() {
    // The player first: its events are detached before the surface goes.
    player_.Close();
    engine_.Quit();
    control_.reset();
    if (browser_) browser_->Close();
    surface_.Destroy();
}

// --- opening ------------------------------------------------------------------------

int RunPreviewAt(const LecternInterface& module, const WindowPlace& place,
                 const std::string& doridedName, const std::string& path, int centredOnScreen) {
    ui::Owned<PreviewWnd> preview(module, doridedName, path, centredOnScreen);
    ui::CreateSpec spec;
    spec.owner = place.owner;
    spec.title = crest::titles::kPreview;
    spec.options.rect = place.rect;
    return ui::ShowModal(preview, spec);
}

int RunPreview(const LecternInterface& module, win::Hwnd owner, const std::string& doridedName,
               const std::string& path, int centredOnScreen) {
    const win::Rect rect = centredOnScreen != 0
                               ? CentredOnScreen(module.ScreenWidth, module.ScreenHeight,
                                                 kPreviewWidth, kPreviewHeight)
                               : CentredOn(HostMainWindowRect(), kPreviewWidth, kPreviewHeight);
    return RunPreviewAt(module, {owner, rect, false}, doridedName, path, centredOnScreen);
}

void InstallPreviewOpener(WindowOpeners& openers, const LecternInterface& module) {
    openers.preview = [&module](const PreviewRequest& r) {
        RunPreviewAt(module, r.place, r.name, r.path, r.mode);
    };
}

}  // namespace deskpanel
