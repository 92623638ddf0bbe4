#pragma once
// The runtime's settings on the engine's side.

namespace crest::browser {

// Gives the engine's default profile the runtime's settings (once, on the
// GUI thread, when the first browser or page is made).
void ApplyRuntimeProfile();

}  // namespace crest::browser
