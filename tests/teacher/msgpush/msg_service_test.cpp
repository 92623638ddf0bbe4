// The request and subscribe clients against the messaging-service peer: the
// reply as it comes back, silence and an endpoint nobody serves, messages of
// the wrong frame count, callbacks in order, and a stop that returns at once.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "harness/free_port.h"
#include "harness/wait_until.h"
#include "msgpush/msg_service.h"
#include "msgservice_peer/main_log_lines.h"
#include "msgservice_peer/msgservice_peer.h"

namespace lectern {
namespace {

using namespace std::chrono_literals;
using crest::harness::WaitUntil;

using crest::peer::MainLogLines;

// Both waits are cut to 300 ms so that a request bound to fail ends quickly. The test of the
// default time-outs must not use these options.
RequesterOptions ShortWaits() {
    RequesterOptions options;
    options.send_timeout = 300ms;
    options.receive_timeout = 300ms;
    return options;
}

TEST(MsgRequesterTest, SendsOneFrameAndKeepsTheReplyUpTo255Bytes) {
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    struct Case {
        std::size_t length;
        std::size_t kept;
    };
    // The lengths lie on both sides of the limit: 255 bytes come back whole, 300 are cut to 255. A
    // cut reply still counts as a success.
    for (const Case c : {Case{2, 2}, Case{255, 255}, Case{300, 255}}) {
        service.ReplyWithLength(c.length);
        MsgRequester requester(service.RequestEndpoint());
        std::string reply;
        ASSERT_TRUE(requester.Request({"MT0000", "MT|MT_TeacherStop|10.0.0.5"}, reply)) << c.length;
        EXPECT_EQ(reply.size(), c.kept);
        EXPECT_EQ(reply.substr(0, 2), "ab");
    }
    // The length is given because the text holds a NUL: 2 + 1 + 4 = 7 bytes. Built from the bare
    // literal, the string would end after "OK" and the cut at the NUL would go untested.
    service.ReplyWith(std::string("OK\0tail", 7));
    MsgRequester requester(service.RequestEndpoint());
    std::string reply;
    ASSERT_TRUE(requester.Request({"VS0000", "x"}, reply));
    EXPECT_EQ(reply, "OK");  // up to the first NUL
    // Three requests from the loop and the one just made.
    ASSERT_TRUE(service.WaitForRequests(4));
    // The peer recorded topic and body as one text with nothing between them, so the requester
    // joins the two before sending.
    EXPECT_EQ(service.Requests()[0], "MT0000MT|MT_TeacherStop|10.0.0.5");
}

TEST(MsgRequesterTest, FailsAfterItsTimeOutsWhenNobodyAnswersOrListens) {
    MainLogLines logs;
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    service.StaySilent();
    // A marker: a failed request must leave the caller's string as it was, neither emptied nor
    // partly filled.
    std::string reply = "before";
    {
        MsgRequester requester(service.RequestEndpoint(), ShortWaits());
        EXPECT_FALSE(requester.Request({"MT0000", "x"}, reply));
    }
    EXPECT_TRUE(logs.Has("recv failed:"));
    EXPECT_EQ(reply, "before");
    // The request did reach the peer, so the failure above came from the missing reply and not
    // from the sending.
    EXPECT_TRUE(service.WaitForRequests(1));

    // Nobody at the endpoint: the request waits for a connection that never comes.
    MsgRequester nobody("tcp://127.0.0.1:" + std::to_string(crest::harness::FreeLoopbackPort()),
                        ShortWaits());
    EXPECT_FALSE(nobody.Request({"MT0000", "x"}, reply));

    // A bad endpoint does not show at construction; it comes out as a failed request.
    MsgRequester malformed("not an endpoint", ShortWaits());
    EXPECT_FALSE(malformed.Request({"MT0000", "x"}, reply));
}

// The service's default time-outs, as the hub uses them.
TEST(MsgRequesterTest, WaitsThreeSecondsForASilentService) {
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    service.StaySilent();
    MsgRequester requester(service.RequestEndpoint());
    std::string reply;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(requester.Request({"MT0000", "x"}, reply));
    // The bound lies 100 ms below three seconds to allow for timer slack. There is no upper bound,
    // so a slow machine cannot fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2900ms);
}

// Subscribes, then publishes a probe until it arrives, so that later
// messages reach a subscription that is in place.
class Subscription {
  public:
    // The callbacks are set before Start, so none of them misses an early message. TU0000 is
    // subscribed for the probe, and the records it leaves are cleared before a test looks at them.
    Subscription(crest::peer::MsgServicePeer& service, int callbacks)
        : subscriber_(service.PublishEndpoint(), {"MSST00", "PADM00", "TU0000"}, Fast()) {
        for (int i = 0; i < callbacks; ++i) {
            // The index goes in front of each record, so "1:PADM00/second" tells which callback
            // ran, for which topic and with which body.
            subscriber_.SetCallback([this, i](tagMsgFrame frame) {
                std::lock_guard lock(mutex_);
                got_.push_back(std::to_string(i) + ":" + frame.topic + "/" + frame.body);
            });
        }
        subscriber_.Start();
        // The condition calls Count, which takes mutex_. The lock for the clearing may therefore
        // be taken only after this call: std::mutex is not recursive, and holding it here would
        // block the thread on itself.
        up_ = service.PublishUntil({"TU0000", "probe"}, [this] { return Count("probe") > 0; });
        std::lock_guard lock(mutex_);
        got_.clear();
    }
    MsgSubscriber& subscriber() { return subscriber_; }
    bool up() const { return up_; }
    // Counts records, not occurrences: a record that holds the fragment twice still adds one.
    int Count(const std::string& fragment) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const std::string& g : got_) n += g.find(fragment) != std::string::npos;
        return n;
    }
    // Hands out a copy, so that a test can compare it while callbacks go on appending.
    std::vector<std::string> Got() {
        std::lock_guard lock(mutex_);
        return got_;
    }

