// The receiver binding with the real libmirrorcast.so from the "Mirrorcast"
// folder beside the test program, fed by the screen-sender peer from the
// tablet's loopback address.
#include <gtest/gtest.h>

#include "comm/screen_cast_binding.h"
#include "comm/tablet_pairing.h"
#include "harness/free_port.h"
#include "msgservice_peer/main_log_lines.h"
#include "platform/win/message_window.h"
#include "sender_process.h"
#include "server_fixture.h"

namespace crest::comm::testing {
namespace {

using crest::cast::testing::SenderProcess;

// The screen-cast window the receiver is started on (it draws nothing offscreen).
class CastHost {
  public:
    win::Hwnd hwnd() const { return window_.hwnd(); }

  private:
    win::MessageWindow window_{win::WindowSpec::Of("MirrorcastWnd", "MirrorcastWnd"),
                               [](win::Message& m) { return win::DefWindowProc(m); }};
};

// The sender's command line. Only the address it connects from varies, and that is what the
// receiver's filter compares.
std::vector<std::string> SenderFrom(const std::string& address) {
    return {"--from", address, "--width",      "320", "--height", "240",
            "--fps",  "10",    "--hold-input", "1",   "--frames", "20"};
}

// Empty when no library is loaded, -1 when the receiver has no sender connected, and 0 while one
// is connected.
std::optional<int> State(ScreenCastBinding& binding) { return GetScreenCastState(binding); }

TEST(ScreenCastBindingTest, TheReceiverAcceptsOnlyTheSenderOfItsFilter) {
    CastHost host;
    ScreenCastBinding binding;
    ScreenCastSettings settings;
    // Chosen at run time, so the test does not depend on a fixed port being free.
    settings.port = crest::harness::FreeLoopbackPort();
    crest::peer::MainLogLines log;
    // Init loads the library and sets the filter address; Run then starts the receiver, so the two
    // must come in this order.
    InitScreenCast(host.hwnd(), binding, settings, "127.0.0.3");
    RunScreenCast(binding);
    ASSERT_TRUE(binding.Loaded());
    EXPECT_TRUE(log.Has("投屏初始化成功！"));
    EXPECT_EQ(State(binding), -1);

    SenderProcess stranger(settings.port, SenderFrom("127.0.0.4"));
    ASSERT_TRUE(stranger.started());
    EXPECT_EQ(stranger.Wait(kDeadline), 3);  // closed by the receiver
    // The refused sender leaves no trace: the state is still that of a receiver without a cast.
    EXPECT_EQ(State(binding), -1);

    SenderProcess tablet(settings.port, SenderFrom("127.0.0.3"));
    // The sender is a process of its own, so its connection has to be waited for.
    ASSERT_TRUE(Eventually([&] { return State(binding) == 0; }));

    // Stopping also unloads the library, which is why the state becomes empty and does not return
    // to -1.
    StopScreenCast(binding);
    EXPECT_FALSE(binding.Loaded());
    EXPECT_EQ(State(binding), std::nullopt);
    EXPECT_TRUE(log.Has("投屏停止播放成功！"));
}

TEST(ScreenCastBindingTest, AMissingLibraryIsLoggedAndAStopDoesNothing) {
    CastHost host;
    ScreenCastBinding binding;
    ScreenCastSettings settings;
    // Nothing exists at this path, so loading fails; Init logs that once and leaves the binding
    // unloaded.
    settings.library_path = "/nonexistent/Mirrorcast/libmirrorcast.so";
    crest::peer::MainLogLines log;
    InitScreenCast(host.hwnd(), binding, settings, "127.0.0.3");
    EXPECT_EQ(log.Count("投屏动态库加载失败！"), 1);
    EXPECT_FALSE(binding.Loaded());
    // Without a library both calls return with nothing done, and neither a start nor a stop is
    // logged.
    RunScreenCast(binding);
    StopScreenCast(binding);
    EXPECT_FALSE(log.Has("投屏停止"));
    EXPECT_FALSE(log.Has("投屏开始播放"));
    // A null host starts nothing either.
    ScreenCastBinding unhosted;
    InitScreenCast(0, unhosted, ScreenCastSettings{}, "");
    EXPECT_FALSE(unhosted.Loaded());
}

// A tablet whose connection drops while its cast still reaches the receiver
// is forgotten, and the cast windows stay; once the cast has ended too, the
// next lost tablet hides them.
class LostTabletTest : public ServerFixture {
  protected:
    // Installs the real TabletPairing. It shares `receiver` with the test, so it sees the state of
    // the cast that the test starts and ends.
    std::unique_ptr<TabletHandlers> Tablets() override {
        return std::make_unique<TabletPairing>(*hub, tablet_owner, receiver);
    }
    // Reports a logged-in teacher with the pairing window open, which lets the pairing go through.
    // Of the commands it receives, it keeps only the screen-cast codes, as decimal text.
    struct Owner final : TabletOwner {
        TabletContext Tablet() override {
            TabletContext c;
            c.logged_in = true;
            c.pairing_window_open = true;
            return c;
        }
        void ClosePairingWindows() override {}
        void ResetTabletButton() override {}
        void PostScreenCast(int code) override { calls.Add(std::to_string(code)); }
        void PostHostCommand(std::string) override {}
        void RememberTablet(const std::string&, const std::string&) override {}
        void ClearScreenCastShown() override {}
        CallLog calls;
    };
    // Goes through the whole pairing: the scan request, its reply, then the connect text. It
    // returns only after the server has stored the tablet's address, because losing the connection
    // earlier would not be the loss of a paired tablet.
    std::unique_ptr<peers::StudentPeer> PairedTablet() {
        auto tablet = Peer("127.0.0.3");
        EXPECT_TRUE(tablet->SendText("127.0.0.3S|MP_GET_PCINFO|AA|pad"));
        EXPECT_TRUE(tablet->Receive(kDeadline));
        EXPECT_TRUE(tablet->SendText("127.0.0.3S|PC_GeneralConnect|AA|pad"));
        EXPECT_TRUE(Eventually([&] { return owner.state.TabletAddress() == "127.0.0.3"; }));
        return tablet;
    }
    // Counts the posted code 3, the one that hides the cast windows.
    int HideCount() {
        const auto all = tablet_owner->calls.All();
        return static_cast<int>(std::count(all.begin(), all.end(), "3"));
    }

