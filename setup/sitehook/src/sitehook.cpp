/*
 * Runs iisext.vbs through cscript once per entry, one after another, under one shared limit.
 */
#include "sitehook/sitehook.h"

#include <string>
#include <vector>

#include "platform/iis/admin.h"
#include "platform/iis/settings.h"

extern "C" void SetSitehookService() {
    namespace iis = crest::iis;
    const std::string system = iis::LoadSystemFolders().system;
    const std::string script = system + "/iisext.vbs";
    // The first two are full paths; the last is a bare pattern, handed on as literal text.
    const std::vector<std::string> files = {system + "/inetsrv/asp.dll",
                                            system + "/inetsrv/ssinc.dll", "*.dll"};
    const auto limit = iis::IisSetupLimit();
    for (const std::string& file : files) {
        iis::RunAdminCommand({"cscript", script, "/enfile", file}, limit);
    }
}
