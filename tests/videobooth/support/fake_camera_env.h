#pragma once
// Fake cameras for the booth's tests: named testsrc2 sources installed in
// the test process (and removed again by the fixture).

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/media/fake_cameras.h"

namespace crest::booth::testing {

// A camera offering `sizes` in one pixel format at `rate`.
media::FakeCamera Camera(const std::string& name, std::vector<std::string> sizes, int rate = 30);

// Polls `done` until it holds; false after `timeout`.
bool WaitFor(const std::function<bool()>& done,
             std::chrono::milliseconds timeout = std::chrono::seconds(20));

class FakeCameraTest : public ::testing::Test {
  protected:
    void TearDown() override { media::RemoveFakeCameras(); }
};

}  // namespace crest::booth::testing
