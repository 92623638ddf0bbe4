// A second process for the window layer's tests. It opens one window and runs
// a queue loop (no Qt loop), answering the test's host window:
//   kWmUser+1 (w, l)      -> posts kWmUser+2 (w * 2, l * 2) to the host
//   "CrestPeerPing" (w)   -> posts kWmUser+3 (w) to the host
//   kWmShowWindow (shown) -> posts kWmUser+4 (shown) to the host
//   kWmClose              -> the window goes and the program ends.
// Usage: win_peer HOST_HWND TITLE [modal]. Prints "READY <hwnd>" once its window
// exists. With "modal" the window is owned by the host and runs modally, as
// the video booth's frame does with the teacher program's window.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/win/win.h"

using namespace crest::win;

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return 2;
    // Parsed as a signed decimal number, as programs handed a handle do.
    const Hwnd host = static_cast<Hwnd>(std::strtoll(argv[1], nullptr, 10));
    const bool modal = argc == 4 && std::string(argv[3]) == "modal";
    WindowSpec spec = WindowSpec::Of("WinPeer", argv[2]);
    if (modal) spec.owner = host;
    const MessageId ping = RegisterWindowMessage("CrestPeerPing");
    MessageWindow window(spec, [&](Message& m) -> Lresult {
        if (m.id == kWmUser + 1) {
            PostMessage(host, kWmUser + 2, m.wparam * 2, m.lparam * 2);
        } else if (m.id == ping) {
            PostMessage(host, kWmUser + 3, m.wparam);
        } else if (m.id == kWmShowWindow) {
            PostMessage(host, kWmUser + 4, m.wparam);
        } else if (m.id == kWmDestroy && !modal) {
            PostQuitMessage(0);
        }
        return DefWindowProc(m);
    });
    if (window.hwnd() == 0) return 1;
    // Never outlive a test that went away.
    SetTimer(0, 0, std::chrono::seconds(60),
             [](Hwnd, TimerId, std::chrono::milliseconds) { PostQuitMessage(3); });
    std::printf("READY %llu\n", static_cast<unsigned long long>(window.hwnd()));
    std::fflush(stdout);
    if (modal) return RunModal(window.hwnd());
    Message m;
    while (GetMessage(m)) DispatchMessage(m);
    return static_cast<int>(m.wparam);
}
