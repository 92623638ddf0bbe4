#pragma once
// What the hub needs from the main window that owns it: its classroom fields
// and the few things only the window can do. The main window implements it;
// tests use StandInOwner.

#include <memory>
#include <string>

#include "comm/classroom_state.h"

namespace crest::comm {

class HubOwner {
  public:
    virtual ~HubOwner() = default;
    virtual ClassroomState& State() = 0;
    // Hands a client text, in its group form, to the group-teaching view.
    virtual void NotifyViewdeck(const std::string& group_form) {}
    // The question round ended: the lecture window's question button gets its
    // initial image and is enabled; the question tool records are closed.
    virtual void OnQuestionFinished() {}
};

}  // namespace crest::comm
