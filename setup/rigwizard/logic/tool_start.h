#pragma once
// Starting the installer's scripts and tools: hidden, from argument vectors,
// with the administration program of the set-up stand-in made known to them.

#include <memory>
#include <string>
#include <vector>

#include "platform/proc/process.h"

namespace rigwizard {

// Null when it could not be started.
std::unique_ptr<crest::proc::Child> StartTool(const std::string& program,
                                              const std::vector<std::string>& arguments);

}  // namespace rigwizard
