// The console's screen cast and tablet windows, offscreen: the cast windows
// with the real receiver library, the screen-sender peer and the student
// peer as the tablet after the console's real start-up; the lecture screen's
// strips around the cast; the tablet window and the QR pop-up driven by
// their control names; the premium recorder on the console's timers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QImage>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "comm/communicate.h"
#include "comm/window_posts.h"
#include "console/cast_area.h"
#include "console/cast_window_factory.h"
#include "console/lecture_screen_standin.h"
#include "console/mirrorcast_wnd.h"
#include "console/recording_bindings.h"
#include "console/tablet_qrcode_wnd.h"
#include "console/tablet_wnd.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "msgservice_peer/main_log_lines.h"
#include "platform/win/clock.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "sender_process.h"
#include "shell/mac_list.h"
#include "shell/qr_code_bmp.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "student_peer/student_peer.h"

namespace lectern {
namespace {

namespace win = crest::win;
namespace ui = crest::ui;
namespace drive = crest::harness::drive;
using crest::cast::testing::SenderProcess;
using crest::harness::kUiDeadline;
using crest::harness::WaitUntilUi;
using namespace std::chrono_literals;

// Registered during static initialisation, so googletest sets the peer up before the first test
// and later deletes it. The tests borrow this pointer and must not delete it.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// The recording bindings, with the QR picture really written.
class QrBindings final : public RecordingBindings {
  public:
    // The inherited call runs for its record, which a test reads back with CallsTo, and its result
    // is dropped: the caller gets the real writer's answer. The namespace qualifier matters, as
    // the bare name would find this method again and recurse without end.
    bool GenerateQRCodeBmp(const std::string& text, const std::string& path) override {
        RecordingBindings::GenerateQRCodeBmp(text, path);
        return lectern::GenerateQRCodeBmp(text, path);
    }
};

std::vector<std::string> SenderFrom(const std::string& address) {
    return {"--from", address, "--width",      "320", "--height", "240",
            "--fps",  "10",    "--hold-input", "1",   "--frames", "20"};
}

// Set CONSOLE_PNG_DIR to collect the grabbed pictures in a directory of your own; otherwise they
// go to the test's temporary one.
std::string PngDir(const crest::harness::TempDir& dir) {
    const char* keep = std::getenv("CONSOLE_PNG_DIR");
    return keep ? keep : dir.path();
}

class ConsoleCastTest : public crest::harness::UiTest {
  protected:
    // Registry values, factories and screen size have to be in place before Make builds the
    // console, so they are set here while Make is left to each test.
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure here ends SetUp and skips the test body, yet TearDown still runs. It
        // therefore has to cope with a logic_ that was never made.
        ASSERT_TRUE(g_peer->Reset());
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp");
        WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1");
        WriteRegString(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port()));
        RegisterCastWindowFactory(MakeCastWindowFactory());
        RegisterLectureScreenFactory(lectures_);
        // A fixed screen size lets the tests compare window rectangles and cursor positions
        // exactly, whatever display they run on.
        g_nScreenWidth = 1280;
        g_nScreenHeight = 720;
        cast_options_.receiver.port = crest::harness::FreeLoopbackPort();
    }
    // The view lets go of the logic before the logic is destroyed, so it is never left with a
    // dangling pointer. The factories are withdrawn after the console that may use them is gone.
    void TearDown() override {
        view_.Attach(nullptr);
        logic_.reset();
        RegisterCastWindowFactory(nullptr);
        RegisterLectureScreenFactory(nullptr);
        UiTest::TearDown();
    }
    // The console with its real cast area; `started` runs the real start-up
    // (the hub, the classroom server, the cast windows).
    MainWndLogic& Make(bool started) {
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        options.areas = [this](MainWndLogic& logic) {
            ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_, answers_);
            // The other areas just record their calls; this one is real. Ownership passes to the
            // console's areas, and cast_ keeps a plain pointer for the tests to call.
            auto cast = std::make_unique<ConsoleCast>(logic, cast_options_);
            cast_ = cast.get();
            areas.cast = std::move(cast);
            return areas;
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        if (started) logic_->ConnectPlatformServices();
        return *logic_;
    }
    template <class T>
    T* Window(const char* title) {
        // Looks the window up afresh on each call, because the cast windows are created and
        // destroyed during a test. CastShown and CastHidden check the result for null.
        return ui::FromHandle<T>(win::FindWindowByTitle(title));
    }
    // The lesson's flag has to agree with both windows, so a half-finished switch does not count
    // as shown.
    bool CastShown() {
        auto* cast = Window<CMirrorcastWnd>("MirrorcastWnd");
        auto* ctrl = Window<CMirrorcastCtrlWnd>("MirrorcastCtrlWnd");
        return cast && ctrl && cast->IsVisible() && ctrl->IsVisible() &&
               logic_->Console().CopyLesson().m_bScreenCastShown;
    }
    // Not the opposite of CastShown: both windows must exist here too. Before they are created, or
    // while one of the two is visible, both checks are false.
    bool CastHidden() {
        auto* cast = Window<CMirrorcastWnd>("MirrorcastWnd");
        auto* ctrl = Window<CMirrorcastCtrlWnd>("MirrorcastCtrlWnd");
        return cast && ctrl && !cast->IsVisible() && !ctrl->IsVisible() &&
               !logic_->Console().CopyLesson().m_bScreenCastShown;
    }
    // Posts the code and then drains the queue, so its handler has run by the time this returns.
    // In these tests 1 prepares the hidden windows, 2 shows them and 3 hides them.
    void PostCode(std::int16_t code) {
        crest::comm::PostScreenCastCode(view_.Window(), code);
        drive::ProcessEvents();
    }

