#pragma once
// Window tests on an X desktop of their own, in the set-up that
// CRESTHALL_DESKTOP_SETUP names (a bare Xvfb, openbox, or openbox with
// picom; bare when unset): one desktop for the suite, the application on it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "harness/desktop_session.h"
#include "platform/ui/skinned_window.h"

namespace crest::ui::test {

class DesktopTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static const std::string& Display() { return desktop_->name(); }
    static bool Composited() { return desktop_->setup() == harness::DesktopSetup::kCompositor; }
    // The X window that shows `w` now.
    static std::uint64_t Id(SkinnedWindow& w);

    static harness::DesktopSession* desktop_;
};

}  // namespace crest::ui::test
