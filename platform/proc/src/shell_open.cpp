/*
 * Opens a target with the desktop's opener as a detached process whose output is discarded. A
 * replacement set through SetShellOpenerForTesting takes the whole call over, after the check for
 * an empty target.
 */
#include "platform/proc/shell_open.h"

#include <cstdlib>
#include <mutex>

#include "platform/proc/process.h"

namespace crest::proc {
namespace {

std::mutex g_opener_mutex;  // guards g_opener
ShellOpener g_opener;

}  // namespace

void SetShellOpenerForTesting(ShellOpener opener) {
    std::lock_guard lock(g_opener_mutex);
    g_opener = std::move(opener);
}

bool ShellOpen(const std::string& target, std::string* error) {
    if (target.empty()) {
        if (error != nullptr) *error = "nothing to open";
        return false;
    }
    ShellOpener opener;
    {
        std::lock_guard lock(g_opener_mutex);
        // Copied so that the opener runs without the lock and may itself call
        // SetShellOpenerForTesting.
        opener = g_opener;
    }
    if (opener) return opener(target);
    std::string program = "xdg-open";
    if (const char* env = std::getenv("CRESTHALL_SHELL_OPENER"); env != nullptr && *env != '\0')
        program = env;
    // A target that starts with '-' would read as an option of the opener.
    std::string argument = target[0] == '-' ? "./" + target : target;
    StartOptions options;
    options.discard_output = true;
    return StartDetached(program, {argument}, options, error);
}

}  // namespace crest::proc
