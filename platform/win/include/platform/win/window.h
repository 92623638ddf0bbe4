#pragma once
// Window handles: creation, destruction, attributes and lookup.
//
// The table holds every window of this process; each process of the suite
// publishes its windows, so lookups by title or class also find the windows
// of the suite's other processes run by the same user. Attribute changes on a
// window of this process reach its proc as a message (kWmShowWindow,
// kWmEnable, kWmSetText, kWmWindowPosChanged): called directly on the
// window's thread, posted from any other thread.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/types.h"
#include "platform/win/window_proc.h"

namespace crest::win {

struct WindowSpec {
    // A hidden top-level window of this class and title, the rest default.
    static WindowSpec Of(std::string class_name, std::string title) {
        WindowSpec spec;
        spec.class_name = std::move(class_name);
        spec.title = std::move(title);
        return spec;
    }

    std::string class_name;
    std::string title;
    // Destroying the owner destroys the windows it owns (within this process).
    // A modal loop disables its window's owner while it runs.
    Hwnd owner = 0;
    // A child window; 0 makes a top-level window, which lookups find.
    // Destroying a parent destroys its children.
    Hwnd parent = 0;
    bool visible = false;
    bool enabled = true;
    bool topmost = false;
    Rect rect;
};

struct WindowInfo {
    Hwnd hwnd = 0;
    std::string class_name;
    std::string title;
    Hwnd owner = 0;
    Hwnd parent = 0;
    bool visible = false;
    bool enabled = true;
    bool topmost = false;
    Rect rect;
    int pid = 0;          // the process that holds the window
    ThreadId thread = 0;  // its thread (meaningful in that process only)
};

// Creates a window on the calling thread. `proc` must outlive the window; it
// first gets kWmCreate (answering -1 refuses creation). Returns 0 on failure:
// no proc, an unknown parent, or kWmCreate refused.
Hwnd CreateWindow(const WindowSpec& spec, WindowProc* proc);

// Destroys a window of this process, the windows it owns and its children:
// each gets kWmDestroy and then OnFinalMessage; its timers stop, its modal
// loop ends, messages still queued for it are freed. From another thread the
// destruction is posted to the window's thread and this returns at once.
// False for a handle that is no window of this process.
bool DestroyWindow(Hwnd hwnd);

// True for a live window of this or another process of the suite.
bool IsWindow(Hwnd hwnd);
// The process id a handle names (0 for 0 or kHwndBroadcast).
int ProcessOfWindow(Hwnd hwnd);

// Attributes of a live window of this or another process.
std::optional<WindowInfo> GetWindowInfo(Hwnd hwnd);
std::string GetWindowText(Hwnd hwnd);
bool IsWindowVisible(Hwnd hwnd);
bool IsWindowEnabled(Hwnd hwnd);

// These change a window of this process; ShowWindow and EnableWindow also
// reach a window of another process. All return false for no window.
bool ShowWindow(Hwnd hwnd, bool show);
bool EnableWindow(Hwnd hwnd, bool enable);
bool SetWindowText(Hwnd hwnd, std::string_view title);
bool SetTopmost(Hwnd hwnd, bool topmost);
bool MoveWindow(Hwnd hwnd, const Rect& rect);
Hwnd GetParent(Hwnd hwnd);
Hwnd GetOwner(Hwnd hwnd);
// Makes `child` a child of `parent`, or top-level with 0. Returns false when
// either is no window of this process or the change would make a cycle.
bool SetParent(Hwnd child, Hwnd parent);
// Replaces the proc of a window of the calling thread and returns the one it
// had (a subclass passes what it does not handle to the previous proc).
// nullptr when the window is not the calling thread's or proc is nullptr.
WindowProc* SetWindowProc(Hwnd hwnd, WindowProc* proc);

// Lookups among top-level windows, this process first, newest window first,
// then the suite's other processes. Titles and classes match ignoring the
// case of ASCII letters, as the system's lookups do; FindWindowContaining
// compares exactly.
// The window with exactly this title (several may share one: any one of them).
Hwnd FindWindowByTitle(std::string_view title);
// All windows with exactly this title.
std::vector<Hwnd> FindWindowsByTitle(std::string_view title);
// The newest top-level window of this process alone with exactly this
// title; 0 when there is none. For a program's lookups of its own windows,
// whose titles another program of the suite may also use.
Hwnd FindProcessWindowByTitle(std::string_view title);
// The window with exactly this class and title; an empty class matches any.
Hwnd FindWindow(std::string_view class_name, std::string_view title);
// The window of exactly this class whose title contains `fragment` (an empty
// fragment matches every title).
Hwnd FindWindowContaining(std::string_view class_name, std::string_view fragment);
// Every top-level window, in the order above.
std::vector<WindowInfo> EnumWindows();
// The child windows of a window of this process, oldest first.
std::vector<Hwnd> EnumChildWindows(Hwnd parent);

}  // namespace crest::win
