// webrig: runs "Webrig.sh" from its own folder and waits for it, at most the
// set-up tools' limit ("IisSetupLimitMs", ten minutes). Exit code 0 when the
// script ran and ended within the limit; 255 when it could not be started or
// outlived the limit (it is left running then). Writes nothing.

#include <string>

#include "platform/iis/settings.h"
#include "platform/proc/folders.h"
#include "platform/proc/process.h"
#include "platform/proc/signals.h"

int main() {
    crest::proc::IgnoreBrokenPipes();
    const std::string script = crest::proc::ProgramFolder() + "/Webrig.sh";
    crest::proc::StartOptions options;
    options.discard_output = true;
    auto child = crest::proc::StartHidden(script, {}, options);
    if (!child) return 255;
    return child->Wait(crest::iis::IisSetupLimit()) ? 0 : 255;
}
