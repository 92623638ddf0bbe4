// The worker thread: one event at a time, every payload freed exactly once
// whatever happens to its POST, and the learning-results fallback.
#include <gtest/gtest.h>

#include <atomic>

#include "bigdata_test_support.h"
#include "platform/win/messaging.h"
#include "webservices/big_data_messages.h"
#include "webservices/big_data_worker.h"

namespace {

using namespace std::chrono_literals;
using bigdatatest::Logs;
using bigdatatest::Peer;

// An event payload that counts how often it is freed.
class CountingEvent : public lectern::BigDataEvent {
  public:
    // The event keeps a reference to the counter, so the counter must still exist when the worker
    // frees the event.
    CountingEvent(std::string text, std::atomic<int>& frees)
        : BigDataEvent(std::move(text)), frees_(frees) {}
    ~CountingEvent() override { ++frees_; }

  private:
    // Atomic because the worker thread frees payloads while the test thread reads the count.
    std::atomic<int>& frees_;
};

// Ownership of the payload moves into the message; the test keeps only the counter and learns from
// it when the payload is gone.
bool Post(const lectern::BigDataWorker& worker, crest::win::MessageId id, const std::string& text,
          std::atomic<int>& frees) {
    return crest::win::PostThreadMessage(worker.thread_id(), id, 0, 0,
                                         std::make_unique<CountingEvent>(text, frees))
        .ok;
}

// jsonData is a string that itself contains JSON, hence the escaped quotes. The marker is inserted
// without escaping, so it must not contain quotes or backslashes. It comes back as data["UserID"]
// once PostedEvents has parsed both layers.
std::string Event(const std::string& marker) {
    return "{\"eventType\":\"S11\",\"jsonData\":\"{\\\"UserID\\\":\\\"" + marker + "\\\"}\"}";
}

class WorkerTest : public ::testing::Test {
  protected:
    // The peer and the log capture are shared by all tests in the program, so the exact event and
    // line counts below depend on starting from a clean state.
    void SetUp() override {
        ASSERT_TRUE(Peer().Reset()) << Peer().error();
        Logs().Clear();
    }
    std::string PostUrl() const { return Peer().Url(bigdatatest::kPostPath); }
};

TEST_F(WorkerTest, FailedPostsFreeTheirPayloadOnceAndTheWorkerGoesOn) {
    // The first POST is refused with 500, the second times out, the third goes through.
    crest::harness::PeerAnswer refused;
    refused.method = "POST";
    refused.path = bigdatatest::kPostPath;
    refused.status = 500;
    refused.times = 1;
    ASSERT_TRUE(Peer().SetAnswer(refused));
    // The copy keeps times = 1, so each of the two answers serves one POST and the third POST
    // meets neither.
    crest::harness::PeerAnswer slow = refused;
    slow.status = 200;
    slow.delay_ms = 3000;  // beyond the test's 2 s total time-out
    ASSERT_TRUE(Peer().SetAnswer(slow));

    auto worker = lectern::BigDataWorker::Start(PostUrl());
    ASSERT_NE(worker, nullptr);
    std::atomic<int> frees[3] = {0, 0, 0};
    ASSERT_TRUE(Post(*worker, lectern::kBigDataLikeMsg, Event("first"), frees[0]));
    ASSERT_TRUE(Post(*worker, lectern::kBigDataLoginMsg, Event("second"), frees[1]));
    ASSERT_TRUE(Post(*worker, lectern::kBigDataTeachMsg, Event("third"), frees[2]));

    // The peer records a request whatever it answers, so the refused and the timed-out POST count
    // as well.
    const auto events = bigdatatest::WaitForEvents(3);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].data["UserID"], "first");  // in the order posted
    EXPECT_EQ(events[1].data["UserID"], "second");
    EXPECT_EQ(events[2].data["UserID"], "third");
    // The peer has the third event before the worker has finished with it. Waiting for its payload
    // to be freed lets the worker write its last log line before the lines are counted.
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return frees[2] == 1; }, 5s));
    EXPECT_EQ(Logs().Count("大数据上传失败：Post错误！"), 2);
    EXPECT_EQ(Logs().Count("大数据上传Post成功！"), 1);
    EXPECT_TRUE(Logs().Has("大数据上传：" + Event("first")));
    // Stopping the worker here, while the counters still exist, matters because locals are
    // destroyed in reverse order and frees would go before worker.
    worker.reset();
    for (auto& count : frees) EXPECT_EQ(count, 1);
}

