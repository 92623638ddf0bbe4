#pragma once
// Processes by image name, as the suite finds, counts and ends them. An image
// name is the executable's base name; ".exe" at its end is ignored and case
// does not matter, so "Lectern.exe", "LECTERN" and "lectern" name the same
// program. A trailing '*' matches every name that begins with the rest
// ("Pub*"). Only processes of the calling user are seen; zombies are not.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace crest::proc {

struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    std::string image;  // executable base name (from /proc/<pid>/exe, else comm)
    std::string comm;   // the kernel's short name (a script's file name, say)
};

// The comparison form of an image name: lower case, ".exe" cut off.
std::string ImageNameKey(std::string_view name);
// True when the process's image (or, failing that, its short name) matches.
bool MatchesImageName(const ProcessEntry& entry, std::string_view wanted);

// The calling user's live processes, oldest first.
std::vector<ProcessEntry> ListProcesses();

std::vector<pid_t> FindProcessesByName(std::string_view image);
int CountProcessesByName(std::string_view image);

// Ends the oldest matching process at once (SIGKILL); true when one was
// ended. The calling process itself is not spared when it matches.
bool TerminateProcessByName(std::string_view image);

// Ends every matching process, with all its descendants when `tree` is set
// (what "taskkill /IM name /F /T" does); the number of matching processes
// that were sent the signal.
int KillProcessesByName(std::string_view image, bool tree);

}  // namespace crest::proc
