// Gatepass.OnlineUser as its client sees it: registered, created by ProgID
// and called by name through the component runtime, against the platform peer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "gatepass/login_window_launcher.h"
#include "harness/platform_peer_fixture.h"
#include "platform/com/runtime.h"
#include "platform/dl/library.h"
#include "platform/net/adapters.h"
#include "platform/registry/registry.h"
#include "platform/win/clock.h"
#include "platform/win/message_loop.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"

namespace {

using crest::com::Args;
using crest::com::HResult;
using crest::com::Variant;

constexpr const char* kService = "/UserMgr/Login/Api/Login.ashx";

// googletest takes ownership of the environment and sets it up before the first test, so g_peer is
// for access and must not be deleted.
auto* const g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// The window of this test: logs in with the peer's account, or fails to show.
class TestWindow : public gatepass::LoginWindowLauncher {
  public:
    // kClose stands for a user who shuts the window: it was shown, but no login was made.
    enum class Mode { kAccount, kClose, kCannotShow } mode = Mode::kAccount;
    // The host's state is copied before the mode is looked at, so a test can see what DoLogin
    // passed on even when the window fails. The result says whether the window could be shown, not
    // whether a login succeeded; the text set along with false ends up in the component's error.
    bool ShowModal(gatepass::LoginWindowHost& host, std::string* error) override {
        login_type = host.state().LoginType();
        other_types = host.state().OtherTypes();
        title = host.state().Title();
        if (mode == Mode::kCannotShow) {
            *error = "no screen for the login window";
            return false;
        }
        if (mode == Mode::kAccount)
            outcome = host.LoginWithAccount("teacher01", host.PasswordDigest("123456"), true);
        return true;
    }
    int login_type = 0;
    std::string other_types;
    std::string title;
    gatepass::AccountLoginResult outcome;
};

class OnlineUserTest : public ::testing::Test {
  protected:
    // GATEPASS_LIB must hold the path of the component library. Registration has to precede
    // Create, which finds the component by its ProgID.
    static void SetUpTestSuite() {
        const char* lib = std::getenv("GATEPASS_LIB");
        ASSERT_NE(lib, nullptr);
        crest::com::Error error;
        ASSERT_EQ(crest::com::RegisterServer(lib, &error), HResult::kOk) << error.text;
        std::string why;
        // release gives up ownership and nothing unloads the library, so set_launcher_ stays a
        // valid function pointer and the component's login state lasts through the suite.
        library_ = crest::dl::Library::Load(lib, &why).release();
        ASSERT_NE(library_, nullptr) << why;
        set_launcher_ = library_->FindAs<void(gatepass::LoginWindowLauncher*)>(
            "GatepassSetLoginWindowLauncher", &why);
        ASSERT_NE(set_launcher_, nullptr) << why;
    }

    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        crest::net::Adapter adapter;
        adapter.name = "eth0";
        // The last byte grows with each test, 01 for the first and 02 for the second, so each
        // appears as another machine.
        adapter.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, static_cast<std::uint8_t>(++serial_)};
        adapter.addresses = {{"10.0.0.1", "255.0.0.0"}};
        crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{adapter});
        // The component uses this pointer later, in DoLogin, but window_ dies with the test, so
        // TearDown has to take it back.
        set_launcher_(&window_);
        user_ = Create();
    }
    void TearDown() override {
        // The login belongs to the thread and outlives user_, so without this the next test could
        // begin logged in. The result is ignored because Logout answers false before InitDLL.
        if (user_) crest::com::Call(*user_, "Logout");
        set_launcher_(nullptr);
        crest::net::SetAdapterTableForTesting(std::nullopt);
    }

    // Returns null after recording a failure. The error is read just in that case, because
    // googletest evaluates the streamed text only when the expectation fails.
    static std::shared_ptr<crest::com::DispatchObject> Create() {
        auto made = crest::com::CreateObject("Gatepass.OnlineUser");
        EXPECT_TRUE(made) << made.error().text;
        return made ? made.value() : nullptr;
    }
    static Variant Get(crest::com::DispatchObject& o, const char* name) {
        auto v = crest::com::GetProperty(o, name);
        EXPECT_TRUE(v) << name << ": " << v.error().text;
        return v ? v.value() : Variant();
    }
    // False means either that the method answered false or that the call failed. The second also
    // records a failure, so an EXPECT_FALSE on the result cannot hide a broken call.
    static bool CallBool(crest::com::DispatchObject& o, const char* name, Args args = {}) {
        auto v = crest::com::Call(o, name, std::move(args));
        EXPECT_TRUE(v) << name << ": " << v.error().text;
        return v && v.value().ToBool();
    }
    // The arguments go by reference to local copies that live until the call returns. What the
    // component writes back stays in those copies; a test that wants to see it makes the call
    // itself.
    bool InitDll(std::string address) {
        std::string sys = "D00";
        return CallBool(*user_, "InitDLL",
                        {Variant::RefString(&address), Variant::RefString(&sys)});
    }
    bool DoLogin(std::int32_t type = 1, std::string other = "2|3|4") {
        return CallBool(*user_, "DoLogin", {Variant::RefI4(&type), Variant::RefString(&other)});
    }

    static crest::dl::Library* library_;
    static void (*set_launcher_)(gatepass::LoginWindowLauncher*);
    static int serial_;
    TestWindow window_;
    std::shared_ptr<crest::com::DispatchObject> user_;
};

