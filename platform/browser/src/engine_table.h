#pragma once
// Between platform/browser and its engine library (libcrest_browser_engine.so,
// Qt WebEngine): the one export the engine offers, a table of what it makes.
// Both sides are built together; the version guards against a stale file.

#include <QSize>
#include <memory>

#include "platform/browser/browser.h"
#include "platform/browser/offscreen_page.h"
#include "platform/browser/page_options.h"

namespace crest::browser {

inline constexpr int kEngineTableVersion = 1;
inline constexpr const char* kEngineLibrary = "libcrest_browser_engine.so";
inline constexpr const char* kEngineTableExport = "crest_browser_engine_table";

struct EngineTable {
    int version = kEngineTableVersion;
    // A browser for CreateBrowser, once EngineAvailable said yes.
    std::shared_ptr<Browser> (*create_browser)(QWidget* parent, const PageOptions& options);
    // A page for OffscreenPage::Create, likewise.
    std::unique_ptr<OffscreenPage> (*create_offscreen_page)(QSize size);
    // Closes every browser still open (at shutdown).
    void (*close_all_browsers)();
};

}  // namespace crest::browser

extern "C" const crest::browser::EngineTable* crest_browser_engine_table();
