#pragma once
// The teacher program from start to end: single instance, logs and crash
// dumps, the firewall step, the waiting box, the leftover publishers, the
// hidden host window, the key filter and the skin font, then the start-up
// login and the first window, whose loop is the program's main loop.

#include <functional>
#include <string>
#include <vector>

namespace lectern {

// Runs the program; the exit code of main. The main window's exit sequence
// ends the process itself.
int RunLectern(int argc, char** argv);

// A run of the program in an application that exists already (the single
// instance is the caller's): logs, the subject tools, the windows' factories
// and start-up; returns when the first window's loop ends.
struct LecternRun {
    std::vector<std::string> args;  // the program name first
    // What ends the program once its exit sequence has run; empty: nothing.
    std::function<void()> end_program;
    // Why the single-instance lock could not be taken, logged once the logs
    // are open; empty when it was taken.
    std::string single_instance_error;
};
int RunLecternWindows(const LecternRun& run);

// The registry value of the program key that holds the classroom server's
// TCP port; 9520 when it is empty or not a port.
inline constexpr const char* kClassroomPortValue = "TcpPort";
int ClassroomTcpPort();
// The value that holds the address the classroom server listens on; all
// addresses ("0.0.0.0") when it is empty.
inline constexpr const char* kClassroomListenValue = "TcpListenAddress";
std::string ClassroomListenAddress();

}  // namespace lectern
