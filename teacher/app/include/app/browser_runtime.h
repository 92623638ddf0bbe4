#pragma once
// The embedded browser runtime's start, the first step of the program. The
// runtime is not part of this build yet: this is where it starts once it is,
// before the single-instance check (a browser helper process re-enters main
// and must leave here without showing anything).

namespace lectern {

// Starts the runtime for this process. Returns false when this process was a
// helper process of the runtime that has done its work and must exit with
// *exit_code; true otherwise (also when there is no runtime to start).
bool InitBrowserRuntime(int argc, char** argv, int* exit_code);

}  // namespace lectern
