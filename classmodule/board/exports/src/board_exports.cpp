// The board, pen, roll-call and students' questions exports.
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/placement.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/lectern/openers.h"
#include "deskpanel/public.h"
#include "export_support.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"

namespace deskpanel {
namespace {

namespace win = crest::win;

// The board's transparent colour: drawing with it erases.
constexpr int kEraseGrey = 51;
// These two modes go to SelectPage together with the page key: 1 selects the page for drawing, 2
// for erasing.
constexpr int kPenModeDraw = 1;
constexpr int kPenModeErase = 2;
// ShowEPenWnd, HideEPenWnd and ApplyCurrentTool must use the same key, or the page that is hidden
// would not be the one shown and drawn on again.
constexpr int kNormalPageKey = 1;

WindowPlace FullScreenPlace(win::Hwnd owner, bool topmost) {
    return {owner, FullScreen(Module().ScreenWidth, Module().ScreenHeight), topmost};
}

// Reuses an eBoard window that is already open, found by its title, and calls the opener only when
// there is none. In the reuse case hostThreadId and groupTeaching are not passed on, so the window
// keeps what it was opened with.
void OpenEboard(const RoutineLog& log, win::ThreadId hostThreadId, bool groupTeaching) {
    log.Text("进入eBoard模式！");
    if (const win::Hwnd board = FindModuleWindow("EboardWnd"); board != 0) {
        // Closing the blackboard only hid it: show it again as it was.
        win::PostMessage(board, UM_WND_COMMAND, 0, 0);
    } else if (!Openers().eboard) {
        LogMissingWindow(log, "EboardWnd");
    } else {
        Openers().eboard({FullScreenPlace(0, false), hostThreadId, groupTeaching});
    }
    log.Text("结束eBoard模式！");
}

// Opens two windows in order: the full-screen canvas first, then the tool bar, which needs the
// canvas handle as its owner.
void OpenNormalPen(const RoutineLog& log, win::Hwnd owner, win::ThreadId hostThreadId) {
    log.Text("进入Normal模式！");
    WindowOpeners& openers = Openers();
    // Both openers are checked before either runs, so a build with only one of them never leaves a
    // canvas without its tool bar.
    if (!openers.penCanvas || !openers.normalPenBar) {
        LogMissingWindow(log, "NormalPenWnd");
        return;
    }
    const win::Hwnd canvas = openers.penCanvas({FullScreenPlace(owner, false)});
    if (canvas == 0) {
        log.Text("创建透明画布失败！");
        return;
    }
    // Recorded only after the canvas exists; a failed creation returns above and leaves the
    // earlier value in place.
    Module().CurrentPenCanvas = canvas;
    log.Text("创建透明画布成功！");
    const WindowPlace bar{canvas, NormalPenBarRect(Module().ScreenWidth, Module().ScreenHeight),
                          true};
    // A tool bar that fails is only logged: the canvas stays open and recorded.
    log.Text(openers.normalPenBar(canvas, {bar, hostThreadId}) != 0 ? "创建画笔工具栏成功！"
                                                                    : "创建画笔工具栏失败！");
    log.Text("结束Normal模式！");
}

void OpenDesktopPen(const RoutineLog& log, const std::string& folder, win::ThreadId hostThreadId) {
    log.Text("进入Desktop模式！");
    // Stored before the opener runs, so the path is already in place while the window is being
    // created.
    Module().DesktopPicturePath = folder;
    if (!Openers().desktopPen)
        LogMissingWindow(log, "DesktopEpenWnd");
    else
        Openers().desktopPen({FullScreenPlace(0, true), hostThreadId});
    log.Text("结束Desktop模式！");
}

// Shows or hides the Normal pen's tool bar and canvas found by title.
void ShowNormalPenWindows(bool show) {
    // Each title is looked up on its own, so one window may be missing while the other is still
    // shown or hidden.
    for (const char* title : {"NormalEpenWnd", "NormalPenWnd"}) {
        if (const win::Hwnd hwnd = FindModuleWindow(title); hwnd != 0) win::ShowWindow(hwnd, show);
    }
}

// Applies the Normal pen's current tool to the canvas again.
void ApplyCurrentTool(PenCanvas& canvas) {
    // The tool name decides the branch, and a name other than these three leaves the canvas
    // untouched. The drawing tools keep one order: enable the canvas, select the page in the
    // tool's mode, then set colour and line size.
    const std::string& tool = Module().CurrentPenTool;
    if (tool == "select") {
        canvas.EnableCurrent(true);
    } else if (tool == "pen") {
        PostToModuleWindow("NormalPenWnd", UM_WND_COMMAND, 0, 1);
        canvas.EnableCurrent(true);
        canvas.SelectPage(kNormalPageKey, kPenModeDraw);
        // The pen is read back after the page is in draw mode, and its own colour and width are
        // then set as the current ones.
        const PenCanvas::Pen pen = canvas.CurrentPen();
        canvas.SetCurrentColour(pen.red, pen.green, pen.blue);
        canvas.SetCurrentLineSize(pen.width);
    } else if (tool == "eraser") {
        // Read once, so that the canvas and the tool bar are given the same size.
        const int size = Module().NormalEraserSize;
        canvas.EnableCurrent(true);
        canvas.SelectPage(kNormalPageKey, kPenModeErase);
        canvas.SetCurrentColour(kEraseGrey, kEraseGrey, kEraseGrey);
        canvas.SetCurrentLineSize(size);
        PostToModuleWindow("EraserWnd", win::kWmClose);
        // The last argument tells the tool bar which tool is meant: 2 here with the eraser size in
        // the first one, 1 with no size for the pen. A size of 20 arrives as (20, 2).
        PostToModuleWindow("NormalPenWnd", UM_WND_COMMAND, static_cast<win::Wparam>(size), 2);
    }
}

}  // namespace
}  // namespace deskpanel

