#pragma once
// The embedded browser runtime of the teacher program: started as the very
// first step of start-up, shut down by the exit sequence.

#include <memory>
#include <string>

namespace lectern {

class CDuiMsgHandler;

// Starts the runtime with its cache in `cache_folder` and installs the
// program's browser client. Logs "Cef Initialize Begin!" and
// "Cef Initialize Success!"; the program starts either way.
void InitCef(const std::string& cache_folder);
// Closes what is open and ends the runtime, between "Cef Shutdown Begin!"
// and "Cef Shutdown Success!".
void ShutdownCef();

}  // namespace lectern