TEST_F(WorkerTest, OtherMessagesAndQuitAreIgnored) {
    auto worker = lectern::BigDataWorker::Start(PostUrl());
    ASSERT_NE(worker, nullptr);
    std::atomic<int> frees[3] = {0, 0, 0};
    // The two IDs lie just outside the accepted range. Their payloads must be freed without a
    // POST, and the quit message posted next must not end the loop.
    ASSERT_TRUE(Post(*worker, lectern::kFirstBigDataMsg - 1, Event("below"), frees[0]));
    ASSERT_TRUE(Post(*worker, lectern::kLastBigDataMsg + 1, Event("above"), frees[1]));
    ASSERT_TRUE(crest::win::PostThreadMessage(worker->thread_id(), crest::win::kWmQuit).ok);
    ASSERT_TRUE(Post(*worker, lectern::kBigDataClassVideoMsg, Event("after"), frees[2]));

    // One event is enough to wait for: messages are handled in order, so if "below" or "above" had
    // been sent, it would have arrived ahead of "after".
    const auto events = bigdatatest::WaitForEvents(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].data["UserID"], "after");
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return frees[2] == 1; }, 5s));
    EXPECT_EQ(frees[0], 1);
    EXPECT_EQ(frees[1], 1);
}

TEST_F(WorkerTest, StoppingFreesWhatIsStillQueued) {
    crest::harness::PeerAnswer slow;
    slow.method = "POST";
    slow.path = bigdatatest::kPostPath;
    // The delay holds the worker in its first POST, so the other three messages are still queued
    // when it is stopped.
    slow.delay_ms = 500;
    ASSERT_TRUE(Peer().SetAnswer(slow));
    auto worker = lectern::BigDataWorker::Start(PostUrl());
    ASSERT_NE(worker, nullptr);
    std::atomic<int> frees[4] = {0, 0, 0, 0};
    for (auto& count : frees)
        ASSERT_TRUE(Post(*worker, lectern::kBigDataLikeMsg, Event("q"), count));
    ASSERT_TRUE(crest::harness::WaitUntil(
        [] { return !Peer().RequestsTo(bigdatatest::kPostPath).empty(); }, 5s));
    // The counts are read straight after this, without waiting, so the destructor may not return
    // before both the payload in use and the queued ones are freed.
    worker.reset();
    for (auto& count : frees) EXPECT_EQ(count, 1);
}

// With no address from the start, the worker reads the platform's address from the registry and
// looks the service up for each result. Two results therefore cause two lookups and two success
// lines.
TEST_F(WorkerTest, LearningResultsWithoutAServiceAskForTheLearningResultsServiceEachTime) {
    bigdatatest::WritePlatformAddressToRegistry();
    auto worker = lectern::BigDataWorker::Start("");  // the event service was not found at start
    ASSERT_NE(worker, nullptr);
    std::atomic<int> frees[3] = {0, 0, 0};
    ASSERT_TRUE(Post(*worker, lectern::kSubmitResultEventMsg, Event("r1"), frees[0]));
    ASSERT_TRUE(Post(*worker, lectern::kSubmitResultEventMsg, Event("r2"), frees[1]));
    const auto events = bigdatatest::WaitForEvents(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].data["UserID"], "r2");
    const auto lookups = Peer().RequestsTo(bigdatatest::kDiscoveryPath);
    ASSERT_EQ(lookups.size(), 2u);  // nothing is cached
    EXPECT_EQ(lookups[0].query.at("sysID"), "843");
    EXPECT_EQ(
        Logs().Count("获取大数据服务器地址（认知）：成功！" + Peer().Url(bigdatatest::kPostPath)),
        2);

    // Without the learning-results service the result is dropped.
    bigdatatest::HideSubSystem("843");
    ASSERT_TRUE(Post(*worker, lectern::kSubmitResultEventMsg, Event("r3"), frees[2]));
    // No event will arrive for a dropped result, so the freed payload is the sign that the worker
    // has dealt with it. The same worker notices the hidden service because it looks it up again.
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return frees[2] == 1; }, 5s));
    EXPECT_TRUE(Logs().Has("获取大数据服务器地址（认知）：失败！"));
    EXPECT_EQ(bigdatatest::PostedEvents().size(), 2u);
    worker.reset();
    for (auto& count : frees) EXPECT_EQ(count, 1);
}

}  // namespace