    crest::harness::TempDir dir_{"console-cast"};
    std::shared_ptr<QrBindings> bindings_ = std::make_shared<QrBindings>();
    // Shared with the registered factory, so a test can set the viewers' state and read the call
    // log while the console uses the same object.
    std::shared_ptr<StandInLectureFactory> lectures_ = std::make_shared<StandInLectureFactory>();
    testing::RecordingAnswers answers_{.logged_in = true};
    testing::CallRecord record_;
    testing::FakeMainWndView view_;
    // Make hands these to the cast area as it builds it, so a test has to change them before it
    // calls Make.
    CastOptions cast_options_;
    // Not owned. It points into the areas of logic_ and is stale once logic_ is reset, until the
    // next Make sets it again.
    ConsoleCast* cast_ = nullptr;
    // Declared last so that it is destroyed first, while the view, records and options that the
    // console refers to still exist.
    std::unique_ptr<MainWndLogic> logic_;
};

// One long story whose steps build on each other: refusal before pairing, pairing, streaming,
// showing, closing, losing the tablet and the exit. Moving a step changes the state that the later
// ones rely on.
TEST_F(ConsoleCastTest, TheCastOfThePairedTabletShowsAndItsCloseButtonTellsTheTablet) {
    MainWndLogic& logic = Make(true);
    // The start-up prepared the windows, hidden, and a receiver that takes
    // no sender while no tablet is paired.
    ASSERT_TRUE(WaitUntilUi([&] { return CastHidden(); }));
    ASSERT_TRUE(cast_->Receiver().Loaded());
    const int cast_port = cast_options_.receiver.port;
    {
        // The sender is expected to end with status 3 when the receiver turns it away; the
        // stranger further down ends the same way.
        SenderProcess early(cast_port, SenderFrom("127.0.0.3"));
        EXPECT_EQ(early.Wait(kUiDeadline), 3);
    }

    // The tablet pairs by the QR code of an open tablet window.
    logic.Console().EditLogin([](LoginFields& l) {
        l.m_bLoggedIn = true;
        l.m_user.UserID = "T001";
    });
    // The list may already hold entries, so the test measures its growth instead of expecting a
    // fixed size. The process id in the address keeps it from matching one stored by another run.
    std::vector<std::string> macs_before;
    ReadMacsOfUser(MacListPath(), "T001", macs_before);
    const std::string mac = "AA-BB-CC-" + std::to_string(::getpid());
    // A bare window with the tablet window's title is enough to stand for the open pairing window.
    // Its handle is kept apart because the test asks about it after the console has closed it.
    auto pairing =
        std::make_unique<win::MessageWindow>(win::WindowSpec::Of("TabletWnd", "TabletWnd"),
                                             [](win::Message& m) { return win::DefWindowProc(m); });
    const win::Hwnd pairing_window = pairing->hwnd();
    crest::peers::StudentPeer tablet;
    ASSERT_TRUE(tablet.Connect("127.0.0.3", "127.0.0.1", logic.Classroom().m_nTcpPort));
    ASSERT_TRUE(tablet.Register());
    ASSERT_TRUE(tablet.WaitFor("T|PT_GetStudentInfo", kUiDeadline));
    ASSERT_TRUE(tablet.SendText("127.0.0.3S|MP_GET_PCINFO|" + mac + "|pad"));
    auto data = tablet.Receive(kUiDeadline);
    ASSERT_TRUE(data);
    // The answer must carry the cast port followed by the screen size from SetUp, which is how the
    // tablet learns where to send its picture.
    EXPECT_NE(data->find("|" + std::to_string(cast_port) + "|1280|720|"), std::string::npos)
        << *data;
    ASSERT_TRUE(tablet.SendText("127.0.0.3S|PC_GeneralConnect|" + mac + "|pad"));
    // Pairing has two effects to wait for: the receiver now accepts the tablet's address, and the
    // pairing window is gone. Either may come first.
    ASSERT_TRUE(WaitUntilUi([&] {
        return cast_->Receiver().ClientFilter() == "127.0.0.3" && !win::IsWindow(pairing_window);
    }));
    pairing.reset();
    EXPECT_TRUE(tablet.WaitFor("T|PT_GeneralFileList|0|0|**0", kUiDeadline));
    std::vector<std::string> macs_after;
    ReadMacsOfUser(MacListPath(), "T001", macs_after);
    EXPECT_EQ(macs_after.size(), macs_before.size() + 1);
    EXPECT_EQ(macs_after.back(), mac);

    // Only the tablet's address may cast.
    {
        SenderProcess stranger(cast_port, SenderFrom("127.0.0.4"));
        EXPECT_EQ(stranger.Wait(kUiDeadline), 3);
    }
    // Lives until the end of the test on purpose: the step that loses the tablet needs a cast that
    // still reaches the receiver.
    SenderProcess stream(cast_port, SenderFrom("127.0.0.3"));
    ASSERT_TRUE(
        WaitUntilUi([&] { return crest::comm::GetScreenCastState(cast_->Receiver()) == 0; }));

    // The tablet starts casting: both windows over everything.
    ASSERT_TRUE(tablet.SendText("127.0.0.3S|MP_START_SCREEN"));
    ASSERT_TRUE(WaitUntilUi([&] { return CastShown(); }));
    auto* ctrl = Window<CMirrorcastCtrlWnd>("MirrorcastCtrlWnd");
    EXPECT_EQ(Window<CMirrorcastWnd>("MirrorcastWnd")->GetRect(), (win::Rect{0, 0, 1280, 720}));
    // The 80 by 80 button window sits 5 pixels from the bottom right corner: 1280 - 80 - 5 = 1195
    // and 720 - 80 - 5 = 635.
    EXPECT_EQ(ctrl->GetRect(), (win::Rect{1195, 635, 80, 80}));
    EXPECT_TRUE(ctrl->IsTopmost());
    EXPECT_TRUE(drive::SaveGrab(*ctrl, PngDir(dir_) + "/mirrorcast-ctrl.png"));

    // The close button hides them and tells the tablet to stop.
    ASSERT_TRUE(drive::Click(*ctrl, "CloseBtn"));
    ASSERT_TRUE(WaitUntilUi([&] { return CastHidden(); }));
    EXPECT_TRUE(tablet.WaitFor("T|MT_PCSCREEN_EXIT", kUiDeadline));
    PostCode(3);  // hidden already: stays so
    EXPECT_TRUE(CastHidden());

    // A tablet lost while its cast still reaches the receiver keeps the windows.
    ASSERT_TRUE(tablet.SendText("127.0.0.3S|MP_START_SCREEN"));
    ASSERT_TRUE(WaitUntilUi([&] { return CastShown(); }));
    // Drops only the tablet's classroom connection; the sender process keeps streaming.
    tablet.Reset();
    ASSERT_TRUE(WaitUntilUi([&] { return logic.Classroom().TabletAddress().empty(); }));
    // The address is emptied before any message about the loss need have been handled. Draining
    // the queue gives a wrong hide the chance to happen before the check.
    drive::ProcessEvents();
    EXPECT_TRUE(CastShown());

    // The exit stops the receiver and closes both windows.
    cast_->CloseScreenCast();
    // The receiver is unloaded by the time CloseScreenCast returns, whereas the windows may take a
    // few more events to go.
    EXPECT_FALSE(cast_->Receiver().Loaded());
    EXPECT_TRUE(WaitUntilUi([&] { return win::FindWindowByTitle("MirrorcastWnd") == 0; }));
}

