// ui_pen_host: the class module's pen windows as a program of their own, for
// the pen-to-pixel benchmark that drives them from outside. It opens one of
// the Normal pen (the lesson's board over the screen), the blackboard or the
// desktop pen full screen on the display Qt is given, as the teacher program
// opens them, loads a page of 10,000 strokes (or as many as it is told) onto
// its canvas, takes a white pen of 5 pixels, and writes "ready" to the file it
// is given. It runs until it is killed.
//
//   ui_pen_host normal|blackboard|desktop <ready file> <home folder> [strokes]

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "deskpanel/board/desktop_epen_wnd.h"
#include "deskpanel/board/eboard_wnd.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/pen_wnd.h"
#include "deskpanel/lectern/exported_functions.h"
#include "drawing/board/draw_doc.h"
#include "platform/com/runtime.h"
#include "platform/proc/folders.h"
#include "platform/ui/window_owner.h"
#include "platform/win/input.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "sample_strokes.h"

namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using namespace deskpanel;

constexpr int kPoints = 200;

int Fail(const std::string& why) {
    std::fprintf(stderr, "ui_pen_host: %s\n", why.c_str());
    return 1;
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        win::ProcessPendingMessages();
    }
}

// The canvas of the mode's window once it is open; nullptr when it did not open.
PenWnd* OpenCanvas(const std::string& mode, const std::string& folder) {
    const win::ThreadId host = win::CurrentThreadId();
    if (mode == "normal") {
        ShowEBoardWnd(0, "Normal", folder.c_str(), host, false);
        Settle();
        // The pen tool, as the pen bar's button chooses it.
        Module().CurrentPenTool = "pen";
        ShowEPenWnd();
        Settle();
        PenWnd* canvas = ui::FromHandle<PenWnd>(Module().CurrentPenCanvas);
        // As the bar's pen button leaves it: the canvas takes the pen everywhere.
        if (canvas != nullptr) canvas->SetLayeredAlpha(1);
        return canvas;
    }
    if (mode == "blackboard") {
        ShowEBoardWnd(0, "eBoard", folder.c_str(), host, false);
        Settle();
        auto* board = ui::FromHandle<EboardWnd>(FindModuleWindow("EboardWnd"));
        if (board == nullptr) return nullptr;
        board->PenOnCurrentPage();
        return board->Canvas();
    }
    if (mode == "desktop") {
        ShowEBoardWnd(0, "Desktop", folder.c_str(), host, false);
        Settle();
        auto* pen = ui::FromHandle<DesktopEpenWnd>(FindModuleWindow("DesktopEpenWnd"));
        PenWnd* canvas = pen != nullptr ? pen->Canvas() : nullptr;
        if (canvas == nullptr) return nullptr;
        // What the pen button of its bar does: both layers take the pen.
        PostToModuleWindow("DesktopPenWnd", UM_WND_COMMAND, 0, 1);
        pen->SetLayeredAlpha(1);
        canvas->SetLayeredAlpha(1);
        canvas->UsePen(0, canvas->PenStyle());
        if (const win::Hwnd page = Module().CurrentBoardWindow) win::SetTopmost(page, false);
        pen->RaiseBars();
        Settle();
        return canvas;
    }
    return nullptr;
}

// The strokes as a drawing file in `home`.
std::string WriteStrokes(const std::string& home, int strokes) {
    crest::ink::CDrawDoc doc;
    crest::ink::bench::AddStrokes(doc.m_entities, strokes, kPoints);
    const std::string path = home + "/strokes.crd";
    std::string why;
    return doc.SaveFile(path, &why) ? path : "";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5)
        return Fail("usage: ui_pen_host normal|blackboard|desktop <ready file> <home> [strokes]");
    const std::string mode = argv[1], ready = argv[2], home = argv[3];
    const int strokes = argc == 5 ? std::atoi(argv[4]) : 10000;
    setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
    setenv("CRESTHALL_REGISTRY", (home + "/registry.db").c_str(), 1);
    QApplication app(argc, argv);
    ResetModuleForTesting();
    crest::com::Error error;
    if (crest::com::RegisterServer(crest::proc::ProgramFolder() + "/libinkboard.so", &error) !=
        crest::com::HResult::kOk)
        return Fail("the drawing control: " + error.text);
    const std::string board = home + "/board";
    std::filesystem::create_directories(board);

    PenWnd* canvas = OpenCanvas(mode, board);
    if (canvas == nullptr || canvas->Current() == nullptr)
        return Fail("no canvas with a page for " + mode);
    if (strokes > 0) {
        const std::string drawing = WriteStrokes(home, strokes);
        if (drawing.empty()) return Fail("the strokes could not be written");
        canvas->Current()->OpenHandwriting(drawing);
    }
    canvas->SetCurrentColour(255, 255, 255);
    canvas->SetCurrentLineSize(5);
    // A stroke drawn and taken back, so that the page shows the drawing
    // whether or not opening it repainted the page.
    const win::Hwnd page = Module().CurrentBoardWindow;
    win::PostMessage(page, win::kWmLButtonDown, win::kMkLButton, win::PointLparam(5, 5));
    win::PostMessage(page, win::kWmMouseMove, win::kMkLButton, win::PointLparam(9, 9));
    win::PostMessage(page, win::kWmLButtonUp, 0, win::PointLparam(9, 9));
    Settle();
    canvas->Undo();
    Settle();
    // Ready once the loop has shown the page.
    QTimer::singleShot(500, [&] {
        if (FILE* f = std::fopen(ready.c_str(), "w")) {
            std::fputs("ready\n", f);
            std::fclose(f);
        }
    });
    return app.exec();
}
