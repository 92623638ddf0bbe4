#pragma once
// The video and audio player (skin lectern/VideoWnd.xml): a child of the
// lecture window holding the media window libvlc draws into
// ("WndMediaDorided", a native child hosted by CWndUI), and its control bar
// (lectern/VideoCtrlWnd.xml for video, lectern/AudioCtrlWnd.xml for audio),
// a window owned by the player. The media opens paused at its first frame;
// the teacher starts it. Video plays in a 16:9 frame of 70 % of the screen's
// width or full screen; audio shows a picture and the file name. The rules
// apart from the windows are video_layout.h; timers run on the window
// layer's clock.
//
// UI thread only; libvlc's events come as posted messages 2045 to 2047.

#include <memory>
#include <string>

#include "common/vlc/vlc_player.h"
#include "lecture/content_viewer.h"
#include "lecture/video_layout.h"
#include "platform/ui/native_child_window.h"
#include "platform/ui/ui.h"
#include "platform/ui/wnd_ui.h"

namespace lectern {

class CVideoWnd;

class CVideoCtrlWnd : public crest::ui::SkinnedWindow {
  public:
    CVideoCtrlWnd(CVideoWnd& player, bool audio);
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    // The video bar's skin or the audio bar's.
    std::string GetSkinFile() override { return audio_ ? "AudioCtrlWnd.xml" : "VideoCtrlWnd.xml"; }

    void PlayOrPause();
    void Rewind();
    void ToggleVolume();
    void ToggleFullScreen();
    void LayoutBar();
    void UpdateTimeText();
    void LeaveFullScreen();
    void KillBarTimers();
    void SetCenterPlayImages();
    bool Muted() const { return muted_; }

  private:
    void InitWindow() override;
    void OnTimer(crest::win::TimerId id) override;
    bool OnMouseMove(QPoint pt) override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnLButtonDblClk(QPoint pt) override;
    bool OnKeyDown(int qtKey) override;
    void OnTimeSlider(crest::ui::NotifyMsg& msg);
    void OnVoiceSlider(crest::ui::NotifyMsg& msg);
    void SetVolumeFromSlider(int value);
    void SetImages(const std::string& control, const ButtonImages& images);
    void Show(const std::string& control, bool show);
    // True over one of the bar's own controls.
    bool OverBarControl(QPoint pt) const;
    void SpaceKey();

    CVideoWnd& player_;
    const bool audio_;
    bool muted_ = false;
    int saved_volume_ = 50;
    ClickGate clicks_;
};

class CVideoWnd : public crest::ui::SkinnedWindow, public VideoViewer {
  public:
    CVideoWnd(LectureContext& lecture, std::string path);
    ~CVideoWnd() override;

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    // Makes the window, a child of `parent`; false when it could not be made.
    bool CreateIn(crest::win::Hwnd parent);

    void OpenMedia(bool first);
    void ComputeVideoRect();
    void AudioLayout(bool show);
    void PlaceControlBar(bool show);
    // The player window and its media window at the frame.
    void PlaceAtFrame();

    bool IsAudio() const { return kind_ == 2; }
    bool IsFullScreen() const { return full_screen_; }
    void SetFullScreen(bool full) { full_screen_ = full; }
    bool Playing() const { return playing_; }
    void SetPlaying(bool playing) { playing_ = playing; }
    const Rect& Frame() const { return frame_; }
    const std::string& Path() const { return path_; }
    std::string& TotalTimeText() { return total_time_; }
    crest::vlc::CVlcPlayer& Player() { return player_; }
    CVideoCtrlWnd* ControlBar() const;
    crest::win::Hwnd MediaWindow() const { return media_.GetHWND(); }
    LectureContext& Lecture() { return lecture_; }

    // ContentViewer
    crest::win::Hwnd Window() const override { return GetHWND(); }
    void Show(const std::string& path) override;
    void Hide() override;
    void Close() override;
    // VideoViewer
    bool IsPlaying() const override { return player_.IsPlaying(); }
    bool PlayingFlag() const override { return playing_; }
    void PlayOrPause() override;

  private:
    void InitWindow() override;
    void OnDestroy() override;
    void OnTimer(crest::win::TimerId id) override;
    bool OnLButtonDown(QPoint pt) override;

    LectureContext& lecture_;
    std::string path_;
    int kind_ = 0;  // 1 video, 2 audio
    crest::vlc::CVlcPlayer player_;
    crest::ui::NativeChildWindow media_;
    crest::win::Hwnd bar_ = 0;
    Rect frame_;
    bool full_screen_ = false;
    bool playing_ = false;
    std::string total_time_;
    crest::ui::Control* audio_area_ = nullptr;
    crest::ui::Control* video_area_ = nullptr;
    crest::ui::Control* audio_gif_ = nullptr;
    crest::ui::Control* audio_name_ = nullptr;
    crest::ui::CWndUI* media_host_ = nullptr;
};

}  // namespace lectern