using namespace deskpanel;

// The mode text is compared exactly, case included: "Normal" opens the pen, while "normal" or a
// null mode opens nothing. The owner is used only by the Normal pen and groupTeaching only by the
// eBoard.
DESKPANEL_EXPORT void ShowEBoardWnd(crest::win::Hwnd owner, const char* mode, const char* folder,
                                    crest::win::ThreadId hostThreadId, bool groupTeaching) {
    GuardedVoid("ShowEBoardWnd", [&] {
        const RoutineLog log = ExportLog("打开电子黑板函数", "ShowEBoardWnd");
        log.Text("开始打开电子黑板画面！");
        const std::string kind = Text(mode);
        log.Value("模式:", kind);
        log.Value("目录:", Text(folder));
        // Set before the mode is looked at, so the folder changes even when no window is opened.
        Module().BoardFolder = Text(folder);
        if (kind == "eBoard")
            OpenEboard(log, hostThreadId, groupTeaching);
        else if (kind == "Normal")
            OpenNormalPen(log, owner, hostThreadId);
        else if (kind == "Desktop")
            OpenDesktopPen(log, Text(folder), hostThreadId);
    });
}

// The result speaks only of the viewer process, not of the windows: the outcome of the five close
// messages is not looked at, so a tool that is not open does not matter.
DESKPANEL_EXPORT int CloseEBoardWnd() {
    return Guarded("CloseEBoardWnd", 0, [] {
        const RoutineLog log = ExportLog("关闭画笔函数", "CloseEBoardWnd");
        log.Entry();
        for (const char* title :
             {"TimerWnd", "RulerMainWnd", "CProtratorMain", "NormalEpenWnd", "NormalPenWnd"})
            PostToModuleWindow(title, crest::win::kWmClose);
        // 1 when a running PDF viewer was ended.
        const int ended = Public::KillProcessByName("FoxitPhantom.exe");
        log.Exit();
        return ended;
    });
}

// Unlike CloseEBoardWnd, this sends a command to one window of the board. The 1 stands for a
// posted command, not for a board that has already closed.
DESKPANEL_EXPORT int CloseEboardWnd_() {
    return Guarded("CloseEboardWnd_", 0, [] {
        return PostToModuleWindow("EboardWnd_Bottom_RightWnd", UM_WND_COMMAND, 0, 0) ? 1 : 0;
    });
}

// The windows found by title are shown first, even if there turns out to be no canvas object; the
// result is true only when the canvas could also be given its page and tool.
DESKPANEL_EXPORT bool ShowEPenWnd() {
    return Guarded("ShowEPenWnd", false, [] {
        const RoutineLog log = ExportLog("显示画笔函数", "ShowEPenWnd");
        log.Entry();
        ShowNormalPenWindows(true);
        PenCanvas* canvas = CurrentPenCanvas();
        if (canvas == nullptr) {
            log.Text("没有透明画布！");
            return false;
        }
        // The page hidden by HideEPenWnd has to be visible again before the current tool is
        // applied to it.
        canvas->ShowPage(kNormalPageKey);
        ApplyCurrentTool(*canvas);
        log.Text("显示画笔成功！");
        return true;
    });
}

