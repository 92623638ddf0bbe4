#pragma once
// Between the runtime and the browsers of platform/browser.

namespace crest::browser {

// Gives the engine's default profile the runtime's settings (once, on the
// GUI thread, when the first browser is made).
void ApplyRuntimeProfile();
// Closes every browser still open (at shutdown).
void CloseAllBrowsers();

}  // namespace crest::browser
