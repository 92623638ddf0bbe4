#pragma once
// How the exports and the class module's windows find each other.

#include <string>
#include <string_view>

#include "common/dialogs/dialog_log.h"
#include "deskpanel/board/window_openers.h"
#include "platform/win/types.h"

namespace deskpanel {

// The skins' folder below the program's skin folder, and its full path.
inline constexpr const char* kSkinSubfolder = "deskpanel";
std::string DeskpanelSkinFolder();

// The newest window of this process titled `title`, or 0. The class module's
// windows live in the host's process; a window of another program of the
// suite that carries the same title (the booth's sketchpad has pen windows
// of these names) is never taken for one of them.
crest::win::Hwnd FindModuleWindow(std::string_view title);

// Posts to FindModuleWindow(title); false when there is none or the post failed.
bool PostToModuleWindow(std::string_view title, crest::win::MessageId id,
                        crest::win::Wparam wparam = 0, crest::win::Lparam lparam = 0);

// What the exports do on the Normal pen's canvas (the canvas window implements it).
class PenCanvas {
  public:
    struct Pen {
        int red = 0, green = 0, blue = 0;
        int width = 0;
    };
    virtual ~PenCanvas() = default;
    virtual void ShowPage(int pageKey) = 0;
    virtual void HidePage(int pageKey) = 0;
    virtual void SelectPage(int pageKey, int penMode) = 0;
    // On the current drawing control; nothing when there is none.
    virtual void EnableCurrent(bool enable) = 0;
    virtual void SetCurrentColour(int red, int green, int blue) = 0;
    virtual void SetCurrentLineSize(int width) = 0;
    // The canvas's pen colour and width.
    virtual Pen CurrentPen() const = 0;
};

// What ShowRollCallWnd does on a roll call that is open already.
class RollCallView {
  public:
    virtual ~RollCallView() = default;
    // The class chooser ("recall") enabled or not.
    virtual void AllowClassChange(bool allow) = 0;
    // Empties the pupil list, takes s4 as its fourth text and loads the
    // class of (s1, s2, s3, s5, s6, s8).
    virtual void Reload(const RollCallTexts& texts) = 0;
};

// The Normal canvas ShowEBoardWnd made last and the roll call window, while
// their windows live (nullptr after they went; the handle in `module` is
// then forgotten).
struct LecternInterface;
PenCanvas* CurrentPenCanvas(LecternInterface& module);
RollCallView* CurrentRollCall(LecternInterface& module);

// A log writer for the prompt and waiting boxes: lines into the module's log,
// placed at `routine`.
crest::dialogs::LogFn ModuleDialogLog(std::string routine);

}  // namespace deskpanel
