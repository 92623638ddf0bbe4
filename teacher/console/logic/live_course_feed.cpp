#include "console/live_course_feed.h"

#include <glog/logging.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "brokerlink/brokerlink.h"
#include "console/service_relay.h"
#include "platform/thread/named_thread.h"
#include "webservices/publisher_launch.h"

namespace lectern {
namespace {

struct Route {
    std::mutex mutex;  // guards relay
    std::shared_ptr<ServiceRelay> relay;
};

// Never destroyed: the library may call back until the process ends.
Route& TheRoute() {
    static Route* const route = new Route;
    return *route;
}

std::atomic<bool> g_subscription_runs{false};

void Deliver(std::string payload) {
    std::shared_ptr<ServiceRelay> relay;
    {
        std::lock_guard lock(TheRoute().mutex);
        relay = TheRoute().relay;
    }
    if (relay) relay->OnLiveCourseMessage(payload);
}

}  // namespace

void RouteLiveCourseMessages(std::shared_ptr<ServiceRelay> relay) {
    static std::once_flag registered;
    std::call_once(registered, [] { SetCallBackFun(Deliver); });
    std::lock_guard lock(TheRoute().mutex);
    TheRoute().relay = std::move(relay);
}

void UnrouteLiveCourseMessages(const ServiceRelay* relay) {
    std::lock_guard lock(TheRoute().mutex);
    if (TheRoute().relay.get() == relay) TheRoute().relay.reset();
}

LiveCourseSubscribe DefaultLiveCourseSubscribe() {
    return [](const std::string& broker, const std::string& topic) {
        return SubMsg(broker.c_str(), topic.c_str());
    };
}

bool StartLiveCourseSubscription(std::string broker, LiveCourseSubscribe subscribe) {
    bool expected = false;
    if (!g_subscription_runs.compare_exchange_strong(expected, true)) {
        LOG(INFO) << "The live-course subscription runs already";
        return false;
    }
    crest::thread::StartNamed("course-feed", [broker = std::move(broker),
                                              subscribe = std::move(subscribe)] {
        const bool subscribed = subscribe(broker, kLiveCourseTopic);
        LOG(INFO) << "SubMsg " << (subscribed ? "ended" : "FAILED") << ": " << broker;
        g_subscription_runs = false;
    }).detach();
    return true;
}

bool LiveCourseSubscriptionRuns() { return g_subscription_runs; }

}  // namespace lectern