  private:
    // Static, since it is called while the members are still being initialised.
    static SubscriberOptions Fast() {
        SubscriberOptions options;
        options.poll = 20ms;
        return options;
    }
    std::mutex mutex_;  // guards got_
    std::vector<std::string> got_;
    // Must stay below mutex_ and got_. Members are destroyed in reverse order, so the subscriber
    // goes first, while what its callbacks use still exists.
    MsgSubscriber subscriber_;
    bool up_ = false;
};

TEST(MsgSubscriberTest, EveryCallbackGetsEveryTwoFrameMessageInOrder) {
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    Subscription sub(service, 2);
    ASSERT_TRUE(sub.up());
    service.Publish({"MSST00", "first"});
    service.Publish({"OTHER0", "not subscribed"});
    service.Publish({"PADM00", "second"});
    // Two subscribed messages times two callbacks make four records. The unsubscribed one was
    // published between them, so if it came through it would break the exact comparison below.
    ASSERT_TRUE(WaitUntil([&] { return sub.Got().size() >= 4; }, 5s, 5ms));
    EXPECT_EQ(sub.Got(), (std::vector<std::string>{"0:MSST00/first", "1:MSST00/first",
                                                   "0:PADM00/second", "1:PADM00/second"}));
}

TEST(MsgSubscriberTest, LogsAndDropsMessagesOfOneOrThreeFrames) {
    MainLogLines logs;
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    Subscription sub(service, 1);
    ASSERT_TRUE(sub.up());
    service.Publish({"MSST00"});
    service.Publish({"MSST00", "body", "extra frame"});
    // A well-formed message sent last marks the end: messages arrive in order, so once it is
    // recorded the two malformed ones have been dealt with and the log can be checked.
    service.Publish({"MSST00", "after"});
    ASSERT_TRUE(WaitUntil([&] { return sub.Count("after") == 1; }, 5s, 5ms));
    EXPECT_EQ(sub.Got(), std::vector<std::string>{"0:MSST00/after"});
    EXPECT_TRUE(logs.Has("msg_v.size:1"));
    EXPECT_TRUE(logs.Has("msg_v.size:3"));
    EXPECT_TRUE(logs.Has("extra frame"));
}

TEST(MsgSubscriberTest, StopReturnsPromptlyWhileMessagesKeepComing) {
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    // Held by pointer so that it can be destroyed in mid-test, while the publisher is still
    // sending.
    auto sub = std::make_unique<Subscription>(service, 1);
    ASSERT_TRUE(sub->up());
    std::atomic<bool> publishing{true};
    std::thread publisher([&] {
        while (publishing) service.Publish({"MSST00", "busy"});
    });
    // Waits for a steady flow, so that the stop meets a busy subscriber and not an idle one.
    ASSERT_TRUE(WaitUntil([&] { return sub->Count("busy") > 10; }, 5s, 5ms));
    const auto start = std::chrono::steady_clock::now();
    sub->subscriber().Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_FALSE(sub->subscriber().Running());
    // Taken after Stop has returned. The publisher keeps sending through the 50 ms that follow, so
    // a callback still running would raise the count.
    const int after_stop = sub->Count("busy");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(sub->Count("busy"), after_stop);
    sub->subscriber().Stop();  // a second stop is harmless
    sub.reset();               // and so is the destructor after it
    publishing = false;
    // The thread uses service and the flag by reference, so it has to end before they go out of
    // scope; the flag is cleared first, or the join would never return.
    publisher.join();

    // A subscriber that never started, and one whose endpoint is unusable.
    MsgSubscriber idle(service.PublishEndpoint(), {"MSST00"});
    MsgSubscriber broken("not an endpoint", {"MSST00"});
    // Start reports nothing to the caller here; the failure is seen through Running.
    broken.Start();
    EXPECT_FALSE(broken.Running());
}

}  // namespace
}  // namespace lectern
