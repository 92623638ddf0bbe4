/*
 * Resolves exports by name through two caches: a process-wide map of loaded libraries and a map of
 * addresses in each BoundLibrary. Objects naming the same file share one load.
 */
#include "bound_library.h"

#include <memory>

#include "hubcast/run_error.h"
#include "platform/dl/library.h"

namespace hubcast {
namespace {

// Libraries stay loaded for the life of the process, one load per file name.
crest::dl::Library* Loaded(const std::string& file) {
    static std::mutex mutex;  // guards libraries
    static auto* libraries = new std::map<std::string, std::unique_ptr<crest::dl::Library>>();
    std::lock_guard lock(mutex);
    // A failed load throws with the slot still empty, so the next call tries the file again.
    auto& slot = (*libraries)[file];
    if (!slot) {
        std::string why;
        slot = crest::dl::Library::Load(file, &why);
        if (!slot) throw RunError(kErrFileNotFound, "File not found: " + file + " (" + why + ")");
    }
    return slot.get();
}

}  // namespace

void* BoundLibrary::Export(const char* name) {
    // Held across Loaded, which takes its own mutex second; keep that order to avoid deadlock.
    std::lock_guard lock(mutex_);
    if (auto found = exports_.find(name); found != exports_.end()) return found->second;
    crest::dl::Library* library = Loaded(file_);
    void* address = library->Find(name);
    if (address == nullptr)
        throw RunError(kErrEntryPoint,
                       std::string("Can't find DLL entry point ") + name + " in " + file_);
    exports_[name] = address;
    return address;
}

}  // namespace hubcast
