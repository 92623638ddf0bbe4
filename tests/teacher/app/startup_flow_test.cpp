// Start-up's decision table against the platform peer: which window opens,
// which prompt comes first, and which platform calls are made.
#include "app/startup_flow.h"
#include "app/start_token.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/net/adapters.h"
#include "platform/registry/registry.h"
#include "platform/registry/store.h"
#include "shell/main_log.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "webservices/web_client_context.h"

namespace lectern {
namespace {

namespace reg = crest::registry;

// The environment registers itself during static initialization, before the test runner starts.
// googletest owns the object and deletes it at the end, so this pointer must not be deleted here.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

constexpr const char* kVersionPath = "/Orbhall/WebApi/Server.ashx";
constexpr const char* kIdentityPath = "/api/common/token_identity";
constexpr const char* kUserPath = "/UserMgr/Login/WS/Login.asmx/WS_G_GetUserInfo";
// Start-up judges by the answer to this call whether the platform can be reached: a status 500
// here counts the same as no connection.
constexpr const char* kSubSystemPath = "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo";

// Records what start-up asked of the windows, in order.
class RecordingUi : public StartupUi {
  public:
    void ShowPrompt(const std::string& text) override { events.push_back("prompt:" + text); }
    void CloseWaitingWindow() override { events.push_back("close"); }
    void OpenMainWindow() override { events.push_back("main"); }
    void OpenServerSetWindow() override { events.push_back("serverset"); }
    void EndProgram() override { events.push_back("end"); }
    // Tests compare the whole list, so a missing, repeated or reordered call fails them as much as
    // a wrong one.
    std::vector<std::string> events;
};

// One adapter with one address. Its six bytes come back from start-up as upper-case pairs joined
// by hyphens, 00-1A-2B-3C-4D-5E.
crest::net::Adapter Wired() {
    crest::net::Adapter a;
    a.name = "eth0";
    a.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    a.addresses = {{"192.168.1.10", "255.255.255.0"}};
    return a;
}

// Builds the user-info answer around `type`. The elements all share one tag, so only position
// gives them meaning: `type` must stay at index 7, and an item added before it would shift it.
// Items are joined without escaping, so they must be plain XML text.
std::string UserAnswer(const std::string& type) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfString>";
    const std::vector<std::string> items = {"T009", "某老师", "女",  "G07",  "七年级", "GR01", "组",
                                            type,   "2",      "",    "",     "",       "",     "",
                                            "S01",  "",       "S01", "语文", "x"};
    for (const auto& item : items) xml += "<string>" + item + "</string>";
    return xml + "</ArrayOfString>";
}

class StartupFlowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Static, so the folder lasts until the program ends. The log is a singleton that goes on
        // after this function returns, and a plain local would remove its folder at once.
        static crest::harness::TempDir logs("startuplogs");
        GLog::GetInstance().Init(logs.path());
        crest::http::HttpServiceSettings http = crest::http::HttpServiceSettings::Default();
        // Two seconds for each phase keep the unreachable-platform tests short.
        http.connect_timeout = http.send_timeout = http.receive_timeout =
            std::chrono::milliseconds(2000);
        SetWebHttpSettings(http);
    }

    // Runs before each test and is also called by hand between the rows of the token table, so it
    // has to bring back a full starting state whenever it is called, not just the first time.
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
        // An address or a Working value left by an earlier test would change which window opens,
        // so both keys go.
        reg::DeleteTree(reg::Root::kLocalMachine, kWebServiceKey);
        reg::DeleteTree(reg::Root::kLocalMachine, kVersionKey);
        g_nGroupTeach = 0;
        g_nGroupTeachMode = 0;
        g_strLocalIP.clear();
        g_strLocalMac.clear();
        // Replaces the machine's own adapters, so the expected address and MAC do not depend on
        // where the test runs.
        crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{Wired()});
        ::unsetenv("CRESTHALL_PLATFORM_URL");
    }
    // An empty optional removes the replacement table. An empty vector would mean something else:
    // a machine without adapters.
    void TearDown() override { crest::net::SetAdapterTableForTesting(std::nullopt); }

    std::string PeerPort() const { return std::to_string(g_peer->port()); }
    void StorePeerAddress() {
        WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1");
        WriteRegString(kWebServiceKey, "WebServicePort", PeerPort());
    }
    // A web start at the peer with `token`; `mode` is the third part.
    std::vector<std::string> WebStart(const std::string& token, const std::string& mode = "1/x") {
        return {"lectern", "u/name/" + token + "$http://127.0.0.1:" + PeerPort() + "/Base$" + mode};
    }
    // The version is pasted into the JSON as it is, so it must need no escaping. A failed ASSERT
    // in this helper leaves only the helper; the calling test goes on.
    void SetVersion(const std::string& version) {
        crest::harness::PeerAnswer a;
        a.path = kVersionPath;
        a.query = "method=GetPackageVersion";
        a.body = "{\"error\":\"0\",\"data\":\"" + version + "\"}";
        ASSERT_TRUE(g_peer->SetAnswer(a)) << g_peer->error();
    }
    // Every call gets its own window recorder and flow, so whatever carries over between calls
    // lies in the registry and the globals. The environment's address is off by default, which
    // leaves the stored address and the arguments as the sources under test.
    std::vector<std::string> Run(std::vector<std::string> args, bool environment = false) {
        RecordingUi ui;
        StartupOptions options;
        options.args = std::move(args);
        options.platform_url_from_environment = environment;
        StartupFlow flow(ui, options);
        flow.RunStartupLogin();
        return ui.events;
    }
    // The text start-up leaves for the kind of teaching: 广播教学 for an ordinary start, 分组教学 for
    // group teaching.
    std::string Working() {
        return ReadRegString(reg::Root::kLocalMachine, 0, kVersionKey, "Working");
    }

    using Events = std::vector<std::string>;
};

