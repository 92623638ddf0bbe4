// The public class over an engine of fake libraries: its members, its events
// and the window that several objects share.

#include <gtest/gtest.h>

#include "fakes.h"
#include "harness/temp_dir.h"
#include "hubcast/cls_hubcast.h"
#include "platform/com/runtime.h"
#include "platform/win/clock.h"
#include "platform/win/window.h"

namespace hubcast {
namespace {

namespace com = crest::com;
namespace win = crest::win;
using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// Keeps each event as one line, such as "4:EnetDisconnect(s1)", so that one comparison covers the
// identifier, name, arguments and order.
class Sink final : public com::EventSink {
  public:
    void OnEvent(com::DispId id, const std::string& name, com::Args& args) override {
        std::string line = std::to_string(id) + ":" + name + "(";
        for (std::size_t i = 0; i < args.size(); ++i) line += (i ? "," : "") + args[i].ToString();
        lines.push_back(line + ")");
    }
    Lines lines;
};

class PublicClass : public ::testing::Test {
  protected:
    // With the manual clock, time moves only when a test calls Tick, so what a timer does cannot
    // happen early on a slow machine.
    void SetUp() override { clock_ = win::UseManualClock(); }
    void TearDown() override { win::SetClock(nullptr); }

    std::shared_ptr<Cls_Hubcast> Make(std::shared_ptr<Sink>* sink) {
        // Each object built in a test gets the same fake engine, which is what lets two objects
        // see the same clients.
        auto object = std::make_shared<Cls_Hubcast>(fake_.engine);
        *sink = std::make_shared<Sink>();
        object->Advise(*sink);
        return object;
    }
    void Tick() {
        // Advancing the clock does not run the handlers by itself; the pump afterwards dispatches
        // the messages that have become due.
        clock_->Advance(100ms);
        testing::Pump();
    }

    crest::harness::TempDir dir_;
    std::shared_ptr<win::ManualClock> clock_;
    // Must stay below dir_: members are built in order of declaration, and this one takes its path
    // from dir_. It is also destroyed first, while the directory still exists.
    testing::FakeEngine fake_{dir_.path()};
};

TEST_F(PublicClass, DeclaresItsMethodsUnderTheirIdentifiers) {
    std::shared_ptr<Sink> sink;
    auto object = Make(&sink);
    Lines members;
    for (const auto& member : object->Members())
        members.push_back(std::to_string(member.id - 0x60030000) + ":" + member.name);
    EXPECT_EQ(members, (Lines{"1:SendTCPMsg", "2:SendUDPMsg", "3:StartServer", "4:StopServer",
                              "5:GetTcpPort"}));
    EXPECT_EQ(object->identity().clsid, kHubcastClsid);
    EXPECT_EQ(object->identity().events_iid, kHubcastEventsIid);
}

TEST_F(PublicClass, StartsReportsThePortAndSendsToAllWhenTheSeatIsLeftOut) {
    std::shared_ptr<Sink> sink;
    auto object = Make(&sink);
    // Port 0 stands for a server that is not running, both before the start and after the stop.
    EXPECT_EQ(com::Call(*object, "GetTcpPort")->ToInt(), 0);
    auto started = com::Call(*object, "StartServer");
    ASSERT_TRUE(started.ok());
    EXPECT_EQ(started->type(), com::VarType::kBool);
    EXPECT_TRUE(started->ToBool());
    // The start must have handed the library a window.
    EXPECT_EQ(fake_.relaynet->window != 0, true);
    EXPECT_EQ(com::Call(*object, "GetTcpPort")->ToInt(), 9521);

    fake_.relaynet->Connect("s1");
    fake_.relaynet->Connect("s2");
    ASSERT_TRUE(com::Call(*object, "SendTCPMsg", {com::Variant::String("hi")}).ok());
    ASSERT_TRUE(
        com::Call(*object, "SendTCPMsg", {com::Variant::String("you"), com::Variant::String("s2")})
            .ok());
    ASSERT_TRUE(com::Call(*object, "SendUDPMsg", {com::Variant::String("all|x")}).ok());
    Lines sends;
    for (const auto& sent : fake_.relaynet->sent) sends.push_back(sent.text + ">" + sent.name);
    // The call without a seat becomes one send per connected client, in the order they connected;
    // the call naming s2 adds a single one.
    EXPECT_EQ(sends, (Lines{"hi>s1", "hi>s2", "you>s2"}));
    // The group message goes out through the other library alone: the TCP list above has no trace
    // of it.
    EXPECT_EQ(fake_.boardlink->sent, Lines{"all|x"});

    ASSERT_TRUE(com::Call(*object, "StopServer").ok());
    EXPECT_EQ(com::Call(*object, "GetTcpPort")->ToInt(), 0);
}

TEST_F(PublicClass, EveryObjectRaisesEveryEventAndOutlivesTheOthersWindow) {
    std::shared_ptr<Sink> first_sink;
    std::shared_ptr<Sink> second_sink;
    auto first = Make(&first_sink);
    auto second = Make(&second_sink);
    ASSERT_TRUE(com::Call(*first, "StartServer")->ToBool());
    fake_.relaynet->Connect("s1");
    // No Tick has run yet, so a connection is reported at once and not from a timer.
    EXPECT_EQ(first_sink->lines, Lines{"2:EnetConnect(s1)"});
    EXPECT_EQ(second_sink->lines, Lines{"2:EnetConnect(s1)"});

    // Releasing one object leaves the shared window and its timers to the other.
    first.reset();
    ASSERT_TRUE(win::IsWindow(MessageRecWindow()));
    // The leading "s1S|" names the sender and is removed. The rest keeps its own bar, so the event
    // carries "hello|1" and, as a second argument, "s1".
    fake_.relaynet->Text("s1S|hello|1");
    fake_.engine->UdpHandleMessage("group text");
    Tick();
    fake_.relaynet->Disconnect("s1");
    // The seat's text was handed in before the group text but is reported after it: the order of
    // arrival is not kept between the two paths.
    EXPECT_EQ(second_sink->lines,
              (Lines{"2:EnetConnect(s1)", "7:EnetUDPMsgReceive(group text)",
                     "6:EnetTCPMsgReceive(hello|1,s1)", "4:EnetDisconnect(s1)"}));
    // Only the connection from before the release is there; a released object raises nothing more.
    EXPECT_EQ(first_sink->lines.size(), 1u);

    // The handle is fetched while an object still keeps the window alive, so that the check after
    // the release asks about that very window.
    const win::Hwnd window = MessageRecWindow();
    second.reset();
    EXPECT_FALSE(win::IsWindow(window)) << "the last object takes the window with it";
}

TEST_F(PublicClass, ErrorsOfTheEngineArriveAsTheErrorEvent) {
    std::shared_ptr<Sink> sink;
    auto object = Make(&sink);
    ASSERT_TRUE(com::Call(*object, "StartServer")->ToBool());
    for (int i = 1; i <= 301; ++i) fake_.relaynet->Connect("s" + std::to_string(i));
    // 300 connections and one error: client 301 gets no connect event. Its overflow event comes
    // only with the Tick below.
    ASSERT_EQ(sink->lines.size(), 301u);
    // rfind with position 0 can match only at the start, so this tests for a prefix and leaves the
    // error text open.
    EXPECT_EQ(sink->lines.back().rfind("8:Error(", 0), 0u) << sink->lines.back();
    Tick();
    EXPECT_EQ(sink->lines.back(), "1:EnetClientOverFlow(s301)");
}

}  // namespace
}  // namespace hubcast
