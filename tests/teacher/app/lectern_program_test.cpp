// The program itself: a second start while one runs, the server-setting
// window without a platform, the main window with the platform peer.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "comm/screen_cast_binding.h"
#include "harness/harness.h"
#include "platform/net/adapters.h"
#include "platform/registry/registry.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"

namespace lectern {
namespace {

namespace reg = crest::registry;
namespace win = crest::win;
using namespace std::chrono_literals;

auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

std::string BuildProgramFolder() {
    const char* bin = std::getenv("CRESTHALL_PROGRAM_DIR");
    return bin != nullptr ? bin : ".";
}
std::string Lectern() { return BuildProgramFolder() + "/lectern"; }

// A window of `pid` titled `title`, waited for; 0 when none came.
win::Hwnd WaitForWindow(const std::string& title, int pid) {
    win::Hwnd found = 0;
    crest::harness::WaitUntil(
        [&] {
            for (win::Hwnd h : win::FindWindowsByTitle(title)) {
                if (win::ProcessOfWindow(h) == pid) {
                    found = h;
                    return true;
                }
            }
            return false;
        },
        20s, 50ms);
    return found;
}

class LecternProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reg::DeleteTree(reg::Root::kLocalMachine, kWebServiceKey);
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp");
        WriteRegString(kLecternKey, "TcpPort", std::to_string(crest::harness::FreeLoopbackPort()));
        WriteRegString(kLecternKey, "TcpListenAddress", "127.0.0.1");
        crest::net::Adapter wired;
        wired.name = "eth0";
        wired.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
        wired.addresses = {{"127.0.0.1", "255.0.0.0"}, {"10.0.0.7", "255.255.255.0"}};
        ASSERT_TRUE(crest::net::WriteAdapterTable(adapters_, {wired}));
        // A program folder of the run's own, with the build's skins: the
        // program's sweep of leftover publishers looks there, away from the
        // publishers that other tests run from the build.
        std::filesystem::create_directories(program_);
        std::filesystem::create_directory_symlink(BuildProgramFolder() + "/skin",
                                                  program_ + "/skin");
        // The subject tools, which the program binds at start.
        std::filesystem::create_symlink(BuildProgramFolder() + "/libkitbag.so",
                                        program_ + "/libkitbag.so");
    }

    bool Start(crest::harness::ChildProcess& child, const std::string& name,
               std::vector<std::string> args, std::vector<std::string> env = {}) {
        args.insert(args.begin(), Lectern());
        env.push_back("CRESTHALL_ADAPTERS=" + adapters_);
        env.push_back("CRESTHALL_PROGRAM_DIR=" + program_);
        return child.Start(args, dir_.File(name + ".out"), dir_.File(name + ".err"), env);
    }
    std::string Err(const std::string& name) {
        return crest::harness::ReadFile(dir_.File(name + ".err"));
    }

    crest::harness::TempDir dir_{"lecternrun"};
    std::string adapters_ = dir_.File("adapters.txt");
    std::string program_ = dir_.File("bin");
};

TEST_F(LecternProgramTest, ASecondStartShowsTheRunningPromptAndEnds) {
    crest::harness::ChildProcess first;
    ASSERT_TRUE(Start(first, "first", {}));
    const win::Hwnd server_set = WaitForWindow("ServerSetWnd", first.pid());
    ASSERT_NE(server_set, 0u) << "no platform address: the server-setting window\n" << Err("first");
    WriteRegString(kVersionKey, "Working", "广播教学");

    crest::harness::ChildProcess second;
    ASSERT_TRUE(Start(second, "second", {"local"}));
    const win::Hwnd prompt = WaitForWindow("GenericPromptWnd", second.pid());
    ASSERT_NE(prompt, 0u) << Err("second");
    EXPECT_TRUE(crest::harness::WaitUntil(
        [&] {
            return Err("second").find("CorvelAulora正在运行，请关闭后重试！") != std::string::npos;
        },
        5s))
        << Err("second");
    win::PostMessage(prompt, win::kWmClose);
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return !second.Running(); }, 10s));
    EXPECT_EQ(second.exit_code(), 0);
    EXPECT_TRUE(first.Running());

    // Closing the server-setting window without saving ends the program.
    win::PostMessage(server_set, win::kWmClose);
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return !first.Running(); }, 10s));
    EXPECT_EQ(first.exit_code(), 0);
}

// Without a font that covers Chinese every label is boxes: the program says
// so in its log. With the installed fonts it says nothing of the kind.
TEST_F(LecternProgramTest, WithoutAChineseFontTheLogSaysSo) {
    const std::string config = dir_.File("latin-fonts.conf");
    ASSERT_TRUE(crest::harness::WriteFile(
        config,
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
        "<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>" +
            dir_.File("font-cache") + "</cachedir></fontconfig>\n"));
    const char* warning = "No installed font covers Chinese text";
    for (bool chinese : {true, false}) {
        SCOPED_TRACE(chinese);
        const std::string name = chinese ? "fonts" : "latin";
        crest::harness::ChildProcess app;
        std::vector<std::string> env;
        if (!chinese) env.push_back("FONTCONFIG_FILE=" + config);
        ASSERT_TRUE(Start(app, name, {}, env));
        const win::Hwnd server_set = WaitForWindow("ServerSetWnd", app.pid());
        ASSERT_NE(server_set, 0u) << Err(name);
        EXPECT_EQ(Err(name).find(warning) == std::string::npos, chinese) << Err(name);
        win::PostMessage(server_set, win::kWmClose);
        ASSERT_TRUE(crest::harness::WaitUntil([&] { return !app.Running(); }, 10s));
    }
}