crest::dl::Library* OnlineUserTest::library_ = nullptr;
void (*OnlineUserTest::set_launcher_)(gatepass::LoginWindowLauncher*) = nullptr;
int OnlineUserTest::serial_ = 0;

// First: the thread's login state lives as long as the component, across tests.
TEST_F(OnlineUserTest, InitDllDefaultsAndFailures) {
    // googletest runs tests in order of definition unless told to shuffle. Later tests call
    // InitDLL with a real address, after which this thread would no longer count as uninitialised.
    std::string blank = "   ";
    std::string sys = "D32";
    EXPECT_FALSE(
        CallBool(*user_, "InitDLL", {Variant::RefString(&blank), Variant::RefString(&sys)}));
    EXPECT_TRUE(g_peer->Requests().empty());
    // Not initialised: every call answers false, the window still opens.
    EXPECT_FALSE(CallBool(*user_, "OnlineUserCheck"));
    EXPECT_FALSE(CallBool(*user_, "ReLogin"));
    EXPECT_FALSE(CallBool(*user_, "Logout"));
    // Leaving out the arguments is an error of the call itself, not a false answer, so CallBool
    // would record a failure here.
    auto missing = crest::com::Call(*user_, "InitDLL");
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error().code, HResult::kParamNotOptional);
}

TEST_F(OnlineUserTest, RegisteredWithItsIdentities) {
    auto clsid = crest::com::ClsidFromProgId("Gatepass.OnlineUser");
    ASSERT_TRUE(clsid);
    // These identifiers and the member ids below are a contract: a client compiled against the
    // type library uses them directly, without asking by name, so a changed value breaks it.
    EXPECT_EQ(clsid.value(), "{0E03225D-0F03-4CAA-A974-64A1E4CDEB3C}");
    crest::registry::Key key;
    ASSERT_TRUE(crest::registry::Ok(crest::registry::OpenKey(
        crest::registry::Root::kClassesRoot, "CLSID\\" + clsid.value() + "\\InprocServer32",
        crest::registry::Access::kRead, &key)));
    std::string model;
    key.GetString("ThreadingModel", &model);
    EXPECT_EQ(model, "Apartment");
    std::string typelib;
    ASSERT_TRUE(crest::registry::Ok(
        crest::registry::OpenKey(crest::registry::Root::kClassesRoot,
                                 "Interface\\{8AA398CC-B148-450A-95C2-23E33D803B1C}\\TypeLib",
                                 crest::registry::Access::kRead, &key)));
    key.GetString("", &typelib);
    EXPECT_EQ(typelib, "{102864C7-E617-407C-9269-26D04A1950E9}");
    EXPECT_TRUE(crest::registry::Ok(
        crest::registry::OpenKey(crest::registry::Root::kClassesRoot,
                                 "TypeLib\\{102864C7-E617-407C-9269-26D04A1950E9}\\12.0",
                                 crest::registry::Access::kRead, &key)));

    EXPECT_EQ(user_->identity().interface_iid, "{8AA398CC-B148-450A-95C2-23E33D803B1C}");
    const std::pair<const char*, crest::com::DispId> members[] = {
        {"InitDLL", 0x60030016},      {"OnlineUserCheck", 0x60030018}, {"DoLogin", 0x60030019},
        {"ReLogin", 0x6003001A},      {"Logout", 0x6003001B},          {"UserID", 0x68030015},
        {"UserName", 0x68030014},     {"Gender", 0x68030013},          {"GradeID", 0x68030012},
        {"GradeName", 0x68030011},    {"GroupID", 0x68030010},         {"GroupName", 0x6803000F},
        {"UserType", 0x6803000E},     {"UserClass", 0x6803000D},       {"PhotoPath", 0x6803000C},
        {"PreLoginTime", 0x6803000B}, {"PreLoginIP", 0x6803000A},      {"ShortName", 0x68030009},
        {"Sign", 0x68030008},         {"SchoolID", 0x68030007},        {"UpdateTime", 0x68030006},
        {"Token", 0x68030005},        {"SubjectIDs", 0x68030004},      {"SubjectNames", 0x68030003},
        {"LoginInfo", 0x68030002},    {"LoginType", 0x68030001},       {"CardRandom", 0x68030000},
    };
    for (const auto& [name, id] : members) {
        crest::com::DispId found = 0;
        EXPECT_EQ(user_->GetIdOfName(name, &found), HResult::kOk) << name;
        EXPECT_EQ(found, id) << name;
    }
    // Catches a member missing from the table above, which the loop would pass over; a new member
    // needs its row there.
    EXPECT_EQ(user_->Members().size(), std::size(members));
    // Properties are read-only.
    EXPECT_NE(crest::com::PutProperty(*user_, "Token", Variant::String("x")), HResult::kOk);
}