TEST_F(StartupFlowTest, NoPlatformAddressOpensTheServerSetting) {
    EXPECT_EQ(Run({"lectern"}), (Events{"close", "serverset"}));
    // With no address to try, the decision has to be reached without any request to the peer.
    EXPECT_TRUE(g_peer->Requests().empty());
    // The defaults were written on the way.
    EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kLecternKey, "FtpPath"), "C:\\CRFTP");
}

TEST_F(StartupFlowTest, AnUnreachablePlatformOpensTheServerSettingWithoutPrompt) {
    WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1");
    // A port taken from the free ones should have no listener, so the stored address is well
    // formed but nothing answers there.
    WriteRegString(kWebServiceKey, "WebServicePort",
                   std::to_string(crest::harness::FreeLoopbackPort()));
    EXPECT_EQ(Run({"lectern"}), (Events{"close", "serverset"}));
}

TEST_F(StartupFlowTest, APlatformThatAnswersNothingUsefulCountsAsUnreachable) {
    StorePeerAddress();
    // The peer accepts the connection and answers, so this covers a failed answer, as distinct
    // from a failed connection. The events must be the same.
    ASSERT_TRUE(g_peer->SetAnswer("GET", kSubSystemPath, 500, "oops"));
    EXPECT_EQ(Run({"lectern"}), (Events{"close", "serverset"}));
}

TEST_F(StartupFlowTest, ThePlatformAndALocalAddressOpenTheMainWindow) {
    StorePeerAddress();
    EXPECT_EQ(Run({"lectern"}), (Events{"close", "main"}));
    EXPECT_EQ(g_strLocalIP, "192.168.1.10");
    EXPECT_EQ(g_strLocalMac, "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(GetWebClientContext().local_mac, "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(Working(), "广播教学");
    const auto asked = g_peer->RequestsTo(kSubSystemPath);
    // ASSERT rather than EXPECT, because the next line indexes the first request and must not run
    // on an empty list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query.at("sysID"), "D00");
}

TEST_F(StartupFlowTest, NoLocalAddressPromptsThenOpensTheServerSetting) {
    StorePeerAddress();
    // The peer still answers, so the prompt can only come from the missing local address. It has
    // to appear before the waiting window closes.
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{});
    EXPECT_EQ(Run({"lectern"}),
              (Events{"prompt:获取本机的IP及MAC地址失败！", "close", "serverset"}));
}

TEST_F(StartupFlowTest, GroupTeachingKeyword) {
    StorePeerAddress();
    // The keyword has no '$' parts and therefore brings no address; the stored one is used. The
    // mode comes from the end of the keyword, so mode1 sets the mode to 1.
    EXPECT_EQ(Run({"lectern", "groupteach:mode1"}), (Events{"close", "main"}));
    EXPECT_EQ(g_nGroupTeach, 1);
    EXPECT_EQ(g_nGroupTeachMode, 1);
    EXPECT_EQ(Working(), "分组教学");
    EXPECT_TRUE(GetWebClientContext().group_teach);
}

