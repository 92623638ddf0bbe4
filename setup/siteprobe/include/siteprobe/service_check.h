#pragma once
// The service check: sets a service to start automatically, then makes sure
// it runs (starting a stopped one, resuming a paused one) and reports it in
// the results file.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "siteprobe/results_file.h"

namespace siteprobe {

// Service states, numbered as the service manager reports them.
inline constexpr std::uint32_t kServiceStopped = 1;
inline constexpr std::uint32_t kServiceRunning = 4;
inline constexpr std::uint32_t kServicePaused = 7;

// What the check needs of the machine; the real one is the platform's
// service stand-in and its administration program.
class ServiceControl {
  public:
    virtual ~ServiceControl() = default;
    // Opens the service for status queries, start and stop.
    virtual bool Open(const std::string& name) = 0;
    // The current state; nullopt when the query fails.
    virtual std::optional<std::uint32_t> Query(const std::string& name) = 0;
    // Asks for a start; false when the request is refused.
    virtual bool Start(const std::string& name) = 0;
    // Starts an administration command, hidden, without waiting for it.
    virtual void RunCommand(const std::vector<std::string>& arguments) = 0;
    virtual void Pause(std::chrono::milliseconds pause) = 0;
};

// The platform's services and administration program, real pauses.
std::unique_ptr<ServiceControl> MakeSystemServiceControl();

struct ServiceCheckPauses {
    std::chrono::milliseconds after_config{50};
    std::chrono::milliseconds between_queries{500};
};

// 1 when the service runs at the end of the call.
int DetectService(const std::string& name, ServiceControl& control,
                  const ServiceCheckPauses& pauses, const ResultsFile& results);

}  // namespace siteprobe
