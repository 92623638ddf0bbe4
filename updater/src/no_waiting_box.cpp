/*
 * Takes the place of a waiting window without drawing one: it remembers that it was shown, and
 * Close returns true once, then false until the next showing.
 */
#include "patchpull/waiting_box.h"

namespace patchpull {
namespace {

class NoWaitingBox final : public UpgradeWaitingBox {
  public:
    void ShowUpgradeWaitingWindow(const std::string&) override { shown_ = true; }
    bool Close() override {
        const bool was = shown_;
        shown_ = false;
        return was;
    }

  private:
    bool shown_ = false;
};

}  // namespace

std::unique_ptr<UpgradeWaitingBox> MakeNoWaitingBox() { return std::make_unique<NoWaitingBox>(); }

}  // namespace patchpull
