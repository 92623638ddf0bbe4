#pragma once
// How the teacher program acts on other windows and processes: closing a
// window found by its title, counting and ending processes by image name,
// the sweep of leftover publishers at start-up, and the firewall step.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace lectern {

// Hides the top-level window titled `title`, posts it a close and logs
// "Close <title> Success!"; logs "<title>：已关闭（不存在）！" when there is none.
// After `settle` (10 ms) it does the same once more for a window of that
// title still there, another one of the same title first. Never waits for a
// window to be gone.
void CloseWindowByName(std::string_view title,
                       std::chrono::milliseconds settle = std::chrono::milliseconds(10));

// Ends the oldest process of the calling user with that image name
// ("Lectern.exe", "lectern" and "LECTERN" name the same); 1 when one was
// ended, else 0.
int TerminateProcessByName(std::string_view image);

// The number of the calling user's processes with that image name.
int GetProcessCountByNameA(std::string_view image);

// Ends the calling user's processes whose executable is the file at
// `executable` (compared by resolved path), each with its child processes,
// as "taskkill /T" does. Programs of other paths, also those whose names
// begin with the same letters, are left alone, and so is this process. The
// ids of the matching processes that were sent the signal; does not wait.
std::vector<pid_t> EndOwnProcessesOf(const std::string& executable);

// Ends the leftover publishers of an earlier run: the processes of the
// calling user whose executable is `program_folder`/`image` (the suite's
// `pub`), each with its child processes. Other programs, also those whose
// names begin with the same letters, are left alone. Returns how many
// publishers were sent the signal; does not wait for them.
int SweepLeftoverPublishers(const std::string& program_folder, const std::string& image = "pub");

// The firewall step of start-up. Linux needs no per-program exception for a
// program that only connects out and listens on its own ports; this logs so
// and returns false (as the result has always carried nothing).
bool AddProgramToFirewall();

// Ends the program itself (the main window's last step of its exit
// sequence): flushes the standard streams and exits with `code`.
[[noreturn]] void EndProgram(int code = 0);

}  // namespace lectern