// The counterpart of ShowEPenWnd: it hides both windows and the canvas page, but leaves the
// current tool alone so that it can be applied again later. False means that there was no canvas.
DESKPANEL_EXPORT bool HideEPenWnd() {
    return Guarded("HideEPenWnd", false, [] {
        const RoutineLog log = ExportLog("隐藏画笔函数", "HideEPenWnd");
        log.Text("开始隐藏画笔！");
        ShowNormalPenWindows(false);
        PenCanvas* canvas = CurrentPenCanvas();
        if (canvas != nullptr) canvas->HidePage(kNormalPageKey);
        log.Text("隐藏画笔成功！");
        return canvas != nullptr;
    });
}

DESKPANEL_EXPORT int ClearScreen() {
    return Guarded("ClearScreen", 0, [] {
        return PostToModuleWindow("NormalEpenWnd", UM_WND_COMMAND, 0, 4) ? 1 : 0;
    });
}

// Keeps a single roll-call window. An open one is reused and loads new texts only for another
// class; otherwise the opener creates one. Both ways join at the end, where the window is brought
// to the front and the class is remembered.
DESKPANEL_EXPORT void ShowRollCallWnd(crest::win::Hwnd parent, const char* s1, const char* s2,
                                      const char* s3, const char* s4, const char* s5,
                                      const char* s6, const char* s7, const char* s8,
                                      crest::win::ThreadId hostThreadId, bool allowClassChange) {
    GuardedVoid("ShowRollCallWnd", [&] {
        const RoutineLog log = ExportLog("打开点名窗口函数", "ShowRollCallWnd");
        log.Entry();
        const RollCallTexts texts{Text(s1), Text(s2), Text(s3), Text(s4),
                                  Text(s5), Text(s6), Text(s7), Text(s8)};
        log.Value("教学班ID:", texts.s5);
        log.Value("教学班名称:", texts.s6);
        crest::win::Hwnd hwnd = 0;
        if (RollCallView* open = CurrentRollCall()) {
            if (crest::win::FindWindowByTitle("CorvelBrightdesk") != 0)
                open->AllowClassChange(allowClassChange);
            // With class "12" open, a call for "12" keeps the window's present state, and a call
            // for "15" reloads it.
            if (texts.s5 != Module().CurrentRollCallClassId) open->Reload(texts);
            hwnd = Module().RollCallWindow;
        } else if (!Openers().rollCall) {
            LogMissingWindow(log, "RollCallWnd");
            return;
        } else {
            hwnd = Openers().rollCall(
                {FullScreenPlace(parent, false), texts, hostThreadId, allowClassChange});
            if (hwnd == 0) {
                log.Text("创建点名窗口失败！");
                return;
            }
            // Only a handle that is not 0 gets here, so a failed creation never replaces the
            // stored window.
            Module().RollCallWindow = hwnd;
        }
        // The place given to the opener is not topmost, and a reused window may be hidden or
        // moved, so state, size and visibility are set for both.
        crest::win::SetTopmost(hwnd, true);
        crest::win::MoveWindow(hwnd, FullScreen(Module().ScreenWidth, Module().ScreenHeight));
        crest::win::ShowWindow(hwnd, true);
        // Updated after the comparison above; set any earlier, it would make each class look
        // unchanged and stop the reload.
        Module().CurrentRollCallClassId = texts.s5;
        log.Exit();
    });
}

DESKPANEL_EXPORT int CloseRollCallWnd() {
    return Guarded("CloseRollCallWnd", 0,
                   [] { return PostToModuleWindow("RollCallWnd", UM_WND_COMMAND, 0, 1) ? 1 : 0; });
}

DESKPANEL_EXPORT void StudentQuestion(crest::win::Hwnd parent,
                                      const std::vector<crest::StudentQuestionItem>* items) {
    GuardedVoid("StudentQuestion", [&] {
        const RoutineLog log = ExportLog("学生提问窗口函数", "StudentQuestion");
        log.Entry();
        if (!Openers().studentQuestion) {
            LogMissingWindow(log, "StudentQuestionWnd");
            return;
        }
        StudentQuestionRequest request;
        request.place.owner = parent;
        // The request takes its own copy of the host's list. A null list counts as no questions,
        // and the window is still opened.
        if (items != nullptr) request.items = *items;
        log.Value("问题个数:", std::to_string(request.items.size()));
        Openers().studentQuestion(request);
        log.Exit();
    });
}
