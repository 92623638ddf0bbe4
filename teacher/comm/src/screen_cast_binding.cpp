/*
 * Drives a screen-cast receiver that lives in a library loaded at run time. InitScreenCast loads
 * the library and creates the receiver, RunScreenCast starts it, GetScreenCastState asks for its
 * state and StopScreenCast ends it and puts the library aside. These calls look their function up
 * by name and hold the binding's mutex throughout, so they do not overlap on one binding. The
 * library's functions return nonzero for success.
 */
#include "comm/screen_cast_binding.h"

#include <glog/logging.h>

#include <vector>

#include "platform/proc/folders.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace crest::comm {
namespace {

using InitFn = int(void* host_window, int port, const char* client_ip, void** handle);
using HandleFn = int(void* handle);
using StateFn = int(void* handle, int* state);

// A stopped receiver's library stays mapped until the process ends: what it
// posted to the cast window may still wait in the queue, and the payloads
// of those messages are freed by the library's own code.
void Retire(std::unique_ptr<dl::Library> module) {
    static std::mutex mutex;
    static auto* retired = new std::vector<std::unique_ptr<dl::Library>>();  // never freed
    std::lock_guard lock(mutex);
    retired->push_back(std::move(module));
}

std::string LibraryPath(const ScreenCastSettings& settings) {
    // A stored path wins over the library below the program's folder.
    if (!settings.library_path.empty()) return settings.library_path;
    return proc::ProgramFolder() + "/Mirrorcast/libmirrorcast.so";
}

}  // namespace

ScreenCastSettings StoredScreenCastSettings() {
    namespace reg = crest::registry;
    ScreenCastSettings settings;
    reg::Key key;
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kScreenCastSettingsKey, reg::Access::kRead,
                              &key)))
        return settings;
    reg::ReadNonEmptyString(key, "LibraryPath", &settings.library_path);
    reg::ReadPositiveDword(key, "ScreenCastPort", &settings.port);
    return settings;
}

// Stops a receiver that is still there; the call does nothing when no library is loaded.
ScreenCastBinding::~ScreenCastBinding() { StopScreenCast(*this); }

bool ScreenCastBinding::Loaded() const {
    std::lock_guard lock(mutex_);
    return module_ != nullptr;
}

// Returns a copy, so the caller can use the text after the lock is released.
std::string ScreenCastBinding::ClientFilter() const {
    std::lock_guard lock(mutex_);
    return client_filter_;
}

void InitScreenCast(win::Hwnd host, ScreenCastBinding& binding, const ScreenCastSettings& settings,
                    const std::string& client_filter) {
    if (host == 0) return;
    std::lock_guard lock(binding.mutex_);
    // A library left from an earlier call that created no receiver is used again.
    if (!binding.module_) {
        std::string error;
        binding.module_ = dl::Library::Load(LibraryPath(settings), &error);
        if (!binding.module_) {
            LOG(ERROR) << "投屏动态库加载失败！" << error;
            return;
        }
    }
    // A second call while a receiver exists changes nothing: the first port and client filter stay
    // until StopScreenCast.
    if (binding.handle_ != nullptr) return;
    auto* init = binding.module_->FindAs<InitFn>("Mrc_Init");
    if (init == nullptr) return;
    void* handle = nullptr;
    const int ok =
        init(reinterpret_cast<void*>(host), settings.port, client_filter.c_str(), &handle);
    // The receiver exists once its handle is written, also when it failed to start.
    binding.handle_ = handle;
    binding.client_filter_ = client_filter;
    if (ok != 0) {
        LOG(INFO) << "投屏初始化成功！";
    } else {
        LOG(ERROR) << "投屏初始化失败！";
    }
}

void RunScreenCast(ScreenCastBinding& binding) {
    std::lock_guard lock(binding.mutex_);
    if (!binding.module_) return;
    auto* run = binding.module_->FindAs<HandleFn>("Mrc_Run");
    if (run == nullptr) return;
    if (run(binding.handle_) != 0) {
        LOG(INFO) << "投屏开始播放成功！";
    } else {
        LOG(ERROR) << "投屏开始播放失败！";
    }
}

// Gives nullopt when no library is loaded, the function is not found or the call fails, so a
// caller can tell these from a state the receiver reported.
std::optional<int> GetScreenCastState(ScreenCastBinding& binding) {
    std::lock_guard lock(binding.mutex_);
    if (!binding.module_) return std::nullopt;
    auto* get_state = binding.module_->FindAs<StateFn>("Mrc_GetState");
    if (get_state == nullptr) return std::nullopt;
    int state = -1;
    if (get_state(binding.handle_, &state) == 0) {
        LOG(ERROR) << "获取投屏状态失败！";
        return std::nullopt;
    }
    LOG(INFO) << "获取投屏状态成功！";
    return state;
}

void StopScreenCast(ScreenCastBinding& binding) {
    std::lock_guard lock(binding.mutex_);
    if (!binding.module_) return;
    if (auto* stop = binding.module_->FindAs<HandleFn>("Mrc_Stop")) {
        if (stop(binding.handle_) != 0) {
            LOG(INFO) << "投屏停止播放成功！";
        } else {
            LOG(ERROR) << "投屏停止播放失败！";
        }
        // Cleared after the call whatever it returned, so the handle is not passed to the library
        // again.
        binding.handle_ = nullptr;
    }
    // A receiver that could not be stopped still runs the library's code.
    if (binding.handle_ != nullptr) return;
    binding.client_filter_.clear();
    // Leaves module_ empty, so Loaded turns false and the next InitScreenCast loads the library
    // anew.
    Retire(std::move(binding.module_));
}

}  // namespace crest::comm
