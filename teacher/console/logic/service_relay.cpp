#include "console/service_relay.h"

#include <mutex>

#include "comm/comm_log.h"
#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "console/console_state.h"
#include "platform/win/messaging.h"
#include "platform/win/payload.h"

namespace lectern {

void ServiceRelay::OnSubscribedMessage(const tagMsgFrame& frame) {
    std::shared_lock lock(mutex_);
    if (!open_) return;
    Carry(ReadSubscribedMessage(frame, target_.console->CopyPlatform().m_nServerVersion));
}

void ServiceRelay::OnLiveCourseMessage(const std::string& payload) {
    std::shared_lock lock(mutex_);
    if (!open_) return;
    const PlatformFields platform = target_.console->CopyPlatform();
    Carry(ReadLiveCourseMessage(payload, platform.m_nServerVersion, platform.m_room.roomId));
}

void ServiceRelay::Close() {
    std::unique_lock lock(mutex_);
    open_ = false;
}

bool ServiceRelay::IsOpen() const {
    std::shared_lock lock(mutex_);
    return open_;
}

void ServiceRelay::Carry(const ServiceNotice& notice) {
    if (!notice.log_title.empty() && target_.log != nullptr)
        target_.log->Write(notice.log_title, notice.log_text);
    switch (notice.action) {
        case ServiceNotice::Action::kNone:
            return;
        case ServiceNotice::Action::kResendTeacherStart:
            if (target_.hub != nullptr)
                target_.hub->SendMtMessage(target_.console->CopyLogin().m_strTeacherStart);
            return;
        case ServiceNotice::Action::kTabletKeyConnect:
            if (target_.hub != nullptr) target_.hub->OnTabletKeyConnect(notice.text);
            return;
        case ServiceNotice::Action::kRemoteCommand:
            crest::win::PostMessage(target_.window, crest::comm::WM_REMOTE_COMMAND_MSG, 0, 0,
                                    crest::win::MakePayload<std::string>(notice.text));
            return;
    }
}

}  // namespace lectern
