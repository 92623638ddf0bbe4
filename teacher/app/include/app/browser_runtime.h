#pragma once
// The embedded browser runtime's start, the first step of the program, before
// the single-instance check and before the application object exists.

namespace lectern {

// Starts the runtime for this process, with its cache in the data folder's
// "Cache". Returns false when this process was a helper process of the
// runtime that has done its work and must exit with *exit_code; true
// otherwise (the engine starts its helpers as programs of its own, so this
// program always goes on).
bool InitBrowserRuntime(int argc, char** argv, int* exit_code);
// Ends the runtime (the exit sequence), once; nothing where there is none.
void ShutdownBrowserRuntime();

}  // namespace lectern
