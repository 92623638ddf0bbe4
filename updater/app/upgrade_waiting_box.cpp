// The one file that ties the agent to the suite's waiting box.

#include "upgrade_waiting_box.h"

#include <mutex>

#include "common/dialogs/waiting_window.h"
#include "platform/proc/folders.h"

namespace patchpull {
namespace {

// Keeps the ticket of the box last shown, so that a later Close can find it. The mutex lets the
// two calls come from different threads.
class DialogsWaitingBox final : public UpgradeWaitingBox {
  public:
    explicit DialogsWaitingBox(std::function<void(const std::string&)> log)
        : log_(std::move(log)) {}

    void ShowUpgradeWaitingWindow(const std::string& text) override {
        crest::dialogs::WaitingOptions options;
        options.class_name = "实验步骤等待";
        options.title = kWaitingBoxTitle;
        options.skin_folder = crest::proc::ProgramFolder() + "/skin";
        options.topmost = true;
        options.log = log_;
        // The window is made before the lock is taken, so a Close from another thread does not
        // wait for it. Only the handover of the ticket is guarded.
        crest::dialogs::WaitingTicket ticket = crest::dialogs::ShowWaitingWindow(0, text, options);
        std::lock_guard lock(mutex_);
        ticket_ = std::move(ticket);
    }

    bool Close() override {
        std::lock_guard lock(mutex_);
        // Read first, because the ticket is closed and replaced below while the result must tell
        // whether a box stood before this call.
        const bool standing = ticket_.hwnd() != 0;
        ticket_.Close();
        ticket_ = crest::dialogs::WaitingTicket();
        return standing;
    }

  private:
    std::function<void(const std::string&)> log_;
    std::mutex mutex_;  // guards ticket_
    crest::dialogs::WaitingTicket ticket_;
};

}  // namespace

std::unique_ptr<UpgradeWaitingBox> MakeUpgradeWaitingBox(
    std::function<void(const std::string&)> log) {
    return std::make_unique<DialogsWaitingBox>(std::move(log));
}

}  // namespace patchpull
