#pragma once
// LibreOffice's single-instance pipe: a local socket in /tmp named
// "OSL_PIPE_<uid>_SingleOfficeIPC_<hash of its profile>", which the program
// removes when it ends by itself but not when it is killed. A run that is
// cut off asks the kernel which of those sockets its program listens on
// before it ends it, and removes them after.

#include <sys/types.h>

#include <filesystem>
#include <vector>

namespace crest::office {

// The bound local sockets of process `pid` that carry the pipe's name: its
// descriptors' socket inodes (/proc/<pid>/fd) looked up in the kernel's
// table of local sockets (/proc/net/unix). Empty when it holds none or has
// gone.
std::vector<std::filesystem::path> OfficePipesOf(pid_t pid);

// Removes those of `pipes` that are still sockets; returns how many went.
int RemoveOfficePipes(const std::vector<std::filesystem::path>& pipes);

}  // namespace crest::office
