#include "deskpanel/board/board_openers.h"

#include "common/titles/window_titles.h"
#include "deskpanel/board/desktop_epen_wnd.h"
#include "deskpanel/board/eboard_wnd.h"
#include "deskpanel/board/normal_epen_wnd.h"
#include "deskpanel/board/pen_wnd.h"
#include "deskpanel/board/roll_call_wnd.h"
#include "deskpanel/board/student_question_wnd.h"
#include "platform/ui/window_owner.h"

namespace deskpanel {

namespace ui = crest::ui;
namespace win = crest::win;

namespace {

ui::CreateSpec SpecOf(const WindowPlace& place, const char* title) {
    ui::CreateSpec spec;
    spec.owner = place.owner;
    spec.title = title;
    spec.options.rect = place.rect;
    spec.options.topmost = place.topmost;
    spec.options.visible = true;
    return spec;
}

win::Hwnd OpenNormalCanvas(const PenCanvasRequest& request, LecternInterface& module) {
    ui::CreateSpec spec = SpecOf(request.place, crest::titles::kNormalCanvas);
    spec.options.layered = true;
    spec.options.tool = true;
    return ui::Open<PenWnd>(spec, module, "Normal");
}

win::Hwnd OpenNormalPenBar(const NormalPenBarRequest& request, LecternInterface& module) {
    ui::CreateSpec spec = SpecOf(request.place, crest::titles::kNormalPenBar);
    spec.options.layered = true;
    spec.options.tool = true;
    return ui::Open<NormalEpenWnd>(spec, module, request.hostThreadId);
}

}  // namespace

// Each board, pen or interaction window that this build holds sets its
// opener here; the others stay empty.
void InstallBoardOpeners(WindowOpeners& openers, LecternInterface& module) {
    openers.penCanvas = [&module](const PenCanvasRequest& r) {
        return OpenNormalCanvas(r, module);
    };
    openers.normalPenBar = [&module](win::Hwnd, const NormalPenBarRequest& r) {
        return OpenNormalPenBar(r, module);
    };
    openers.eboard = [&module](const EboardRequest& r) { return OpenEboard(r, module); };
    openers.desktopPen = [&module](const DesktopPenRequest& r) {
        return OpenDesktopPen(r, module);
    };
    openers.rollCall = [&module](const RollCallRequest& r) { return OpenRollCall(r, module); };
    openers.studentQuestion = [&module](const StudentQuestionRequest& r) {
        RunStudentQuestions(r, module);
    };
}

}  // namespace deskpanel
