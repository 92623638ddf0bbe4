/*
 * Starts child processes for the harness in a state that does not depend on the caller's signals.
 * The command is wrapped in setpriv where that is installed, the environment is merged, and the
 * child leads a new process group, so a caller can kill it with its descendants in that group
 * through the negative pid. DecodeStatus turns the result of a later waitpid into one number.
 */
#include "spawn.h"

#include <sys/wait.h>
#include <unistd.h>

#include <map>

extern char** environ;

namespace crest::harness::detail {
namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";

std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::map<std::string, std::string> byName;
    std::vector<std::string> order;
    // A repeated name keeps its first place but takes the last value: PATH=/a from this process
    // and PATH=/b from `extra` give one entry, PATH=/b.
    auto put = [&](const std::string& entry) {
        std::string name = entry.substr(0, entry.find('='));
        if (!byName.count(name)) order.push_back(name);
        byName[name] = entry;
    };
    for (char** e = environ; e && *e; ++e) put(*e);
    for (const auto& entry : extra) put(entry);
    std::vector<std::string> out;
    for (const auto& name : order) out.push_back(byName[name]);
    return out;
}

// The pointers refer into `items`, which must stay alive and unchanged until the spawn call is
// done.
std::vector<char*> Pointers(std::vector<std::string>& items) {
    std::vector<char*> out;
    for (auto& s : items) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

pid_t SpawnInGroup(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const posix_spawn_file_actions_t* actions) {
    if (argv.empty()) return -1;
    std::vector<std::string> args;
    if (::access(kSetpriv, X_OK) == 0) {
        // setpriv replaces itself with the command, so the pid stays the same. The "--" keeps the
        // command's own flags from being read by setpriv.
        args = {kSetpriv, "--pdeathsig", "KILL", "--"};
    }
    args.insert(args.end(), argv.begin(), argv.end());
    std::vector<std::string> envs = MergedEnvironment(env);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(envs);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(
        &attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    // Group 0 means a new group whose id is the child's pid.
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t none;
    sigemptyset(&none);
    // A blocked signal would stay blocked across exec, so the child starts with an empty mask.
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    // Ignored signals also survive exec; a child that inherits an ignored SIGPIPE, for example,
    // would not end on a closed pipe.
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attr, &defaults);

    pid_t pid = -1;
    int rc = ::posix_spawnp(&pid, argp[0], actions, &attr, argp.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? pid : -1;
}

// Exit code 3 gives 3 and a kill by SIGKILL gives 137. A status that is neither gives -1.
int DecodeStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace crest::harness::detail
