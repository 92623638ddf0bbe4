/*
 * Shows a plain window over the whole screen as the lecture screen. The factory makes a screen
 * object with its own log and viewers, and that object creates its window in MakeWindow and
 * destroys it in EndWindow.
 */
#include "console/lecture_standin_wnd.h"

#include "platform/win/screen.h"
#include "skin/LectureStandIn.h"

namespace lectern {

namespace standin_skin = crest::skin::LectureStandIn;

const crest::ui::BindingTable& CLectureStandInWnd::Table() {
    static const crest::ui::BindingTable table =
        crest::ui::Bindings<CLectureStandInWnd>("课堂讲解", {"LectureStandIn.xml"})
            .OnClick(standin_skin::ExitBtn, &CLectureStandInWnd::OnExit);
    return table;
}
CREST_UI_REGISTER_WINDOW(CLectureStandInWnd);

ShownLectureStandIn::~ShownLectureStandIn() = default;

crest::win::Hwnd ShownLectureStandIn::MakeWindow() {
    window_ = std::make_unique<crest::ui::Owned<CLectureStandInWnd>>();
    const crest::win::Size screen = crest::win::ScreenSize();
    crest::ui::WindowOptions options;
    // Starts at the origin, so a 1920 by 1080 screen gives {0, 0, 1920, 1080}.
    options.rect = {0, 0, screen.width, screen.height};
    return window_->Create(0, "课堂讲解", options);
}

void ShownLectureStandIn::EndWindow() { window_.reset(); }

std::unique_ptr<LectureScreen> ShownLectureStandInFactory::CreateLectureScreen(ConsoleOwner&) {
    return std::make_unique<ShownLectureStandIn>(log(), viewers());
}

}  // namespace lectern
