#pragma once
// The console's messaging-service area: the ZeroMQ subscription (platform
// 5101) and the MQTT live-course subscription (above 5200) with the relay
// their notices go through, the in-class information record on the
// platform, and the live-course watch of timers 2 and 5 with its prompts and
// the group-teaching page flips.
//
// Everything runs on the UI thread except the notices (on the subscription
// threads, through the relay) and the in-class information posts (on
// workers that get copies of the console's values when they start).

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "console/console_areas.h"
#include "console/live_course_feed.h"
#include "msgpush/msg_service.h"

namespace lectern {

class MainWndLogic;
class ServiceRelay;
struct TodayCourseInfo;

struct MessagingOptions {
    // The monotonic clock by which timer 2 measures the time between its
    // ticks; empty: the steady clock.
    std::function<std::chrono::milliseconds()> clock;
    SubscriberOptions subscriber;
    // The reports' requests (time-outs) and the folder of the publisher
    // `pub` (empty: the program's own folder); the hub takes both.
    RequesterOptions requests;
    std::string publisher_folder;
    // The MQTT subscription; empty: libbrokerlink's SubMsg.
    LiveCourseSubscribe subscribe;
};

class ConsoleMessaging final : public MessagingArea {
  public:
    explicit ConsoleMessaging(MainWndLogic& console);
    ~ConsoleMessaging() override;

    void StartMsgSubscriber() override;
    void SubscribeLiveCourse() override;
    void StartInClassInfoThread() override;
    void DeleteInClassInfo() override;
    void StopMessaging() override;
    void BeginLiveCourseWatch(const std::string& server_time,
                              std::chrono::milliseconds period) override;
    void OnClockTimer() override;
    void OnLiveSearchTimer() override;
    void PromptLiveCourseDelay() override;
    void OnLiveCourseEnd() override;
    void PptPageUp() override;
    void PptPageDown() override;

    // The ZeroMQ subscriber while it runs (tests).
    MsgSubscriber* Subscriber() const { return subscriber_.get(); }
    // Waits for the in-class information posts started so far (tests).
    void WaitForInClassPosts();

  private:
    // The relay of this console, made at its first subscription.
    std::shared_ptr<ServiceRelay> Relay();
    // The course search of timers 2 and 5; true when a live course was taken
    // up. `now` is the tick's time (timer 2); without it each course of this
    // teacher is tested against a fresh server time (timer 5), and a server
    // time that does not split ends the search: `unreadable` is then set.
    bool SearchLiveCourse(const int* now, bool& unreadable);
    void TakeUpLiveCourse(const TodayCourseInfo& course);
    // The owner of the live-course prompts.
    crest::win::Hwnd PromptOwner();
    void CloseOpenPrompt();
    void SendExtension(const std::string& json);
    std::chrono::milliseconds Now() const;

    MainWndLogic& console_;
    std::shared_ptr<ServiceRelay> relay_;
    std::shared_ptr<MsgSubscriber> subscriber_;
    std::vector<std::future<void>> in_class_posts_;
    // When timer 2 last moved the clock, and the part of a second it owes.
    std::chrono::milliseconds last_tick_{-1};
    std::chrono::milliseconds owed_{0};
};

}  // namespace lectern
