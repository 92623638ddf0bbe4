#pragma once
// The windows of the screen cast and the tablet pairing as the console's
// logic makes them: the console's window library registers the real ones at
// program start (RegisterCastWindowFactory); until one is registered the
// console logs that they are not part of the build and makes none.
//
// Everything here runs on the UI thread.

#include <memory>

#include "common/titles/window_titles.h"
#include "platform/win/types.h"

namespace lectern {

class ConsoleOwner;

inline constexpr const char* kMirrorcastWndTitle = crest::titles::kMirrorcast;
inline constexpr const char* kMirrorcastCtrlWndTitle = crest::titles::kMirrorcastCtrl;
inline constexpr const char* kTabletWndTitle = crest::titles::kTablet;
inline constexpr const char* kTabletQRCodeWndTitle = crest::titles::kTabletQrCode;
inline constexpr const char* kTabletConnectWndTitle = crest::titles::kTabletConnect;

class CastWindowFactory {
  public:
    virtual ~CastWindowFactory() = default;
    // The cast window: no owner, titled "MirrorcastWnd", topmost at `rect`,
    // hidden. 0 when it could not be made.
    virtual crest::win::Hwnd CreateMirrorcastWnd(ConsoleOwner& console,
                                                 const crest::win::Rect& rect) = 0;
    // Its close button: owned by `cast`, titled "MirrorcastCtrlWnd", topmost
    // at `rect`, hidden. 0 when it could not be made.
    virtual crest::win::Hwnd CreateMirrorcastCtrlWnd(crest::win::Hwnd cast, ConsoleOwner& console,
                                                     const crest::win::Rect& rect) = 0;
    // Raises one of those windows above the others.
    virtual void BringToFront(crest::win::Hwnd window) = 0;
    // The tablet window: owned by the console, titled "TabletWnd", centred,
    // run modally; returns when it is closed.
    virtual void RunTabletWnd(ConsoleOwner& console) = 0;
};

// Registers the factory the console uses from now on (null: none).
void RegisterCastWindowFactory(std::shared_ptr<CastWindowFactory> factory);
// The registered factory, or one that logs and makes nothing.
std::shared_ptr<CastWindowFactory> GetCastWindowFactory();

}  // namespace lectern
