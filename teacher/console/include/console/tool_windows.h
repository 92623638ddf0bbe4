#pragma once
// The windows of the console's tool buttons as its logic makes them: the
// more-settings pop-up, the two settings windows, the signal-source window
// and the waiting box of the device management. The console's window
// library registers the real ones at program start (RegisterToolWindowFactory);
// until one is registered each call is logged and nothing opens.
//
// Everything here runs on the UI thread.

#include <memory>
#include <string>

#include "common/titles/window_titles.h"
#include "platform/win/types.h"

namespace lectern {

class MainWndLogic;

inline constexpr const char* kMoreSetWndTitle = crest::titles::kMoreSet;
inline constexpr const char* kSystemSetWndTitle = "SystemSetWnd";
inline constexpr const char* kTeachSetWndTitle = "TeachSetWnd";
inline constexpr const char* kSignalSourceWndTitle = "SignalSourceWnd";
inline constexpr const char* kSignalPromptWndTitle = "SignalPromptWnd";

class ToolWindowFactory {
  public:
    virtual ~ToolWindowFactory() = default;
    // The pop-up, owned by the console, at `rect`, shown, with the mouse
    // capture. 0 when it could not be made.
    virtual crest::win::Hwnd OpenMoreSetWnd(MainWndLogic& console,
                                            const crest::win::Rect& rect) = 0;
    // The modal windows, owned by the console and centred; they return when closed.
    virtual void RunSystemSetWnd(MainWndLogic& console) = 0;
    virtual void RunTeachSetWnd(MainWndLogic& console) = 0;
    virtual void RunSignalSourceWnd(MainWndLogic& console) = 0;
    // The waiting box with `text` (no owner); it stays until closed by name.
    virtual void ShowWaitingBox(const std::string& text) = 0;
    // The same owned by `owner`, which stays disabled while the box stands.
    virtual void ShowOwnedWaitingBox(crest::win::Hwnd owner, const std::string& text) {
        ShowWaitingBox(text);
    }
    // The dimmer titled `title` ("ClassShadowWnd") over the whole screen,
    // owned by `owner`, topmost and shown; its handle once it exists, or 0
    // when it could not be made. It is closed by name.
    virtual crest::win::Hwnd ShowShadowWindow(crest::win::Hwnd owner, const std::string& title) {
        return 0;
    }
};

void RegisterToolWindowFactory(std::shared_ptr<ToolWindowFactory> factory);
std::shared_ptr<ToolWindowFactory> GetToolWindowFactory();

}  // namespace lectern
