#pragma once
// The board window tests' fixture: a data folder, the recording parent, and a
// board window opened over a rectangle as the capture session opens it.

#include <optional>

#include "drawing/board/window/paint_dlg.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/proc/folders.h"
#include "recording_parent.h"

namespace crest::ink::testing {

class BoardWindowTest : public harness::UiTest {
  protected:
    PaintDlg* OpenBoard(std::optional<Rect> at = Rect{0, 0, 800, 560}) {
        const win::Hwnd h = ui::Open<PaintDlg>(PaintDlg::Spec(parent.hwnd()), at,
                                               BoardFolders{data.path(), proc::ProgramFolder()});
        harness::drive::ProcessEvents();
        return ui::FromHandle<PaintDlg>(h);
    }
    harness::TempDir data{"boardwnd"};
    RecordingParent parent;
};

}  // namespace crest::ink::testing