// Each row fixes the version, token and user type, then checks both the windows and the number of
// calls. Versions 5301 and 5303 trigger the identity check, while 5300 and a failed version call
// skip it. When the identity alone does not settle the matter, the user type does: 0 and 6 pass, 2
// is refused.
TEST_F(StartupFlowTest, WebStartTokenChecks) {
    struct Case {
        const char* name;
        std::string token;
        std::string version;    // empty: the version call fails
        std::string user_type;  // empty: the peer's own user answer
        Events events;
        // The counts tell apart rows with equal events: version 5300 and user type 6 both open the
        // main window, but the first makes no calls and the second makes one of each.
        std::size_t identity_calls;
        std::size_t user_calls;
    };
    const Events main{"close", "main"};
    // A refusal asks twice for the waiting window to close, then prompts and ends the program.
    // Neither the main window nor the server setting opens.
    const Events refused{"close", "close", "prompt:您当前身份没有权限使用本系统，请联系管理员！",
                         "end"};
    const std::vector<Case> cases = {
        {"version 5300: no check", "tok-a", "5300", "2", main, 0, 0},
        {"no version: treated as 5101", "tok-a", "", "2", main, 0, 0},
        {"a preset identity passes", "demo-token", "5303", "2", main, 1, 0},
        {"user type 2 is refused", "tok-a", "5303", "2", refused, 1, 1},
        {"user type 6 passes", "tok-a", "5303", "6", main, 1, 1},
        {"user type 0 passes", "tok-a", "5301", "0", main, 1, 1},
        {"a failed user query leaves type 0", "tok-unknown", "5303", "", main, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // googletest calls this once per test, not once per row. Without the call here, request
        // counts would add up across rows and a version answer would carry over into the next.
        SetUp();
        if (c.version.empty()) {
            crest::harness::PeerAnswer a;
            a.path = kVersionPath;
            a.query = "method=GetPackageVersion";
            a.status = 500;
            a.body = "down";
            ASSERT_TRUE(g_peer->SetAnswer(a));
        } else {
            SetVersion(c.version);
        }
        if (!c.user_type.empty()) {
            ASSERT_TRUE(g_peer->SetAnswer("GET", kUserPath, 200, UserAnswer(c.user_type)));
        }
        EXPECT_EQ(Run(WebStart(c.token)), c.events);
        // Holds for the refused row too: the token is kept whatever the check decides.
        EXPECT_EQ(g_strWebToken, c.token);
        EXPECT_EQ(g_peer->RequestsTo(kIdentityPath).size(), c.identity_calls);
        EXPECT_EQ(g_peer->RequestsTo(kUserPath).size(), c.user_calls);
        // The web start stored the platform address.
        EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kWebServiceKey, "WebServicePort"),
                  PeerPort());
    }
}

// Mode 2/x makes the web start a group-teaching one, and both calls must then name the other
// system: D32001 in the identity query and D32 as the user query's SysID.
TEST_F(StartupFlowTest, GroupTeachingWebStartAsksForTheSmartClassroomIdentity) {
    SetVersion("5303");
    ASSERT_TRUE(g_peer->SetAnswer("GET", kUserPath, 200, UserAnswer("0")));
    EXPECT_EQ(Run(WebStart("tok-g", "2/x")), (Events{"close", "main"}));
    const auto identity = g_peer->RequestsTo(kIdentityPath);
    ASSERT_EQ(identity.size(), 1u);
    EXPECT_NE(identity[0].raw_query.find("D32001"), std::string::npos) << identity[0].raw_query;
    const auto user = g_peer->RequestsTo(kUserPath);
    ASSERT_EQ(user.size(), 1u);
    EXPECT_EQ(user[0].query.at("SysID"), "D32");
    EXPECT_EQ(Working(), "分组教学");
}

