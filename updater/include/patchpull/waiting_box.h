#pragma once
// The "client is upgrading" box shown while a package downloads. The agent
// sees it only through this interface; the program's build puts the suite's
// waiting box behind it (app/upgrade_waiting_box.cpp).

#include <memory>
#include <string>

namespace patchpull {

// The box's title, by which the design finds it again.
inline constexpr const char* kWaitingBoxTitle = "客户端升级等待";
inline constexpr const char* kWaitingBoxText = "客户端正在升级中，请稍候...";

class UpgradeWaitingBox {
  public:
    virtual ~UpgradeWaitingBox() = default;
    // Shows the box with `text` and returns once it stands (or could not be made).
    virtual void ShowUpgradeWaitingWindow(const std::string& text) = 0;
    // Hides and closes the box; false when no box was standing.
    virtual bool Close() = 0;
};

// A box that shows nothing (no display), and closes as if it had stood.
std::unique_ptr<UpgradeWaitingBox> MakeNoWaitingBox();

}  // namespace patchpull
