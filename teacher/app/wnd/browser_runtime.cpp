/*
 * Joins the program to the browser engine where the build has one. Without LECTERN_HAVE_BROWSER
 * the start only returns true and the shutdown does nothing.
 */
#include "app/browser_runtime.h"

#include <glog/logging.h>

#include <atomic>
#include <filesystem>

#include "platform/proc/folders.h"
#ifdef LECTERN_HAVE_BROWSER
#include "browser/browser_runtime.h"
#endif

namespace lectern {

bool InitBrowserRuntime(int argc, char** argv, int* exit_code) {
    (void)argc;
    (void)argv;
    (void)exit_code;
#ifdef LECTERN_HAVE_BROWSER
    std::string error;
    const std::string data = crest::proc::DataFolder(&error);
    if (data.empty()) LOG(WARNING) << "Browser cache: no data folder (" << error << ")";
    // With no data folder the cache path stays empty, not a relative "Cache".
    InitCef(data.empty() ? std::string() : (std::filesystem::path(data) / "Cache").string());
#endif
    return true;
}

void ShutdownBrowserRuntime() {
#ifdef LECTERN_HAVE_BROWSER
    // The exit sequence ends it, and the application's end again: once is enough.
    static std::atomic<bool> ended{false};
    // exchange hands back the old value, so only the first call sees false.
    if (!ended.exchange(true)) ShutdownCef();
#endif
}

}  // namespace lectern
