#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace crest::harness::detail {

// Spawns argv in a new process group with the given file actions; the child
// is killed when the calling thread ends (setpriv --pdeathsig where present).
// `env` entries ("NAME=value") override this process's environment.
// Returns the pid, or -1.
pid_t SpawnInGroup(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const posix_spawn_file_actions_t* actions);

// Exit status as the harness reports it: the code, 128+N for signal N.
int DecodeStatus(int status);

}  // namespace crest::harness::detail
