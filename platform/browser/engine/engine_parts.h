#pragma once
// What the engine library makes, as its table hands it out.

#include <QSize>
#include <memory>

#include "platform/browser/browser.h"
#include "platform/browser/offscreen_page.h"
#include "platform/browser/page_options.h"

namespace crest::browser {

std::shared_ptr<Browser> CreateEngineBrowser(QWidget* parent, const PageOptions& options);
std::unique_ptr<OffscreenPage> CreateEngineOffscreenPage(QSize size);
void CloseAllBrowsers();

}  // namespace crest::browser