TEST_F(OnlineUserTest, TheMainWindowsRoad) {
    // Blanks on both sides: InitDLL must trim the text and write it back through the reference,
    // which the InitDll helper would hide in its copy.
    std::string address = " " + g_peer->BaseUrl() + " ";
    std::string sys = "D00";
    ASSERT_TRUE(
        CallBool(*user_, "InitDLL", {Variant::RefString(&address), Variant::RefString(&sys)}));
    EXPECT_EQ(address, g_peer->BaseUrl());
    EXPECT_FALSE(CallBool(*user_, "OnlineUserCheck"));

    ASSERT_TRUE(DoLogin(1, "2|3"));
    EXPECT_EQ(window_.login_type, 1);
    EXPECT_EQ(window_.other_types, "2|3");
    EXPECT_EQ(window_.title, "Aulora教学系统登录");  // InitDLL's default title
    EXPECT_EQ(Get(*user_, "LoginType").ToInt(), 1);
    // The type is checked besides the value because ToInt does not show the width: LoginType is a
    // 16-bit integer, UserType below a 32-bit one.
    EXPECT_EQ(Get(*user_, "LoginType").type(), crest::com::VarType::kI2);
    EXPECT_TRUE(CallBool(*user_, "OnlineUserCheck"));

    // Kept for the rest of the test: the second object must show the same token, Logout must send
    // it and ReLogin must replace it.
    const std::string token = Get(*user_, "Token").ToString();
    EXPECT_EQ(token.rfind("tk", 0), 0u) << token;
    EXPECT_EQ(Get(*user_, "UserID").ToString(), "teacher01");
    EXPECT_EQ(Get(*user_, "UserName").ToString(), "王老师");
    EXPECT_EQ(Get(*user_, "Gender").ToString(), "男");
    EXPECT_EQ(Get(*user_, "GradeName").ToString(), "初中>七年级");
    EXPECT_EQ(Get(*user_, "GroupID").ToString(), "tg1/tg2");
    EXPECT_EQ(Get(*user_, "UserType").ToInt(), 1);
    EXPECT_EQ(Get(*user_, "UserType").type(), crest::com::VarType::kI4);
    EXPECT_EQ(Get(*user_, "UserClass").ToInt(), 100000);
    EXPECT_EQ(Get(*user_, "PhotoPath").ToString(), "http://127.0.0.1/photo/teacher01.png");
    EXPECT_EQ(Get(*user_, "Sign").ToString(), "教书育人");
    EXPECT_EQ(Get(*user_, "SubjectNames").ToString(), "语文");
    EXPECT_EQ(Get(*user_, "LoginInfo").ToString(), "info");
    EXPECT_EQ(Get(*user_, "CardRandom").ToInt(), 10);  // 10.0.0.1

    // A second object on this thread shares the login.
    auto second = Create();
    ASSERT_TRUE(second);
    EXPECT_EQ(Get(*second, "Token").ToString(), token);
    EXPECT_EQ(Get(*second, "UserID").ToString(), "teacher01");
    EXPECT_TRUE(CallBool(*second, "OnlineUserCheck"));

    // Another thread has a login of its own.
    std::string other_token = "unset";
    // The object is created on the new thread, so it meets that thread's login. The join comes
    // before the read, and the start value "unset" tells a failed creation from an empty token.
    std::thread([&] {
        auto there = Create();
        if (there) other_token = Get(*there, "Token").ToString();
    }).join();
    EXPECT_EQ(other_token, "");

    // Logging out through one object clears the shared login, so the other one shows empty
    // properties too.
    EXPECT_TRUE(CallBool(*user_, "Logout"));
    EXPECT_EQ(Get(*second, "Token").ToString(), "");
    EXPECT_EQ(Get(*second, "UserID").ToString(), "");
    auto logouts = g_peer->RequestsTo(kService);
    EXPECT_EQ(logouts.back().query["method"], "Logout");
    EXPECT_EQ(logouts.back().query["token"], token);

    // Dropped: log in again without a window, from the remembered login.
    EXPECT_TRUE(CallBool(*user_, "ReLogin"));
    EXPECT_EQ(Get(*user_, "UserID").ToString(), "teacher01");
    // A different token shows that a new login was made rather than the old token being restored.
    EXPECT_NE(Get(*user_, "Token").ToString(), token);
}

