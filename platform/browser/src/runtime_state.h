#pragma once
// What the engine library reads of the runtime's settings.

#include <string>

namespace crest::browser {

// True once, for the first page the engine makes after InitRuntime, with the
// cache folder its default profile takes; false before InitRuntime and after
// that first time. Each call marks the browser loop as running again.
bool TakeRuntimeProfile(std::string* cache_folder);

}  // namespace crest::browser
