#include "connection.h"

#include <event2/bufferevent.h>
#include <event2/event.h>

namespace crest::comm {

LoopBase::~LoopBase() {
    if (base_ != nullptr) event_base_free(base_);
}

Connection::~Connection() { bufferevent_free(bev_); }

void Connection::Detach() {
    bufferevent_setcb(bev_, nullptr, nullptr, nullptr, nullptr);
    bufferevent_disable(bev_, EV_READ | EV_WRITE);
}

}  // namespace crest::comm
