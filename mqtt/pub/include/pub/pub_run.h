#pragma once
// The publisher's retry loop, apart from the process so tests can drive it.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "brokerlink/settings.h"

namespace pub {

using PublishFn = std::function<bool(const char* uri, const char* topic, const char* payload)>;
using SleepFn = std::function<void(std::chrono::milliseconds)>;

// Runs the publisher on its arguments (without the program name): publishes,
// retrying after a pause up to the configured number of tries. Returns the
// exit code: 1 published, -1 otherwise (also with fewer than three arguments).
int RunPub(const std::vector<std::string>& args, const brokerlink::Settings& settings,
           const PublishFn& publish, const SleepFn& sleep);

}  // namespace pub