TEST_F(ConsoleCastTest, AMissingReceiverLibraryLeavesTheWindowsAndNothingToStop) {
    // The path lies in the fresh temporary directory, where no such file exists, so loading is
    // bound to fail.
    cast_options_.receiver.library_path = dir_.File("Mirrorcast/libmirrorcast.so");
    crest::peer::MainLogLines log;
    Make(false);
    PostCode(1);
    // The failed load is logged once, but the windows are still created. Showing them does not
    // depend on a receiver.
    ASSERT_TRUE(WaitUntilUi([&] { return CastHidden(); }));
    EXPECT_EQ(log.Count("投屏动态库加载失败！"), 1);
    EXPECT_FALSE(cast_->Receiver().Loaded());
    PostCode(1);  // the windows exist: nothing more
    PostCode(2);
    EXPECT_TRUE(CastShown());
    cast_->CloseScreenCast();
    // With no library loaded there is no cast to stop, so the exit must not log that one was
    // stopped.
    EXPECT_FALSE(log.Has("投屏停止"));
}

// Runs the same show and hide twice, with the lecture screen minimised and not, because the
// console makes room for the cast differently in each case.
TEST_F(ConsoleCastTest, ShowingTheCastMovesTheLectureScreenOutOfItsWay) {
    for (const bool minimised : {true, false}) {
        // Log, viewers and view are shared by both rounds. The log is emptied and the previous
        // console destroyed, so that the second round sees nothing of the first.
        lectures_->log()->Clear();
        lectures_->viewers().minimised = minimised;
        view_.Attach(nullptr);
        logic_.reset();
        MainWndLogic& logic = Make(false);
        PostCode(2);  // before the windows exist: nothing
        EXPECT_EQ(win::FindWindowByTitle("MirrorcastWnd"), 0u);
        PostCode(1);
        // Runs inside the lecture screen's modal loop.
        win::MessageWindow during(win::WindowSpec::Of("Helper", "during"), [&](win::Message& m) {
            // This handler is the way to act while RunLectureScreen blocks: the modal loop
            // delivers the message, and the cast is shown and hidden from inside it.
            if (m.id == win::kWmUser) {
                PostCode(2);
                EXPECT_TRUE(CastShown());
                PostCode(3);
                EXPECT_TRUE(CastHidden());
                // Ends the modal loop. Without it RunLectureScreen would not return and the test
                // would hang.
                logic.ClassWnd()->ExitClass(false);
            }
            return win::DefWindowProc(m);
        });
        // Posted before the modal call, since nothing after that call runs until the lecture ends.
        // The message waits in the queue until the loop picks it up.
        win::PostMessage(during.hwnd(), win::kWmUser);
        // The stand-in lecture screen runs modally until its exit.
        lectures_->viewers().minimised = minimised;
        logic.RunLectureScreen();
        const auto calls = lectures_->log()->Calls();
        const auto has = [&](const std::string& call) {
            return std::find(calls.begin(), calls.end(), call) != calls.end();
        };
        // The two ways exclude each other: a minimised lecture screen is brought back to the
        // class, while a visible one has its tool strips lowered for the cast and raised
        // afterwards.
        EXPECT_EQ(has("ReturnToClass()"), minimised);
        EXPECT_EQ(has("LowerToolStrips"), !minimised);
        EXPECT_EQ(has("RaiseToolStrips"), !minimised);
        cast_->CloseScreenCast();
        // The next round begins by checking that no cast window exists, so this round's windows
        // have to be gone first.
        WaitUntilUi([&] { return win::FindWindowByTitle("MirrorcastWnd") == 0; });
    }
}

