// The engine library's one export.
#include "engine_table.h"

#include "engine_parts.h"

// Hands the host one static table holding the version number and the three entry points; its
// address stays the same between calls.
extern "C" const crest::browser::EngineTable* crest_browser_engine_table() {
    static const crest::browser::EngineTable table{
        crest::browser::kEngineTableVersion,
        &crest::browser::CreateEngineBrowser,
        &crest::browser::CreateEngineOffscreenPage,
        &crest::browser::CloseAllBrowsers,
    };
    return &table;
}
