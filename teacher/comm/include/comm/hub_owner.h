#pragma once
// What the hub needs from the main window that owns it: its classroom fields
// and the few things only the window can do. The main window implements it;
// tests use StandInOwner.

#include <memory>
#include <string>

#include "comm/classroom_state.h"

namespace crest::comm {

// What the messaging-service messages read of the owner at each message.
struct ServiceContext {
    int server_version = 0;     // the platform's package version; 0: nothing is sent
    std::string send_endpoint;  // "ZmqSend": the request endpoint, also the MQTT broker
};

// The teacher-start text's fields that are the owner's (the others are the hub's).
struct TeacherStartFields {
    std::string user_id;
    std::string user_name;
    std::string photo_path;
    std::string class_name;     // the class chosen last (the program key's "ClassName")
    std::string download_link;  // the run's download folder as a link path ("CRFTP/...")
    std::string room_name;
};

class HubOwner {
  public:
    virtual ~HubOwner() = default;
    virtual ClassroomState& State() = 0;
    // May be called on any of the hub's threads: answers copies.
    virtual ServiceContext MessagingService() { return {}; }
    virtual TeacherStartFields TeacherStart() { return {}; }
    // Hands a client text, in its group form, to the group-teaching view.
    virtual void NotifyViewdeck(const std::string& group_form) {}
    // The question round ended: the lecture window's question button gets its
    // initial image and is enabled; the question tool records are closed.
    virtual void OnQuestionFinished() {}
};

}  // namespace crest::comm
