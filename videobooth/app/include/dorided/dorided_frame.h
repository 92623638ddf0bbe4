#pragma once
// The booth's frame window "DoridedFrame": never seen (it hides itself at
// its first layout), its modal loop is the program's main loop, and it owns
// the full-screen client window. A WM_CLOSE to it, from the close button or
// from another program, ends the booth.

#include <memory>

#include "dorided/booth_command_line.h"
#include "dorided/client_wnd.h"
#include "platform/ui/ui.h"

namespace crest::booth {

class DoridedFrame : public ui::SkinnedWindow {
  public:
    explicit DoridedFrame(BoothCommandLine command_line = {});
    ~DoridedFrame() override;

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // Creates the window, not yet shown, at (0, 0), as wide as the screen
    // and 40 pixels less high. 0 on failure.
    win::Hwnd CreateAndPlace();
    ClientWnd* client() const { return client_.get(); }

  private:
    void OnFirstLayout();

    BoothCommandLine commandLine_;
    std::unique_ptr<ui::Owned<ClientWnd>> client_;
};

// The program: one copy per user ("Dorided"), the frame placed at (0, 0),
// as wide as the screen and 40 pixels less high, run modally until it
// closes. Returns the exit code (0, also for a second copy, which ends at
// once and shows nothing).
int RunBooth(int argc, char** argv);

}  // namespace crest::booth
