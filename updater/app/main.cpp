// Patchpull: the hidden update agent of the classroom PCs. One copy runs per
// user; it announces the machine to the update server and carries out its
// orders until the connection ends.

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <memory>

#include "common/log/daily_log_kinds.h"
#include "patchpull/agent_settings.h"
#include "patchpull/update_agent.h"
#include "platform/proc/folders.h"
#include "platform/proc/named_mutex.h"
#include "platform/proc/signals.h"
#include "upgrade_waiting_box.h"

namespace {

// A box needs a display; without one the agent runs on a plain loop.
bool HaveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    crest::proc::IgnoreBrokenPipes();
    crest::proc::NamedMutex::Result result;
    auto single = crest::proc::NamedMutex::TryAcquire("PatchpullServer", &result);
    if (!single) return 0;  // another copy runs: it goes on

    const bool gui = HaveDisplay();
    std::unique_ptr<QCoreApplication> app;
    if (gui) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }

    // The packages it runs go there: without a folder of our own, nothing runs.
    const std::string data_folder = crest::proc::DataFolder();
    if (data_folder.empty()) return 1;  // the reason is on standard error
    auto log = std::make_shared<const crest::log::DailyLog>(
        crest::log::MyLogOptions(data_folder, "UploadClientInfo_", "[UploadClientInfo]"));
    if (!gui) log->Write("没有显示器：升级等待框不显示");

    patchpull::AgentParts parts;
    parts.settings = patchpull::LoadAgentSettings();
    parts.log = log;
    parts.data_folder = data_folder;
    if (gui) {
        parts.waiting_box =
            patchpull::MakeUpgradeWaitingBox([log](const std::string& line) { log->Write(line); });
    }
    patchpull::UpdateAgent agent(std::move(parts));
    return agent.Run();
}
