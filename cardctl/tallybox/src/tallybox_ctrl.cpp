/*
 * Polls the registry for a card on a thread of its own and raises CardNotice on the container's
 * thread. PollLoop stores the id under id_mutex_ and posts a message; the window's handler turns
 * that into the event, after which the container can fetch the id with GetCardInfo. Resend decides
 * whether polling goes on after a card, and is atomic because both threads use it.
 */
#include "tallybox/tallybox_ctrl.h"

#include "platform/registry/registry.h"
#include "platform/registry/settings.h"
#include "platform/thread/named_thread.h"
#include "platform/win/messaging.h"
#include "tallybox/card_text.h"
#include "tallybox/control_info.h"
#include "tallybox/register_ex.h"

namespace tallybox {

using crest::com::Args;
using crest::com::HResult;
using crest::com::Variant;

std::chrono::milliseconds PollInterval() {
    using namespace crest::registry;
    std::chrono::milliseconds interval(1000);
    Key key;
    if (Ok(OpenKey(Root::kLocalMachine, kSettingsKey, Access::kRead, &key)))
        ReadMilliseconds(key, "PollIntervalMs", &interval);
    return interval;
}

CTallyboxCtrl::CTallyboxCtrl(std::chrono::milliseconds poll_interval)
    : poll_interval_(poll_interval) {
    SetIdentity({"Tallybox", kControlClsid, kDispatchIid, kEventsIid});
    AddMethod(kDispAboutBox, "AboutBox", {}, [this](Args&, Variant*) {
        ++about_requests_;
        return HResult::kOk;
    });
    AddMethod(kDispTestNotice, "TestNotice", {}, [this](Args&, Variant*) {
        TestNotice();
        return HResult::kOk;
    });
    AddMethod(kDispGetCardInfo, "GetCardInfo", {{"lNum"}}, [this](Args& a, Variant* r) {
        *r = Variant::String(WrapCardId(CardId(), a[0].ToInt(), rng_));
        return HResult::kOk;
    });
    AddPropertyGet(kDispResend, "Resend", [this](Args&, Variant* r) {
        *r = Variant::Bool(resend_);
        return HResult::kOk;
    });
    AddPropertyPut(kDispResend, "Resend", [this](Args& a, Variant*) {
        resend_ = a[0].ToBool();
        dirty_ = true;
        return HResult::kOk;
    });

    // The control's own window, on the container's thread: the poll thread's
    // notices come back through it, so events are raised on that thread.
    window_ = std::make_unique<crest::win::MessageWindow>(
        crest::win::WindowSpec{"TallyboxCtrl", "", 0, 0, false, true, false, {}},
        [this](crest::win::Message& m) -> crest::win::Lresult {
            if (m.id == kWmCardNotice) {
                FireEvent(kEventCardNotice, "CardNotice", Args{Variant::I4(m.wparam == 1 ? 1 : 0)});
                return 0;
            }
            return crest::win::DefWindowProc(m);
        });
    // Started last: the thread posts to window_, so the window has to exist first.
    poll_thread_ = crest::thread::StartNamed("tally-poll", [this] { PollLoop(); });
}

CTallyboxCtrl::~CTallyboxCtrl() {
    {
        // Set under the lock, so the poll thread can't miss the stop between checking the flag and
        // starting to wait.
        std::lock_guard lock(stop_mutex_);
        stop_ = true;
    }
    stop_cv_.notify_all();
    if (poll_thread_.joinable()) poll_thread_.join();
    // The window goes only after the join, since PollLoop may post to its handle until then.
    window_.reset();
}

void CTallyboxCtrl::PollLoop() {
    CRegisterEx registry;
    crest::registry::Key machine(crest::registry::Root::kLocalMachine);
    for (;;) {
        {
            std::unique_lock lock(stop_mutex_);
            // Waits before the first read too. A stop ends the wait early; a stray wake-up
            // doesn't, as the flag is checked again.
            if (stop_cv_.wait_for(lock, poll_interval_, [this] { return stop_; })) return;
        }
        std::string time;
        std::string user;
        registry.GetRegSzValue(machine, kCardKey, "TallyboxTime", &time);
        registry.GetRegSzValue(machine, kCardKey, "TallyboxUserID", &user);
        // Both values are needed; with either missing or empty, the next round tries again.
        if (time.empty() || user.empty()) continue;
        // Stored before posting, so the id is in place when the event arrives.
        StoreCardId(user);
        crest::win::PostMessage(hwnd(), kWmCardNotice, 1, 0);
        if (!resend_) return;
    }
}

void CTallyboxCtrl::StoreCardId(const std::string& id) {
    std::lock_guard lock(id_mutex_);
    card_id_ = LimitCardId(id);
}

std::string CTallyboxCtrl::CardId() const {
    std::lock_guard lock(id_mutex_);
    return card_id_;
}

// Calls alternate: the first stores the test id and sends 1, the second leaves an empty id and
// sends 0, while test_toggle_ goes from 0 to -1 and back. The event is raised directly, with no
// posted message.
void CTallyboxCtrl::TestNotice() {
    StoreCardId(MakeTestId(kTestText));
    if (test_toggle_ != 0) {
        StoreCardId("");
        FireEvent(kEventCardNotice, "CardNotice", Args{Variant::I4(0)});
        test_toggle_ = 0;
    } else {
        FireEvent(kEventCardNotice, "CardNotice", Args{Variant::I4(1)});
        test_toggle_ = -1;
    }
}

void CTallyboxCtrl::InitNew() {
    resend_ = false;
    dirty_ = false;
}

void CTallyboxCtrl::Load(const crest::com::PropertyBag& bag) {
    auto it = bag.find("EnablePureImage");
    // A bag without the entry turns Resend off, as InitNew does, and neither leaves the control
    // dirty.
    resend_ = it != bag.end() && it->second.ToBool();
    dirty_ = false;
}

void CTallyboxCtrl::Save(crest::com::PropertyBag* bag) const {
    (*bag)["EnablePureImage"] = Variant::Bool(resend_);
}

}  // namespace tallybox