TEST_F(ConsoleCastTest, TheTabletWindowShowsTheQrCodeAndAKeyThatStaysAscii) {
    MainWndLogic& logic = Make(false);
    g_strLocalIP = "127.0.0.1";
    logic.Console().EditPlatform([&](PlatformFields& p) { p.m_folders.Temp = dir_.path(); });
    bool checked = false;
    // The checks are registered before the click because the click does not return until the
    // window closes. The flag proves that they ran at all; otherwise a window that never opened
    // would pass unnoticed.
    crest::harness::WhenShown<CTabletWnd>("TabletWnd", [&](CTabletWnd& w) {
        checked = true;
        auto* edit = w.Find<ui::Edit>("PassWordEdit");
        ASSERT_NE(edit, nullptr);
        const std::string key = edit->GetText();
        {
            // The key is shared with the classroom side and read under its mutex. The inner block
            // releases the lock before the typing and the refresh below, which may need it.
            std::lock_guard lock(logic.Classroom().tablet_mutex);
            EXPECT_EQ(logic.Classroom().m_strTabletKey, key);
        }
        const int number = std::stoi(key);
        EXPECT_TRUE(number >= 1000 && number <= 9999) << key;
        // The doubled slash is part of the expected text, since the comparison is by string. The
        // file system treats it as one, so the picture is later opened with a single slash.
        EXPECT_EQ(w.Find<ui::Label>("QRcodeLab")->BkImage(), dir_.path() + "//QRcode.bmp");
        EXPECT_TRUE(drive::SaveGrab(w, PngDir(dir_) + "/tablet-wnd.png"));

        // The typed characters are not ASCII, so the field drops them and the key stays as it was.
        EXPECT_TRUE(drive::Type(w, "PassWordEdit", "平板"));
        EXPECT_EQ(edit->GetText(), key);

        ASSERT_TRUE(drive::Click(w, "RefreshBtn"));
        std::lock_guard lock(logic.Classroom().tablet_mutex);
        // Compares the stored key with the one shown and not with the earlier key, because a
        // random draw may repeat.
        EXPECT_EQ(logic.Classroom().m_strTabletKey, edit->GetText());
        // "TabletPCBtn" again closes the open window.
        logic.OnNotify("click", "TabletPCBtn", "");
    });
    logic.OnNotify("click", "TabletPCBtn", "");
    EXPECT_TRUE(checked);
    EXPECT_EQ(win::FindWindowByTitle("TabletWnd"), 0u);
    EXPECT_TRUE(view_.calls.Has("SetVisible(BkControl,0)"));
    // The QR text is this PC's address and classroom port; the picture a BMP.
    const auto qr = bindings_->CallsTo("GenerateQRCodeBmp");
    ASSERT_FALSE(qr.empty());
    EXPECT_EQ(qr[0].args, (std::vector<std::string>{
                              "CRQRCODE|127.0.0.1|" + std::to_string(logic.Classroom().m_nTcpPort),
                              dir_.path() + "//QRcode.bmp"}));
    std::ifstream bmp(dir_.path() + "/QRcode.bmp", std::ios::binary);
    // Zeroed so that a missing or short file leaves bytes that cannot equal "BM", instead of
    // leaving them undefined.
    char magic[2] = {};
    bmp.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    // Each opening publishes the new key; so does the refresh.
    EXPECT_GE(record_.Count("Messaging.StartInClassInfoThread"), 2);
}

