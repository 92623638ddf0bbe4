#pragma once
// The handle through which the messaging service's callbacks reach the
// console: the ZeroMQ subscriber's dispatch thread and the MQTT library's
// thread hand each notice to the relay, which reads it (service_notices.h)
// and carries it out with what it was given. The console's exit closes the
// relay first: Close waits for a notice being carried to finish, and drops
// every later one, so nothing reaches a console or hub that is gone.
//
// What a notice does, on the thread it came on: the teacher-start text
// goes to the service again through the hub, a pairing goes to the hub's
// tablet handlers, and a remote command is posted to the console's window.

#include <shared_mutex>
#include <string>

#include "console/service_notices.h"
#include "platform/win/types.h"

namespace crest::comm {
class CCommunicate;
class CommLog;
}  // namespace crest::comm

namespace lectern {

struct ConsoleState;

struct ServiceTarget {
    const ConsoleState* console = nullptr;     // read through its Copy helpers
    crest::comm::CCommunicate* hub = nullptr;  // null: the reports are left out
    crest::comm::CommLog* log = nullptr;
    crest::win::Hwnd window = 0;  // the console's, for the remote commands
};

class ServiceRelay {
  public:
    explicit ServiceRelay(ServiceTarget target) : target_(target) {}

    void OnSubscribedMessage(const tagMsgFrame& frame);
    void OnLiveCourseMessage(const std::string& payload);

    // From now on nothing is carried out; returns once a notice in progress
    // has finished.
    void Close();
    bool IsOpen() const;

  private:
    void Carry(const ServiceNotice& notice);

    mutable std::shared_mutex mutex_;  // shared while a notice is carried, exclusive to close
    bool open_ = true;                 // guarded by mutex_
    const ServiceTarget target_;
};

}  // namespace lectern
