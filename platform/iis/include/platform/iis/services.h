#pragma once
// The server's services, as the set-up tools query, start and resume them: a
// stand-in for the service manager, kept in the registry store's database.
// Names compare without regard to (ASCII) letter case. Whether a start or a
// resume succeeds is part of each service's record, set by tests and by the
// stand-in's set-up script. Results carry the service manager's codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace crest::iis {

enum class ServiceState : std::uint32_t { kStopped = 1, kRunning = 4, kPaused = 7 };
enum class StartType : std::uint32_t { kAuto = 2, kDemand = 3, kDisabled = 4 };

enum class ServiceStatus : std::int32_t {
    kOk = 0,
    kStoreFailed = 1016,
    kStartFailed = 1053,  // the service did not answer the start or resume
    kAlreadyRunning = 1056,
    kDisabled = 1058,  // a disabled service cannot be started
    kDoesNotExist = 1060,
    kNotActive = 1062,  // a resume of a service that is not paused
};

struct ServiceRecord {
    std::string name;
    ServiceState state = ServiceState::kStopped;
    StartType start_type = StartType::kDemand;
    bool start_succeeds = true;   // a start request brings it to running
    bool resume_succeeds = true;  // a resume request brings it from paused to running
};

// Creates the service, or replaces the record of the one of that name.
ServiceStatus DefineService(const ServiceRecord& record);
ServiceStatus RemoveService(std::string_view name);
std::optional<ServiceRecord> FindService(std::string_view name);

// A stopped service becomes running when its record lets it; a running one
// gives kAlreadyRunning.
ServiceStatus StartService(std::string_view name);
// A paused service becomes running when its record lets it.
ServiceStatus ResumeService(std::string_view name);
ServiceStatus SetStartType(std::string_view name, StartType type);

}  // namespace crest::iis