// Drawing is tested in two parts: a scripted source shows that each opening takes a new key, then
// the real source is checked for range and variety.
TEST_F(ConsoleCastTest, EachOpeningOfATabletWindowDrawsANewKey) {
    MainWndLogic& logic = Make(false);
    logic.Console().EditPlatform([&](PlatformFields& p) { p.m_folders.Temp = dir_.path(); });
    std::vector<int> keys = {4321, 8765};
    std::size_t next = 0;
    std::vector<std::string> shown;
    for (int i = 0; i < 2; ++i) {
        // Each window is destroyed at the end of its round, so the second opening is a new window.
        // The index moves on with each draw: 0 gives 4321 and 1 gives 8765.
        ui::Owned<CTabletWnd> window(logic, [&] { return keys[next++ % keys.size()]; });
        ASSERT_NE(window.Create(view_.Window(), "TabletWnd", {}), 0u);
        shown.push_back(window.Find<ui::Edit>("PassWordEdit")->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"4321", "8765"}));
    // The system's random source: its keys are four digits and do not repeat one value.
    std::set<int> drawn;
    for (int i = 0; i < 64; ++i) {
        const int key = RandomPairingKey();
        ASSERT_TRUE(key >= 1000 && key <= 9999) << key;
        drawn.insert(key);
    }
    // Duplicates among the 64 draws are allowed. The check fails only when every draw gave the
    // same number.
    EXPECT_GT(drawn.size(), 1u);
}

