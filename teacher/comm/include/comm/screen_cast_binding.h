#pragma once
// The screen-cast receiver library ("Mirrorcast" folder of the program
// folder, bound by name) and the receiver it runs for the console's cast
// window. The console starts and stops it on its own thread; the tablet
// handlers ask for its state on the server thread. One lock covers the
// library and the handle, so a state query never meets a stop half done.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/dl/library.h"
#include "platform/win/types.h"

namespace crest::comm {

// Where the receiver comes from and where it listens (settings).
struct ScreenCastSettings {
    // Empty: "<program folder>/Mirrorcast/libmirrorcast.so".
    std::string library_path;
    int port = 30000;  // ScreenCastPort; the tablets are told it too
};

// HKLM "...\App Paths\Lectern\ScreenCast": "LibraryPath" (text) and
// "ScreenCastPort" (DWORD); missing values keep the defaults.
inline constexpr const char* kScreenCastSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lectern\\ScreenCast";
ScreenCastSettings StoredScreenCastSettings();

// The sender address a receiver accepts while no tablet is paired: no
// connection comes from it.
inline constexpr const char* kNoSenderAddress = "0.0.0.0";

// The library module and the receiver handle (m_hMirrorcast, m_pMirrorcast).
class ScreenCastBinding {
  public:
    ScreenCastBinding() = default;
    ~ScreenCastBinding();
    ScreenCastBinding(const ScreenCastBinding&) = delete;
    ScreenCastBinding& operator=(const ScreenCastBinding&) = delete;

    bool Loaded() const;
    // The sender address the running receiver was started for; empty for none.
    std::string ClientFilter() const;

  private:
    friend void InitScreenCast(win::Hwnd, ScreenCastBinding&, const ScreenCastSettings&,
                               const std::string&);
    friend void RunScreenCast(ScreenCastBinding&);
    friend std::optional<int> GetScreenCastState(ScreenCastBinding&);
    friend void StopScreenCast(ScreenCastBinding&);

    mutable std::mutex mutex_;             // guards the three below
    std::unique_ptr<dl::Library> module_;  // null while not loaded
    void* handle_ = nullptr;               // the receiver; null when none
    std::string client_filter_;
};

// Nothing for a null host. Loads the library when it is not loaded (a
// failure logs "投屏动态库加载失败！"), then starts a receiver on the host
// window listening on the port for a sender from `client_filter` only:
// "投屏初始化成功！" or "投屏初始化失败！". A receiver that runs already is
// left as it is (StopScreenCast first to start another).
void InitScreenCast(win::Hwnd host, ScreenCastBinding& binding, const ScreenCastSettings& settings,
                    const std::string& client_filter);
// Starts receiving and drawing: "投屏开始播放成功！" or "投屏开始播放失败！".
void RunScreenCast(ScreenCastBinding& binding);
// The receiver's state: -1 while no sender is connected, 0 while one is;
// nullopt when the library is not loaded or the query failed.
std::optional<int> GetScreenCastState(ScreenCastBinding& binding);
// Stops the receiver ("投屏停止播放成功！" or "投屏停止播放失败！") and lets the
// library go (Loaded() is false; its code stays mapped, because messages it
// posted may still be queued); nothing when it is not loaded.
void StopScreenCast(ScreenCastBinding& binding);

}  // namespace crest::comm
