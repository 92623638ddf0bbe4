#pragma once
// Starting the video booth program for a window of the teacher program (the
// console's and the lecture screen's booth buttons). Its path is the value
// "URL Protocol" of HKLM "SOFTWARE\Classes\Vistrel", which its installer
// writes. At most one booth runs: copies of that program that this user
// runs are ended first, with their children, and the start then waits the
// pause "BoothRestartPauseMs" (3,000 ms), so the old one lets go of the
// camera. Other users' programs and other programs, also those whose names
// begin with the same letters, are left alone. The booth gets exactly two
// arguments, the window's handle in decimal and the picture folder, each one
// argument however many blanks it holds.
//
// UI thread (or any thread without a Qt loop, which simply sleeps the pause).

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace lectern {

inline constexpr const char* kBoothKey = "SOFTWARE\\Classes\\Vistrel";
inline constexpr const char* kBoothValue = "URL Protocol";

// The booth program's path; empty when it is not installed.
std::string BoothProgramPath();

// The argument vector the booth gets.
std::vector<std::string> BoothArguments(crest::win::Hwnd owner, const std::string& folder);

// True while StartBooth waits its pause: the thread keeps serving its posts
// and timers then, and a second start (a click, a remote word) must not run
// inside the first.
bool IsBoothStarting();

// Ends the old copies, waits the pause when one was ended (serving the
// calling thread's events), and starts `program` (StartUserProcess). True
// when it started; a start that failed in any way is false.
bool StartBooth(const std::string& program, crest::win::Hwnd owner, const std::string& folder);

}  // namespace lectern