TEST_F(OnlineUserTest, DoLoginClosedOrUnshowable) {
    ASSERT_TRUE(InitDll(g_peer->BaseUrl() + "/"));
    window_.mode = TestWindow::Mode::kClose;
    // A window that was shown and closed is no error: DoLogin answers false and no token is set.
    EXPECT_FALSE(DoLogin());
    EXPECT_EQ(Get(*user_, "Token").ToString(), "");

    window_.mode = TestWindow::Mode::kCannotShow;
    std::int32_t type = 1;
    std::string other;
    // A window that cannot be shown turns into an exception carrying its error text, so the call
    // is made directly; CallBool would count it as a test failure.
    auto result =
        crest::com::Call(*user_, "DoLogin", {Variant::RefI4(&type), Variant::RefString(&other)});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code, HResult::kException);
    EXPECT_NE(result.error().text.find("no screen for the login window"), std::string::npos)
        << result.error().text;

    // Without a launcher of the host's, the library's own login window is
    // used; with no Qt application in this process it cannot be shown.
    set_launcher_(nullptr);
    result =
        crest::com::Call(*user_, "DoLogin", {Variant::RefI4(&type), Variant::RefString(&other)});
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().text.find("the login window needs the host's Qt application"),
              std::string::npos)
        << result.error().text;
}

TEST_F(OnlineUserTest, ExpiredTokenIsBroadcastOnceThroughTheComponent) {
    // Replaces real time before the login, so the minutes between token checks pass when the test
    // advances the clock.
    auto clock = crest::win::UseManualClock();
    // The same name yields the same id for all who register it, which lets listener and component
    // agree without a shared constant.
    crest::win::MessageId expired = crest::win::RegisterWindowMessage("TokenExpired");
    int heard = 0;
    crest::win::MessageWindow listener(crest::win::WindowSpec::Of("Listener", "listener"),
                                       [&](crest::win::Message& m) -> crest::win::Lresult {
                                           if (m.id == expired) ++heard;
                                           return crest::win::DefWindowProc(m);
                                       });
    ASSERT_TRUE(InitDll(g_peer->BaseUrl()));
    ASSERT_TRUE(DoLogin());
    crest::harness::PeerAnswer answer;
    answer.path = kService;
    answer.query = "method=TokenCheck";
    answer.body = "false";
    ASSERT_TRUE(g_peer->SetAnswer(answer));
    // The first failed check drops the token and broadcasts; the remaining minutes must stay
    // silent, so a repeated broadcast would raise the count above 1.
    for (int minute = 0; minute < 3; ++minute) {
        clock->Advance(std::chrono::milliseconds(60000));
        crest::win::ProcessPendingMessages();
        // A second pass delivers messages that were posted while the first one ran.
        crest::win::ProcessPendingMessages();
    }
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Get(*user_, "Token").ToString(), "");
    // The clock is set for the whole process, so later code needs the manual one taken away.
    crest::win::SetClock(nullptr);
}

}  // namespace
