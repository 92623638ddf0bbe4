#pragma once
// The engine library, loaded on first use.

#include "engine_table.h"

namespace crest::browser {

// The engine's table, loading the engine on the first call (GUI thread);
// null when it cannot be loaded, which is logged once.
const EngineTable* LoadedEngine();
// Closes every browser still open, when the engine was ever loaded.
void CloseLoadedBrowsers();

}  // namespace crest::browser
