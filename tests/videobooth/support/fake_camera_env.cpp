/*
 * Builds a fake camera with a single list of sizes and polls a test's condition every 5 ms until
 * the timeout.
 */
#include "fake_camera_env.h"

#include "harness/wait_until.h"

namespace crest::booth::testing {

media::FakeCamera Camera(const std::string& name, std::vector<std::string> sizes, int rate) {
    return media::FakeCamera(name, {std::move(sizes)}, rate);
}

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return harness::WaitUntil(done, timeout, std::chrono::milliseconds(5));
}

}  // namespace crest::booth::testing
