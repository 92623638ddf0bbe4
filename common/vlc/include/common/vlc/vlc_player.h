#pragma once
// CVlcPlayer: plays a video or audio file or a network stream into a window
// of the layer through libvlc and reports three player events to its owner.
//
//   CVlcPlayer player;
//   player.SetOutputWindow(media_hwnd);       // libvlc draws into its X11 window
//   player.SetOnPlaying([](CVlcPlayer* p) { PostMessage(GetParent(p->output_window()), ...); });
//   player.Play("/home/teacher/clip.mp4");    // or "http://...", "rtsp://..."
//
// The libvlc instance is made by the first Play and kept until Close or the
// destructor; each Play replaces the media player. The instance arguments are
// the "VlcArguments" setting (none by default).
//
// Threads: every member runs on the owner's thread. libvlc raises the events
// on its own threads, so a callback must only post (a window message, say):
// it must not call into this player, and it runs while Stop waits for it.
// Set the callbacks before Play; Stop and the destructor detach the events
// before the media player is released, so no callback reaches a player that
// is gone.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/types.h"

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_event_t;

namespace crest::vlc {

// libvlc's numbers of the three events the player reports.
inline constexpr int kVlcEventPlaying = 260;
inline constexpr int kVlcEventEndReached = 265;
inline constexpr int kVlcEventPositionChanged = 268;

// True when `text` opens as a location rather than a file path: it begins
// with "http", "https", "ftp" or "rtsp" (exact case; "://" not required).
bool IsNetworkLocation(std::string_view text);

// HKLM "SoftWare\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Media",
// value "VlcArguments": libvlc's instance arguments separated by blanks.
inline constexpr const char* kMediaSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Media";
inline constexpr const char* kVlcArgumentsValue = "VlcArguments";
std::vector<std::string> LoadVlcArguments();

class CVlcPlayer {
  public:
    using Callback = std::function<void(CVlcPlayer*)>;

    CVlcPlayer() = default;
    ~CVlcPlayer();
    CVlcPlayer(const CVlcPlayer&) = delete;
    CVlcPlayer& operator=(const CVlcPlayer&) = delete;

    void SetOutputWindow(win::Hwnd window) { window_ = window; }
    win::Hwnd output_window() const { return window_; }
    void SetOnPlaying(Callback callback) { on_playing_ = std::move(callback); }
    void SetOnPositionChanged(Callback callback) { on_position_changed_ = std::move(callback); }
    void SetOnEndReached(Callback callback) { on_end_reached_ = std::move(callback); }

    // Starts playing `url_or_path` (UTF-8) into the output window, after
    // stopping the current media. False for an empty text, when libvlc could
    // not start, or when the media or its player could not be made.
    bool Play(const std::string& url_or_path);
    // Stops and releases the current media player (the instance stays).
    void Stop();
    // Stop, then releases the libvlc instance.
    void Close();
    // True when a media player exists and libvlc reports it playing.
    bool IsPlaying() const;
    bool HasMedia() const { return player_ != nullptr; }

    // Controls of the current media; no-ops (or 0) without one.
    void Pause();
    void Resume();
    std::int64_t LengthMs() const;  // 0 while unknown
    std::int64_t TimeMs() const;
    float Position() const;  // 0.0 to 1.0
    void SetPosition(float position);
    void SetVolume(int volume);  // 0 to 130 (percent)
    // The volume last set on the current media, -1 before one was (libvlc
    // reads back only from an audio output that keeps one).
    int Volume() const { return volume_; }

    // libvlc's text for the last failure, for the caller's log.
    const std::string& last_error() const { return last_error_; }

    // The libvlc event callback; `data` is the player.
    static void OnVlcEvent(const libvlc_event_t* event, void* data);

  private:
    void Attach();
    void Detach();
    bool Fail(const char* what);

    libvlc_instance_t* instance_ = nullptr;
    libvlc_media_player_t* player_ = nullptr;
    int volume_ = -1;
    win::Hwnd window_ = 0;
    Callback on_playing_;
    Callback on_position_changed_;
    Callback on_end_reached_;
    std::string last_error_;
};

}  // namespace crest::vlc
