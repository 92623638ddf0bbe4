#pragma once
// PreviewWnd: the modal 880 x 562 window in which the teacher looks at one
// material file (skin "preview.xml", class and title "PreviewWnd"). By the
// file's extension it plays audio or video (libvlc into its media surface,
// with the audio bar or the control window over the video), shows a picture
// fitted into its area (a GIF animated), runs a deck's slide show in its
// document area (our presentation engine) or shows a page in a browser that
// loads local files only. Documents reach it already converted to web pages.
//
//   RunPreview(module, owner, "讲义.docx", page, /*centredOnScreen=*/0);
//
// UM_WND_COMMAND codes (preview_logic.h): 1 play, 2 pause, 3 full screen,
// 4 back, 5 next slide, 6 previous slide.

#include <memory>
#include <string>

#include "common/vlc/vlc_player.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/board/window_openers.h"
#include "deskpanel/materials/preview_logic.h"
#include "platform/office/presentation_engine.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/native_child_window.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_owner.h"
#include "platform/ui/wnd_ui.h"

namespace crest::browser {
class Browser;
}

namespace deskpanel {

class PreviewControlWnd;

// The audio bar's turning disc: a GIF that plays, pauses and stops.
class PlatterAnim : public crest::ui::GifAnim {
  public:
    std::string GetClass() const override { return "PlatterAnim"; }
    void Play();
    void Pause();
    void Stop();
    bool IsPlaying() const { return IsAutoPlay(); }
};

// The picture copy of a preview: "1.jpg" in the temp folder (a PNG whatever
// its name says).
std::string PreviewPictureCopy();

class PreviewWnd : public crest::ui::SkinnedWindow {
  public:
    PreviewWnd(const LecternInterface& module, std::string doridedName, std::string path,
               int centredOnScreen);
    ~PreviewWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    void OnDestroy() override;
    bool OnKey(const crest::ui::KeyInput&) override { return true; }
    bool OnLButtonDown(QPoint pt) override;

    // What the tests look at.
    PreviewKind kind() const { return kind_; }
    bool ended() const { return ended_; }
    bool isAudio() const { return isAudio_; }
    crest::vlc::CVlcPlayer& player() { return player_; }
    crest::office::PresentationEngine& engine() { return engine_; }
    crest::win::Hwnd controlWindow() const;
    crest::win::Hwnd mediaWindow() const { return surface_.GetHWND(); }
    crest::browser::Browser* browser() const { return browser_.get(); }

  private:
    void ShowLayouts(bool video, bool music, bool picture, bool document, bool browser);
    void SetUpMedia();
    void ShowPicture();
    void ShowGif();
    void OpenDeck();
    void ShowPage();
    bool OpenMedia();
    void RefreshTime();
    void PlaceControlWindow();

    void OnClose();
    void OnCommand(crest::win::Message& m);
    void OnDeckMessage();
    void OnPageMessage();
    void OnMediaPosition();
    void OnMediaEnd();
    void OnPlay();
    void OnPause();
    void OnVoice();
    void OnVolumeValue(crest::ui::NotifyMsg& msg);
    void OnSeekValue(crest::ui::NotifyMsg& msg);

    const LecternInterface& module_;
    std::string doridedName_;
    std::string path_;
    int centredOnScreen_;
    PreviewKind kind_ = PreviewKind::kPage;
    bool ended_ = false;
    bool isAudio_ = false;
    crest::win::Rect hostRect_{};
    const TempFolderHold hold_;  // the picture copy lives there
    crest::vlc::CVlcPlayer player_;
    crest::office::PresentationEngine engine_;
    std::shared_ptr<crest::browser::Browser> browser_;
    crest::ui::NativeChildWindow surface_;  // "WndMediaDorided", class "QKX"
    std::unique_ptr<crest::ui::Owned<PreviewControlWnd>> control_;

    crest::ui::Container* head_ = nullptr;
    crest::ui::Container* main_ = nullptr;
    crest::ui::Label* title_ = nullptr;
    crest::ui::Container* video_ = nullptr;
    crest::ui::Container* music_ = nullptr;
    crest::ui::Container* picture_ = nullptr;
    crest::ui::Container* document_ = nullptr;
    crest::ui::WndHost* browserHost_ = nullptr;
    crest::ui::CWndUI* media_ = nullptr;
    PlatterAnim* platter_ = nullptr;
    crest::ui::Label* pic_ = nullptr;
    crest::ui::GifAnim* gif_ = nullptr;
    crest::ui::Slider* playSlider_ = nullptr;
    crest::ui::Label* time_ = nullptr;
    crest::ui::Button* play_ = nullptr;
    crest::ui::Button* pause_ = nullptr;
    crest::ui::Label* voiceBg_ = nullptr;
    crest::ui::Button* voice_ = nullptr;
    crest::ui::Slider* voiceSlider_ = nullptr;
};

// Runs the preview of `path` modally, owned by `owner`: centred on the
// screen when `centredOnScreen` is non-zero, else on the host main window
// ("Aulora", else "CorvelBrightdesk"; the screen's corner when neither is
// there). The window reads the module's state from `module`. Returns the
// modal result (1 when it was closed).
int RunPreview(const LecternInterface& module, crest::win::Hwnd owner,
               const std::string& doridedName, const std::string& path, int centredOnScreen);
// The same at a place the caller computed (the export Preview's).
int RunPreviewAt(const LecternInterface& module, const WindowPlace& place,
                 const std::string& doridedName, const std::string& path, int centredOnScreen);

// Sets the opener of the export Preview; its windows get the module's state
// from `module`, which outlives them.
void InstallPreviewOpener(WindowOpeners& openers, const LecternInterface& module);

}  // namespace deskpanel