// The right tool strip that opened the pop-up, as the pop-up sees it.
class FakeStrip final : public TabletQRCodeStrip {
  public:
    // Keeps each image in order, so a test can check both which image was set and that it was set
    // once.
    void SetTabletButtonImage(const std::string& image) override { images.push_back(image); }
    bool IsHoverExpanded() const override { return hover; }
    void ClearHoverExpanded() override { hover = false; }
    std::vector<std::string> images;
    bool hover = false;
};

// Five wrong keys void the key: the open pairing window shows a new one,
// which is kept and published; without a window the new key is kept.
TEST_F(ConsoleCastTest, AKeyTriedWronglyFiveTimesIsReplacedAndShown) {
    // The real start-up is needed here because the wrong keys go straight to the hub, which the
    // test requires to exist.
    MainWndLogic& logic = Make(true);
    logic.Console().EditPlatform([&](PlatformFields& p) { p.m_folders.Temp = dir_.path(); });
    logic.Console().EditLogin([](LoginFields& l) { l.m_bLoggedIn = true; });
    crest::comm::CCommunicate* hub = logic.Hub();
    ASSERT_NE(hub, nullptr);
    const auto key = [&] {
        std::lock_guard lock(logic.Classroom().tablet_mutex);
        return logic.Classroom().m_strTabletKey;
    };
    // Calls the hub directly as if a tablet had sent the message, then drains the queue so that
    // what the hub posted to the window has been handled. The guess 0000 lies outside the range of
    // drawn keys, 1000 to 9999, and so cannot match.
    const auto guess_wrongly = [&](int times) {
        for (int i = 0; i < times; ++i)
            hub->OnTabletKeyConnect("MT|MT_MobileConnect|AA-01|x|3|0000");
        drive::ProcessEvents();
    };
    FakeStrip strip;
    struct Case {
        const char* window;
        const char* control;
    } cases[] = {{"TabletQRCodeWnd", "SecretKeyLab"}, {"TabletWnd", "PassWordEdit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Fresh for each case: opening the window draws 4321, and the fifth wrong guess must draw
        // 8765.
        std::vector<int> keys = {4321, 8765};
        std::size_t next = 0;
        const auto draw = [&] { return keys[next++ % keys.size()]; };
        std::unique_ptr<ui::Owned<CTabletWnd>> tablet_wnd;
        win::Hwnd window = 0;
        // The two windows are opened differently: the tablet window is owned by this test, while
        // the pop-up comes back as a bare handle. From here on both are handled through the handle
        // alone.
        if (std::string(c.window) == "TabletWnd") {
            tablet_wnd = std::make_unique<ui::Owned<CTabletWnd>>(logic, draw);
            window = tablet_wnd->Create(view_.Window(), "TabletWnd", {});
        } else {
            window = OpenTabletQRCodeWnd(logic, strip, 0, {900, 200, 325, 314}, draw);
        }
        ASSERT_NE(window, 0u);
        auto* skinned = ui::FromHandle<ui::SkinnedWindow>(window);
        ASSERT_NE(skinned, nullptr);
        const auto shown = [&] { return skinned->FindControl(c.control)->GetText(); };
        ASSERT_EQ(shown(), "4321");
        // Counted after the opening, which publishes a key itself, so that the difference below
        // belongs to the replacement alone.
        const int published = record_.Count("Messaging.StartInClassInfoThread");

        // Tests the limit from both sides: four wrong guesses leave 4321 in place, and the fifth
        // replaces it and publishes exactly once.
        guess_wrongly(4);
        EXPECT_EQ(key(), "4321");
        guess_wrongly(1);
        EXPECT_TRUE(WaitUntilUi([&] { return shown() == "8765"; })) << shown();
        EXPECT_EQ(key(), "8765");
        EXPECT_EQ(record_.Count("Messaging.StartInClassInfoThread"), published + 1);
        // The window must be gone before the next case opens its own, and before the last step,
        // which needs no pairing window at all.
        win::DestroyWindow(window);
        drive::ProcessEvents();
    }
    // No pairing window: the voided key is renewed all the same.
    guess_wrongly(5);
    // No scripted source is in play here, so the new key's value is unknown and only its presence
    // can be checked.
    EXPECT_TRUE(WaitUntilUi([&] { return !key().empty(); }));
}

TEST_F(ConsoleCastTest, AClickOutsideTheQrPopUpClosesIt) {
    MainWndLogic& logic = Make(false);
    logic.Console().EditPlatform([&](PlatformFields& p) { p.m_folders.Temp = dir_.path(); });
    logic.Console().EditLogin([](LoginFields& l) { l.m_strLayoutSide = "2"; });
    for (const bool hover : {false, true}) {
        FakeStrip strip;
        strip.hover = hover;
        // Position and size, so the pop-up covers x from 900 to 1225 and y from 200 to 514. The
        // point (1000, 300) is inside it and (100, 400) lies to its left.
        const win::Rect rect{900, 200, 325, 314};
        const win::Hwnd popup = OpenTabletQRCodeWnd(logic, strip, 0, rect);
        ASSERT_NE(popup, 0u);
        auto* window = ui::FromHandle<CTabletQRCodeWnd>(popup);
        ASSERT_NE(window, nullptr);
        const std::string key = window->Find<ui::Label>("SecretKeyLab")->GetText();
        {
            std::lock_guard lock(logic.Classroom().tablet_mutex);
            EXPECT_EQ(logic.Classroom().m_strTabletKey, key);
        }
        if (!hover) {
            EXPECT_TRUE(drive::SaveGrab(*window, PngDir(dir_) + "/tablet-qrcode-wnd.png"));
        }

        EXPECT_NE(drive::ClickScreen(QPoint(1000, 300)), nullptr);  // inside: its controls have it
        drive::ProcessEvents();
        ASSERT_TRUE(win::IsWindow(popup));
        EXPECT_TRUE(strip.images.empty());

        // Starts recording after the inside click, so only cursor moves caused by the closing
        // click are counted.
        drive::CursorMoves moves;
        EXPECT_NE(drive::ClickScreen(QPoint(100, 400)), nullptr);
        ASSERT_TRUE(WaitUntilUi([&] { return !win::IsWindow(popup); }));
        // Closing sets the button back to its first image exactly once and clears the strip's
        // hover state, whether or not it was expanded.
        EXPECT_EQ(strip.images, std::vector<std::string>{kTabletButtonFirstImage});
        EXPECT_FALSE(strip.hover);
        if (hover) {
            // Only a strip expanded by hovering makes the pop-up move the cursor, here to x =
            // 1272, just inside the right edge of the screen.
            ASSERT_EQ(moves.Moves().size(), 1u);
            EXPECT_EQ(moves.Moves()[0].x(), 1280 - 8);
        } else {
            EXPECT_TRUE(moves.Moves().empty());
        }
    }
}

// Plays the premium recorder: keeps every byte it is sent.
class RecorderListener {
  public:
    // The thread starts in the body, after all members have been initialised. This matters because
    // mutex_ and bytes_ are declared after thread_ and the thread uses both.
    RecorderListener() {
        fd_ = crest::harness::ListenOnLoopback(&port_);
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                // The 20 ms limit lets the loop look at stop_ regularly even when nobody connects.
                if (::poll(&p, 1, 20) <= 0) continue;
                const int client = ::accept(fd_, nullptr, nullptr);
                char byte;
                // Reads until the other side closes its connection and does not look at stop_
                // meanwhile. A connection left open would therefore block the join in the
                // destructor.
                while (client >= 0 && ::recv(client, &byte, 1, 0) == 1) {
                    std::lock_guard lock(mutex_);
                    bytes_ += byte;
                }
                if (client >= 0) ::close(client);
            }
        });
    }
    // The order matters: raise the flag, wait for the thread, then close the socket, so the thread
    // never polls a closed descriptor.
    ~RecorderListener() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }
    std::string Bytes() {
        std::lock_guard lock(mutex_);
        return bytes_;
    }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::string bytes_;
};

