/*
 * Sets a service to start automatically, brings it to the running state when it is stopped or
 * paused, and appends the outcome to the results file. The check reaches the system only through a
 * ServiceControl, so the same steps can run against another implementation. A start or continue is
 * just a request here; success is decided by polling the state afterwards.
 */
#include "siteprobe/service_check.h"

#include <memory>
#include <thread>

#include "platform/iis/admin.h"
#include "platform/iis/services.h"

namespace siteprobe {
namespace {

constexpr int kQueries = 3;

class SystemServiceControl final : public ServiceControl {
  public:
    // Tests only that the service exists. No handle is kept, because the other calls look the name
    // up again.
    bool Open(const std::string& name) override {
        return crest::iis::FindService(name).has_value();
    }
    std::optional<std::uint32_t> Query(const std::string& name) override {
        auto record = crest::iis::FindService(name);
        if (!record) return std::nullopt;
        return static_cast<std::uint32_t>(record->state);
    }
    bool Start(const std::string& name) override {
        return crest::iis::StartService(name) == crest::iis::ServiceStatus::kOk;
    }
    // The result of the command is dropped; callers see its effect only through a later Query.
    void RunCommand(const std::vector<std::string>& arguments) override {
        crest::iis::StartAdminCommand(arguments);
    }
    void Pause(std::chrono::milliseconds pause) override { std::this_thread::sleep_for(pause); }
};

// Queries up to three times, pausing after each try that does not show the
// service running (a failed query is a try too). `last` gets the last state
// read.
bool WaitUntilRunning(const std::string& name, ServiceControl& control,
                      std::chrono::milliseconds pause, std::optional<std::uint32_t>* last) {
    for (int i = 0; i < kQueries; ++i) {
        const auto state = control.Query(name);
        if (state) *last = state;
        // A failed query leaves `state` empty, which never equals kServiceRunning, so it just uses
        // up a try.
        if (state == kServiceRunning) return true;
        // There is no pause after the last try: with a pause of 500 ms the three queries give up
        // after about 1 s.
        if (i + 1 < kQueries) control.Pause(pause);
    }
    return false;
}

int Resume(const std::string& name, ServiceControl& control, const ServiceCheckPauses& pauses,
           std::string* block) {
    *block += "处于停止状态 \n";
    control.RunCommand({"net", "continue", name});
    std::optional<std::uint32_t> last;
    if (WaitUntilRunning(name, control, pauses.between_queries, &last)) {
        *block += "恢复服务成功 \n";
        return 1;
    }
    *block += "\n";
    return 0;
}

}  // namespace

std::unique_ptr<ServiceControl> MakeSystemServiceControl() {
    return std::make_unique<SystemServiceControl>();
}

int DetectService(const std::string& name, ServiceControl& control,
                  const ServiceCheckPauses& pauses, const ResultsFile& results) {
    control.RunCommand({"sc", "config", name, "start=", "auto"});
    control.Pause(pauses.after_config);
    // A service that is missing or cannot be queried ends the check here, with nothing written to
    // the results.
    if (!control.Open(name)) return 0;
    const auto state = control.Query(name);
    if (!state) return 0;

    std::string block = "服务" + name;
    int result = 0;
    if (*state == kServiceRunning) {
        block += "已启动 \n";
        result = 1;
    } else if (*state == kServiceStopped) {
        block += "处于停止状态 \n";
        if (control.Start(name)) {
            // Starts from the stopped state, so that three failed queries are not taken for a
            // paused service.
            std::optional<std::uint32_t> last = state;
            if (WaitUntilRunning(name, control, pauses.between_queries, &last)) {
                block += "启动成功 \n";
                result = 1;
            } else if (last == kServicePaused) {
                // The service came up paused, so it gets a continue request and a second round of
                // queries.
                result = Resume(name, control, pauses, &block);
            } else {
                block += "\n";
            }
        }
    } else if (*state == kServicePaused) {
        result = Resume(name, control, pauses, &block);
    } else {
        // Other states, such as a start still pending, are not acted on and count as not running.
        block += "\n";
    }
    results.Append(block);
    return result;
}

}  // namespace siteprobe
