#pragma once
// The live-course topic's messages as the process receives them. The MQTT
// library keeps its callbacks for the life of the process, so one callback
// is registered once (SetCallBackFun) and hands every message to the relay
// routed to it now; a console routes its relay when it subscribes and takes
// it away when it goes.
//
// The subscription itself (SubMsg) keeps its thread for as long as it runs:
// it is started on a detached thread of its own, at most one at a time.

#include <functional>
#include <memory>
#include <string>

namespace lectern {

class ServiceRelay;

// Where the messages go from now on; null: nowhere.
void RouteLiveCourseMessages(std::shared_ptr<ServiceRelay> relay);
// Takes the route away only when it is still `relay`'s.
void UnrouteLiveCourseMessages(const ServiceRelay* relay);

// Blocks while the subscription runs; false when it could not be made.
using LiveCourseSubscribe =
    std::function<bool(const std::string& broker, const std::string& topic)>;
// Libbrokerlink's SubMsg.
LiveCourseSubscribe DefaultLiveCourseSubscribe();

// Subscribes the live-course topic on `broker` on a detached thread; false
// (nothing started) while an earlier subscription of this process still runs.
bool StartLiveCourseSubscription(std::string broker, LiveCourseSubscribe subscribe);
// True while a subscription thread runs.
bool LiveCourseSubscriptionRuns();

}  // namespace lectern