TEST_F(ConsoleCastTest, ThePremiumStartRepeatsOnItsTimerUntilTheStop) {
    RecorderListener recorder;
    MainWndLogic& logic = Make(true);
    // Installed after the start-up and before the recording begins, so the repeat timer runs on a
    // clock that the test moves by hand.
    auto clock = win::UseManualClock();
    logic.Console().EditPlatform([&](PlatformFields& p) {
        // The recorder is the fourth entry. The first three just fill the places before it, and
        // the shorter list further down shows that nothing is sent without a fourth.
        p.m_room.recordServerIp = {"10.0.0.1", "10.0.0.2", "10.0.0.3",
                                   "127.0.0.1:" + std::to_string(recorder.port())};
    });
    cast_->SwitchPremiumRecording(1);
    EXPECT_EQ(logic.Console().CopyLesson().m_nPremiumState, 1);
    ASSERT_TRUE(WaitUntilUi([&] { return recorder.Bytes() == "\x01"; }));
    // One step of 120 seconds must bring exactly one more start byte.
    clock->Advance(120000ms);
    ASSERT_TRUE(WaitUntilUi([&] { return recorder.Bytes() == "\x01\x01"; }));
    cast_->SwitchPremiumRecording(2);
    EXPECT_EQ(logic.Console().CopyLesson().m_nPremiumState, 2);
    // The length is given because the last byte is zero: built from the bare literal, the string
    // would end there and hold two bytes instead of three.
    ASSERT_TRUE(WaitUntilUi([&] { return recorder.Bytes() == std::string("\x01\x01\x00", 3); }));
    // Twice the earlier step, so a surviving timer would add another start byte and the final
    // comparison would fail.
    clock->Advance(240000ms);  // the timer is gone
    drive::ProcessEvents();
    // Three entries: nothing is sent, the state follows the kind.
    logic.Console().EditPlatform([](PlatformFields& p) {
        p.m_room.recordServerIp = {"1", "2", "3"};
    });
    cast_->SwitchPremiumRecording(1);
    EXPECT_EQ(logic.Console().CopyLesson().m_nPremiumState, 1);
    logic_.reset();  // the hub's recorder ends its threads
    // Compared after the console is gone, when nothing can send any more. It covers both the
    // stopped timer and the start with three entries.
    EXPECT_EQ(recorder.Bytes(), std::string("\x01\x01\x00", 3));
    // Takes the manual clock out again, so that later tests do not run on a clock that stands
    // still.
    win::SetClock(nullptr);
}

}  // namespace
}  // namespace lectern