TEST_F(LecternProgramTest, WithThePlatformPeerTheMainWindowOpens) {
    crest::harness::ChildProcess app;
    // A web start whose token is unknown to the platform: checked, then the
    // main window opens for the teacher to log in there.
    const std::string web_start = "u/name/SECRETTOKEN$" + g_peer->BaseUrl() + "/Base$1/x";
    ASSERT_TRUE(Start(app, "main", {web_start}, {"CRESTHALL_PLATFORM_URL=" + g_peer->BaseUrl()}));
    const win::Hwnd main = WaitForWindow("Aulora", app.pid());
    ASSERT_NE(main, 0u) << Err("main");
    // The window is published when it is created and again when it is placed
    // and shown; wait for its placed and shown state rather than read the first.
    const win::Rect placed{448, 160, 1024, 720};
    std::optional<win::WindowInfo> info;
    crest::harness::WaitUntil(
        [&] {
            info = win::GetWindowInfo(main);
            return info && info->visible && info->rect == placed;
        },
        5s);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->rect, placed) << "on the default 1920 x 1080 screen";
    EXPECT_TRUE(info->visible);
    // The token is gone from the arguments other local users can read.
    const std::string cmdline =
        crest::harness::ReadFile("/proc/" + std::to_string(app.pid()) + "/cmdline");
    EXPECT_NE(cmdline.find("u/name/***********$"), std::string::npos) << cmdline;
    EXPECT_EQ(cmdline.find("SECRETTOKEN"), std::string::npos) << cmdline;
    EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kWebServiceKey, "WebServicePort"),
              std::to_string(g_peer->port()));
    EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kVersionKey, "Working"), "广播教学");
    EXPECT_FALSE(
        g_peer->RequestsTo("/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo").empty());

    win::PostMessage(main, win::kWmClose);
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return !app.Running(); }, 10s)) << Err("main");
    EXPECT_EQ(app.exit_code(), 0);
    EXPECT_EQ(g_peer->RequestsTo("/api/common/token_identity").size(), 1u);
    // The main log (copied to standard error) names the argument with its
    // token masked, and the token appears nowhere.
    const std::string log = Err("main");
    EXPECT_NE(log.find("Aulora启动参数：" + Lectern() + "  u/name/***$"), std::string::npos) << log;
    EXPECT_NE(log.find("Aulora启动：网页！"), std::string::npos);
    EXPECT_EQ(log.find("SECRETTOKEN"), std::string::npos) << log;
}

// True when something listens on 127.0.0.1:`port`.
bool Listening(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return connected;
}

// SIGTERM (a session's logout, a service stop) and SIGINT (Ctrl-C) end the
// program through its exit sequence, as its close does, while the
// screen-cast receiver runs: the exit's steps are logged, the running
// edition is cleared from the registry, and the program exits with 0.
TEST_F(LecternProgramTest, TermAndInterruptEndThroughTheExitSequenceWithTheCastReceiverRunning) {
    std::filesystem::create_directory_symlink(BuildProgramFolder() + "/Mirrorcast",
                                              program_ + "/Mirrorcast");
    const std::string web_start = "u/name/SECRETTOKEN$" + g_peer->BaseUrl() + "/Base$1/x";
    for (const int signal : {SIGTERM, SIGINT}) {
        const std::string name = strsignal(signal);
        SCOPED_TRACE(name);
        const int cast_port = crest::harness::FreeLoopbackPort();
        reg::Key key;
        ASSERT_TRUE(
            reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, crest::comm::kScreenCastSettingsKey,
                                   reg::Access::kAll, &key)));
        ASSERT_TRUE(reg::Ok(key.SetDword("ScreenCastPort", static_cast<std::uint32_t>(cast_port))));

        crest::harness::ChildProcess app;
        ASSERT_TRUE(Start(app, name, {web_start}, {"CRESTHALL_PLATFORM_URL=" + g_peer->BaseUrl()}));
        ASSERT_NE(WaitForWindow("Aulora", app.pid()), 0u) << Err(name);
        ASSERT_TRUE(crest::harness::WaitUntil(
            [&] {
                return Err(name).find("投屏开始播放成功！") != std::string::npos &&
                       Listening(cast_port);
            },
            20s))
            << "the cast receiver runs\n"
            << Err(name);
        EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kVersionKey, "Working"), "广播教学");

        ASSERT_EQ(::kill(app.pid(), signal), 0);
        ASSERT_TRUE(crest::harness::WaitUntil([&] { return !app.Running(); }, 30s)) << Err(name);
        EXPECT_EQ(app.exit_code(), 0) << "ended by its exit, not by the signal";
        const std::string log = Err(name);
        EXPECT_NE(log.find("系统退出！"), std::string::npos) << log;
        EXPECT_NE(log.find("关闭投屏-结束！"), std::string::npos) << log;
        EXPECT_NE(log.find("Close Glog!"), std::string::npos) << log;
        EXPECT_EQ(ReadRegString(reg::Root::kLocalMachine, 0, kVersionKey, "Working"), "");
        EXPECT_FALSE(Listening(cast_port)) << "the receiver stopped with the program";
    }
}

}  // namespace
}  // namespace lectern
