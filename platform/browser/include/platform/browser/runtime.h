#pragma once
// The browser engine's process-wide start and end.
//
//   crest::browser::InitRuntime({cacheFolder});   // before the QApplication exists
//   ...
//   crest::browser::ShutdownRuntime();            // at program end
//
// The engine keeps its own logging off. Its sandbox stays on: only
// QTWEBENGINE_DISABLE_SANDBOX=1, which tests running as root set, turns it
// off.
//
// The engine (Qt WebEngine, and the GL it draws with) is not part of the
// program's start: it is a library of its own, loaded on the GUI thread when
// the process makes its first browser or off-screen page, after a GL context
// that its views share has been made. A program that shows no page never
// loads it.

#include <string>

namespace crest::browser {

struct RuntimeSettings {
    std::string cacheFolder;     // the engine's disk cache; "" keeps its default
    bool engineLogging = false;  // the engine's own log lines
};

// Call once, before the QApplication is made. False when it came too late
// (an application exists already) or twice; the settings are then not taken.
bool InitRuntime(const RuntimeSettings& settings);
// True between InitRuntime and ShutdownRuntime, until the last browser closed
// and the client ended the browser loop (QuitRuntimeLoop).
bool RuntimeLoopRunning();
// The browser loop ends: no browser is left to serve. Browsers made later
// start it again.
void QuitRuntimeLoop();
// Ends the runtime; browsers still open are closed first.
void ShutdownRuntime();
// The cache folder InitRuntime set ("" without one).
std::string RuntimeCacheFolder();

}  // namespace crest::browser
