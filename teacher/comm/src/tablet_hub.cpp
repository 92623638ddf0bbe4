// The hub's calls for the tablet and the premium recorder.
#include <glog/logging.h>

#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "platform/win/timer.h"

namespace crest::comm {
namespace {

// Forwards the hub's tablet calls to the pairing object in slots_, and drives the premium recorder
// through premium_ together with two window timers. Starting sends the start and arms the first
// timer, which repeats every 120000 ms, i.e. two minutes; stopping sends the stop and clears both
// timers.
constexpr auto kPremiumRepeat = std::chrono::milliseconds(120000);

}  // namespace

void CCommunicate::SendGeneralFileList() { slots_.tablets->SendGeneralFileList(); }

void CCommunicate::SendScreenCastExit() { slots_.tablets->SendScreenCastExit(); }

void CCommunicate::DisconnectTablet(const std::string& address) {
    SendToClient(address, "T|MT_DISCONNECT_PAD");
}

void CCommunicate::SwitchPremiumRecording(int kind, int& state,
                                          const std::vector<std::string>& record_servers,
                                          crest::win::Hwnd timer_window) {
    if (record_servers.size() >= 4) {
        if (kind == 1) {
            premium_.Send(true, record_servers);
            LOG(INFO) << "精品录播：启动！";
            // Both timers go before the first is armed, so a repeated start leaves no second timer
            // ticking from an earlier run.
            win::KillTimer(timer_window, kPremiumRecordingTimerFirst);
            win::KillTimer(timer_window, kPremiumRecordingTimerSecond);
            win::SetTimer(timer_window, kPremiumRecordingTimerFirst, kPremiumRepeat);
        } else if (kind == 2) {
            premium_.Send(false, record_servers);
            LOG(INFO) << "精品录播：关闭！";
            win::KillTimer(timer_window, kPremiumRecordingTimerFirst);
            win::KillTimer(timer_window, kPremiumRecordingTimerSecond);
        }
    }
    // Set whatever the number of servers: kind 2 gives 2, kind 7 gives 0.
    state = kind == 1 || kind == 2 ? kind : 0;
}

}  // namespace crest::comm