TEST_F(StartupFlowTest, TheRunCommandsAddressCountsOnTheFirstRunOnly) {
    // A fresh machine: the run command's address must not keep the product
    // key's defaults from being written.
    reg::DeleteTree(reg::Root::kLocalMachine, kCresthallKey);
    reg::DeleteTree(reg::Root::kLocalMachine, kLecternKey);
    ::setenv("CRESTHALL_PLATFORM_URL", g_peer->BaseUrl().c_str(), 1);
    // Built by hand instead of through Run, because the environment's address must stay enabled
    // and the same flow object has to run twice.
    RecordingUi ui;
    StartupOptions options;
    options.args = {"lectern"};
    StartupFlow flow(ui, options);
    flow.RunStartupLogin();
    EXPECT_EQ(ui.events, (Events{"close", "main"}));
    EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kBoothsKey, "intCheck"), "1");
    EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kLecternKey, "FtpPath"), "C:\\CRFTP");

    // The teacher saved another address; the next run keeps it.
    WriteRegString(kWebServiceKey, "WebServicePort",
                   std::to_string(crest::harness::FreeLoopbackPort()));
    // Emptied so that the list holds the second run alone. The environment variable still names
    // the live peer, so opening the server setting shows that the stored address, where nothing
    // listens, won.
    ui.events.clear();
    flow.RunStartupLogin();
    EXPECT_EQ(ui.events, (Events{"close", "serverset"}));
    ::unsetenv("CRESTHALL_PLATFORM_URL");
}

// A settings store of random bytes: start-up goes on with a store made anew
// (its defaults written, the server setting asked for), and the teacher is
// told once which file could not be read and where it went.
TEST_F(StartupFlowTest, AnUnreadableSettingsStoreIsNamedOnceAndMadeAnew) {
    crest::harness::TempDir dir("brokenstore");
    const std::string path = dir.File("registry.db");
    std::string noise(4096, '\0');
    // A fixed formula gives the same bytes on every run, so a failure can be repeated: the first
    // three are 7, 138 and 13 (269 modulo 256). As 131 is odd, each block of 256 holds every byte
    // value once.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 131 + 7);
    ASSERT_TRUE(crest::harness::WriteFile(path, noise));
    ::chmod(path.c_str(), 0600);
    ::chmod(dir.path().c_str(), 0700);
    // Copied into a string before setenv, which may invalidate the pointer getenv returned. The
    // variable must already be set, since a string cannot be built from null.
    const std::string own = std::getenv("CRESTHALL_REGISTRY");
    ::setenv("CRESTHALL_REGISTRY", path.c_str(), 1);
    // Comes after the variable is changed, so the store is next opened from the noise file and not
    // from the earlier path.
    reg::ResetStoreForTesting();

    RecordingUi ui;
    StartupOptions options;
    options.args = {"lectern"};
    options.platform_url_from_environment = false;
    StartupFlow flow(ui, options);
    flow.RunStartupLogin();
    ASSERT_EQ(ui.events.size(), 3u) << testing::PrintToString(ui.events);
    const std::string& prompt = ui.events[0];
    // rfind with position 0 matches only at the start, which makes this a prefix test. What
    // follows ".unreadable-" is left out of the comparison.
    EXPECT_EQ(
        prompt.rfind(
            "prompt:设置存储文件无法读取：" + path + "。已将其移至" + path + ".unreadable-", 0),
        0u)
        << prompt;
    EXPECT_EQ(std::vector<std::string>(ui.events.begin() + 1, ui.events.end()),
              (Events{"close", "serverset"}));
    EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kLecternKey, "FtpPath"), "C:\\CRFTP");
    // The next run of start-up (a new server setting) says nothing more.
    ui.events.clear();
    flow.RunStartupLogin();
    EXPECT_EQ(ui.events, (Events{"close", "serverset"}));

    ::setenv("CRESTHALL_REGISTRY", own.c_str(), 1);
    // Goes with the restored path: both are needed for later tests to get their own store back.
    reg::ResetStoreForTesting();
}

// The argument is overwritten where the log masks it, keeping its length.
TEST(StartTokenTest, OverwritesWhatTheLogMasks) {
    // The mask runs from behind the second slash up to the first '$', or from the very start when
    // there are fewer than two slashes: SECRET/more gives 11 stars and a/SECRET gives 8. An
    // argument without '$' stays as it is.
    const struct {
        std::string argument;
        std::string left;
    } cases[] = {
        {"u/x/SECRET$http://h:1/p$1/a", "u/x/******$http://h:1/p$1/a"},
        {"u/x/SECRET/more$url$m", "u/x/***********$url$m"},
        {"SECRET$url$m", "******$url$m"},
        {"a/SECRET$url$m", "********$url$m"},
        {"groupteach:mode1", "groupteach:mode1"},
    };
    for (const auto& c : cases) {
        std::string bytes = c.argument;
        // Works directly on the characters, so it needs a writable, null-terminated buffer; a
        // string literal could not be passed.
        OverwriteStartToken(bytes.data());
        EXPECT_EQ(bytes, c.left) << c.argument;
    }
}

}  // namespace
}  // namespace lectern