    std::shared_ptr<Owner> tablet_owner = std::make_shared<Owner>();
    std::shared_ptr<ScreenCastBinding> receiver = std::make_shared<ScreenCastBinding>();
    CastHost host;
};

TEST_F(LostTabletTest, TheCastWindowsStayWhileTheCastIsStillConnected) {
    ScreenCastSettings settings;
    settings.port = crest::harness::FreeLoopbackPort();
    InitScreenCast(host.hwnd(), *receiver, settings, "127.0.0.3");
    RunScreenCast(*receiver);

    auto tablet = PairedTablet();
    auto cast = std::make_unique<SenderProcess>(settings.port, SenderFrom("127.0.0.3"));
    // The cast must be connected before the tablet is lost, or the loss would hide the windows
    // straight away.
    ASSERT_TRUE(Eventually([&] { return GetScreenCastState(*receiver) == 0; }));
    tablet->Reset();
    // Waits until the tablet is forgotten; before that, a count of zero would say nothing about
    // how its loss was treated.
    ASSERT_TRUE(Eventually([&] { return owner.state.TabletAddress().empty(); }));
    EXPECT_EQ(HideCount(), 0);

    cast.reset();  // the cast ends as well
    // The receiver must have noticed the end of the cast before the next tablet is lost, or the
    // pairing could still find it connected and leave the windows up.
    ASSERT_TRUE(Eventually([&] { return GetScreenCastState(*receiver) == -1; }));
    // The first tablet is already forgotten, so another has to be paired for there to be one to
    // lose.
    tablet = PairedTablet();
    tablet->Reset();
    // One hide in all: the second loss causes it, and the first still has none.
    EXPECT_TRUE(Eventually([&] { return HideCount() == 1; }));
    EXPECT_TRUE(owner.state.TabletAddress().empty());
    StopScreenCast(*receiver);
}

}  // namespace
}  // namespace crest::comm::testing
