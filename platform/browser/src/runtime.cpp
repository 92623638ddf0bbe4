/*
 * Keeps the runtime's settings and flags in one mutex-guarded state that lives as long as the
 * process. InitRuntime fills it before the application exists, and TakeRuntimeProfile later hands
 * the cache folder out once. The loop flag goes up at the start and with each page made, and down
 * when the loop quits or the runtime ends.
 */
#include "platform/browser/runtime.h"

#include <spdlog/spdlog.h>

#include <QCoreApplication>
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "engine_loader.h"
#include "runtime_state.h"

namespace crest::browser {

namespace {

struct RuntimeState {
    std::mutex mutex;  // guards settings and the flags
    RuntimeSettings settings;
    bool initialised = false;
    bool profileApplied = false;
    bool loopRunning = false;
};

RuntimeState& State() {
    static RuntimeState state;
    return state;
}

// The engine reads its switches from this variable when it starts; ours go
// after what the environment already asks for.
void AddEngineSwitch(const std::string& flag) {
    const char* current = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    std::string flags = current ? current : "";
    // A switch the environment already holds is not added twice; otherwise "--foo" becomes "--foo
    // --disable-logging".
    if (flags.find(flag) != std::string::npos) return;
    if (!flags.empty()) flags += ' ';
    flags += flag;
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
}

}  // namespace

bool InitRuntime(const RuntimeSettings& settings) {
    RuntimeState& state = State();
    std::lock_guard lock(state.mutex);
    // Checked before anything changes, so a refused call leaves both the environment and the
    // stored settings alone.
    if (state.initialised || QCoreApplication::instance() != nullptr) {
        spdlog::error("browser: runtime start refused: {}",
                      state.initialised ? "already started" : "the application exists already");
        return false;
    }
    if (!settings.engineLogging) {
        AddEngineSwitch("--disable-logging");
        AddEngineSwitch("--log-level=3");
    }
    state.settings = settings;
    state.initialised = true;
    state.loopRunning = true;
    return true;
}

bool TakeRuntimeProfile(std::string* cache_folder) {
    RuntimeState& state = State();
    std::lock_guard lock(state.mutex);
    // Comes before the early return so that later pages also restart a loop that had quit; outside
    // InitRuntime and ShutdownRuntime it stays false.
    state.loopRunning = state.initialised;
    if (state.profileApplied || !state.initialised) return false;
    state.profileApplied = true;
    *cache_folder = state.settings.cacheFolder;
    return true;
}

bool RuntimeLoopRunning() {
    RuntimeState& state = State();
    std::lock_guard lock(state.mutex);
    return state.loopRunning;
}

void QuitRuntimeLoop() {
    RuntimeState& state = State();
    std::lock_guard lock(state.mutex);
    state.loopRunning = false;
}

void ShutdownRuntime() {
    // Runs before the lock is taken: the mutex is not recursive, and a client that calls
    // QuitRuntimeLoop while its browser closes would deadlock.
    if (QCoreApplication::instance() != nullptr) CloseLoadedBrowsers();
    RuntimeState& state = State();
    std::lock_guard lock(state.mutex);
    // The settings stay, so RuntimeCacheFolder still answers after shutdown.
    state.initialised = false;
    state.loopRunning = false;
}

std::string RuntimeCacheFolder() {
    RuntimeState& state = State();
    std::lock_guard lock(state.mutex);
    return state.settings.cacheFolder;
}

}  // namespace crest::browser
