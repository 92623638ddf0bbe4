#include "tool_start.h"

#include <unistd.h>

#include "platform/iis/admin.h"
#include "platform/iis/settings.h"

namespace rigwizard {

std::unique_ptr<crest::proc::Child> StartTool(const std::string& program,
                                              const std::vector<std::string>& arguments) {
    const std::string prefix = std::string(crest::iis::kAdminProgramVariable) + "=";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::string(*entry).rfind(prefix, 0) != 0) environment.emplace_back(*entry);
    }
    environment.push_back(prefix + crest::iis::AdminProgramPath());
    crest::proc::StartOptions options;
    options.environment = std::move(environment);
    options.discard_output = true;
    return crest::proc::StartHidden(program, arguments, options);
}

}  // namespace rigwizard
