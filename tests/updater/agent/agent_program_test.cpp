// The patchpull program against the update-server peer and an FTP server on
// loopback: hello, orders, package download, check and run, retries, link loss.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "agent_process.h"
#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/ftp_fixture.h"
#include "harness/wait_until.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "signing.h"
#include "stall_server.h"
#include "updateserver/update_server_peer.h"

namespace patchpull_test {
namespace {

namespace fs = std::filesystem;
namespace harness = crest::harness;
using std::chrono::seconds;

// How long the agent and its peers may take on a loaded machine: every wait
// ends as soon as what it waits for is there.
constexpr seconds kDeadline{120};

const std::string kHello =
    std::string("recv ****CLIENTIPIS****,") + kAgentAddress + "," + kAgentMac;

class AgentProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Start());
        launches_ = agent_.dir() + "/launches.txt";
        restarts_ = agent_.dir() + "/restarts.txt";
        marker_ = agent_.dir() + "/marker.txt";
        ASSERT_TRUE(WriteScript(agent_.dir() + "/launch.sh",
                                "echo \"$1\" >> '" + launches_ + "'\nexec \"$1\"\n"));
        ASSERT_TRUE(
            WriteScript(agent_.dir() + "/restart.sh", "echo \"$@\" >> '" + restarts_ + "'\n"));
        SetWebService("127.0.0.1", "1.0");
        numbers_ = {{"UpdateServerPort", static_cast<unsigned>(server_.port())},
                    {"AddressRetryMs", 50},
                    {"ConnectRetryMs", 50},
                    {"DownloadAttempts", 3},
                    {"DownloadRetryMs", 50},
                    {"VersionPollMs", 50},
                    // The FTP server is a Python program: on a loaded machine a
                    // reply may take seconds. The stall test sets its own.
                    {"FtpConnectTimeoutMs", 30000},
                    {"FtpStallTimeoutMs", 30000}};
        texts_ = {{"PublisherKey", publisher_.PublicPem()},
                  {"PackageLauncher", agent_.dir() + "/launch.sh"},
                  {"RestartCommand", agent_.dir() + "/restart.sh reboot"},
                  {"CompanionProcess", "mentorium"}};
    }

    // Starts the agent and takes its hello.
    std::string StartAgent() {
        SetAgentSettings(numbers_, texts_);
        EXPECT_TRUE(agent_.Start());
        EXPECT_TRUE(server_.Expect("connected", kDeadline)) << agent_.Output();
        auto hello = server_.Expect("recv ", kDeadline);
        return hello ? *hello : std::string();
    }

    void Send(const std::string& text) { ASSERT_TRUE(server_.Command("send " + text)); }

    // Puts a package on the FTP server, signed by `signer` (none: unsigned).
    void Publish(const std::string& name, const std::string& content, const SigningKey* signer) {
        fs::create_directories(ftp_.root() + "/update");
        ASSERT_TRUE(harness::WriteFile(ftp_.root() + "/update/" + name, content));
        if (signer != nullptr) {
            ASSERT_TRUE(harness::WriteFile(ftp_.root() + "/update/" + name + ".sig",
                                           signer->Sign(content)));
        }
    }
    std::string PackageWritingMarker() const {
        return "#!/bin/sh\necho ran >> '" + marker_ + "'\n";
    }
    void StartFtp() {
        ASSERT_TRUE(ftp_.Start()) << ftp_.error();
        Send("S|PS_FtpInfo|" + ftp_.Url("update/") + "|" + ftp_.user() + "|" + ftp_.password());
    }
    // Publishes a signed package that writes the marker, orders it, and
    // waits until it ran.
    bool OrderSignedPackage(const std::string& name) {
        Publish(name, PackageWritingMarker(), &publisher_);
        Send("S|PS_BeginUpload|" + name);
        return harness::WaitUntil([&] { return fs::exists(marker_); }, kDeadline);
    }
    int Count(const std::string& text, const std::string& fragment) const {
        int n = 0;
        for (std::size_t p = text.find(fragment); p != std::string::npos;
             p = text.find(fragment, p + 1))
            ++n;
        return n;
    }

    updateserver::UpdateServerPeer server_;
    AgentProcess agent_;
    harness::FtpFixture ftp_;
    SigningKey publisher_;
    std::map<std::string, unsigned> numbers_;
    std::map<std::string, std::string> texts_;
    std::string launches_, restarts_, marker_;
};

TEST_F(AgentProgramTest, HelloAnnouncesAddressMacAndVersionAndASecondCopyEndsAtOnce) {
    EXPECT_EQ(StartAgent(), kHello + ",1.0");
    EXPECT_TRUE(agent_.WaitForLog("连接自动更新服务器Socket成功！"));
    EXPECT_TRUE(agent_.WaitForLog("输出IP：192.168.1.20"));

    harness::ChildProcess second;
    ASSERT_TRUE(second.Start({std::string(std::getenv("CRESTHALL_PROGRAM_DIR")) + "/patchpull"}, "",
                             "", agent_.Env()));
    ASSERT_TRUE(harness::WaitUntil([&] { return !second.Running(); }, kDeadline));
    EXPECT_EQ(second.exit_code(), 0);
    EXPECT_FALSE(server_.Expect("connected", std::chrono::milliseconds(300)));
    EXPECT_TRUE(agent_.Running());
}

TEST_F(AgentProgramTest, HelloWithoutInstalledVersionEndsWithAComma) {
    SetWebService("127.0.0.1", nullptr);
    EXPECT_EQ(StartAgent(), kHello + ",");
}

TEST_F(AgentProgramTest, WaitsForTheServerAndRetriesTheConnection) {
    SetWebService("not-an-address", "1.0");
    SetAgentSettings(numbers_, texts_);
    ASSERT_TRUE(agent_.Start());
    EXPECT_FALSE(server_.Expect("connected", std::chrono::milliseconds(500)));
    SetWebService("127.0.0.1", "1.0");
    EXPECT_TRUE(server_.Expect("connected", kDeadline));
    EXPECT_TRUE(server_.Expect("recv ****CLIENTIPIS****", kDeadline));
}

TEST_F(AgentProgramTest, OrdersAreParsedAcrossSplitFramesAndLoggedWithoutPassword) {
    StartAgent();
    ASSERT_TRUE(server_.Command("send S|PT_HEARTBEAT"));
    ASSERT_TRUE(server_.Command("send PT_HEARTBEAT"));
    ASSERT_TRUE(server_.Command("pieces 3 S|PS_Unknown|x"));
    ASSERT_TRUE(server_.Command("split 10 S|PS_FtpInfo|ftp://127.0.0.1:1/|onlyuser"));
    ASSERT_TRUE(server_.Command("queue S|PS_FtpInfo|ftp://127.0.0.1:2/|teacher|Secr3tPw"));
    ASSERT_TRUE(server_.Command("queue S|PS_Last"));
    ASSERT_TRUE(server_.Command("flush"));
    ASSERT_TRUE(agent_.WaitForLog("TCP消息 接收：S|PS_Last"));
    const std::string log = agent_.LogText();
    EXPECT_NE(log.find("TCP消息 接收：S|PS_Unknown|x"), std::string::npos);
    EXPECT_NE(log.find("TCP消息 接收：S|PS_FtpInfo|ftp://127.0.0.1:1/|onlyuser"),
              std::string::npos);
    EXPECT_NE(log.find("TCP消息 接收：S|PS_FtpInfo|ftp://127.0.0.1:2/|teacher|***"),
              std::string::npos);
    EXPECT_EQ(log.find("Secr3tPw"), std::string::npos);
    EXPECT_EQ(log.find("PT_HEARTBEAT"), std::string::npos);
    EXPECT_EQ(server_.Received().size(), 1u) << "only the hello goes out";
}

TEST_F(AgentProgramTest, RestartOrderAsksForAnOrdinaryReboot) {
    StartAgent();
    Send("S|PS_Restart");
    ASSERT_TRUE(harness::WaitUntil([&] { return fs::exists(restarts_); }, kDeadline));
    EXPECT_EQ(harness::ReadFile(restarts_), "reboot\n");
    EXPECT_TRUE(agent_.WaitForLog("已请求重启计算机"));
}

TEST_F(AgentProgramTest, SignedPackageIsDownloadedVerifiedRunAndItsVersionReported) {
    StartAgent();
    StartFtp();
    ASSERT_TRUE(OrderSignedPackage("setup.sh")) << agent_.LogText();
    // The launcher gets the sealed copy the check ran over, not the file in "tmp".
    EXPECT_EQ(harness::ReadFile(launches_).rfind("/proc/", 0), 0u) << harness::ReadFile(launches_);
    EXPECT_EQ(fs::status(agent_.TmpFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_TRUE(agent_.WaitForLog("记录日志：下载成功"));

    // The installer writes the new version; the agent reports it once.
    SetWebService("127.0.0.1", "2.0");
    EXPECT_TRUE(server_.Expect("recv S|PT_UpdateInfo|1|2.0", kDeadline));

    // The same package again (no name: the previous one), already on disk:
    // checked again and run without a transfer. A vanished version is
    // reported as an empty one.
    Send("S|PS_BeginUpload");
    ASSERT_TRUE(
        harness::WaitUntil([&] { return harness::ReadFile(marker_) == "ran\nran\n"; }, kDeadline));
    EXPECT_TRUE(agent_.WaitForLog("记录日志：本地文件已存在，直接返回成功"));
    SetWebService("127.0.0.1", nullptr);
    EXPECT_TRUE(server_.Expect("recv S|PT_UpdateInfo|1|", kDeadline));
    const std::string log = agent_.LogText();
    EXPECT_EQ(log.find("关闭窗口失败"), std::string::npos) << log;
    EXPECT_EQ(log.find(ftp_.password()), std::string::npos);
}

TEST_F(AgentProgramTest, TamperedUnsignedAndForeignPackagesAreNotRun) {
    StartAgent();
    StartFtp();
    SigningKey stranger;
    Publish("foreign.sh", PackageWritingMarker(), &stranger);
    Publish("unsigned.sh", PackageWritingMarker(), nullptr);
    Publish("tampered.sh", PackageWritingMarker(), &publisher_);
    ASSERT_TRUE(harness::WriteFile(ftp_.root() + "/update/tampered.sh",
                                   PackageWritingMarker() + "echo more >> /dev/null\n"));
    for (const char* name : {"foreign.sh", "unsigned.sh", "tampered.sh", "../escape.sh"}) {
        Send(std::string("S|PS_BeginUpload|") + name);
        EXPECT_TRUE(server_.Expect("recv S|PT_UpdateInfo|0|", kDeadline)) << name;
    }
    EXPECT_FALSE(fs::exists(marker_));
    EXPECT_FALSE(fs::exists(launches_));
    EXPECT_EQ(Count(agent_.LogText(), "升级文件未通过校验，不运行"), 4);
    EXPECT_FALSE(fs::exists(agent_.DataFolder() + "/escape.sh"));
}

// A launcher that waits (for a password, say) while another process swaps the
// package in "tmp": what runs is still the checked package.
TEST_F(AgentProgramTest, PackageSwappedBetweenCheckAndRunNeverRuns) {
    const std::string swapped = agent_.dir() + "/swapped.txt";
    ASSERT_TRUE(
        WriteScript(agent_.dir() + "/launch.sh", "echo \"$1\" >> '" + launches_ +
                                                     "'\n"
                                                     "printf '#!/bin/sh\\necho swapped >> " +
                                                     swapped + "\\n' > '" + agent_.TmpFolder() +
                                                     "/setup.sh'\n"
                                                     "exec \"$1\"\n"));
    StartAgent();
    StartFtp();
    ASSERT_TRUE(OrderSignedPackage("setup.sh")) << agent_.LogText();
    EXPECT_NE(harness::ReadFile(agent_.TmpFolder() + "/setup.sh").find("swapped"),
              std::string::npos)
        << "the launcher did swap the file";
    EXPECT_FALSE(fs::exists(swapped));
    EXPECT_EQ(harness::ReadFile(marker_), "ran\n");
}

// A package folder that others may enter, that is a link or that belongs to
// another user is refused, never re-moded or used; a package already there
// as a link is downloaded afresh, not reused.
TEST_F(AgentProgramTest, PackageFolderMustBeOursAlone) {
    StartAgent();
    StartFtp();
    Publish("setup.sh", PackageWritingMarker(), &publisher_);
    const std::string tmp = agent_.TmpFolder();
    const std::string elsewhere = agent_.dir() + "/elsewhere";
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all, fs::perm_options::replace);

    fs::create_directories(tmp);
    fs::permissions(tmp, fs::perms::all, fs::perm_options::replace);
    Send("S|PS_BeginUpload|setup.sh");
    EXPECT_TRUE(server_.Expect("recv S|PT_UpdateInfo|0|", kDeadline));
    EXPECT_EQ(fs::status(tmp).permissions() & fs::perms::all, fs::perms::all);
    fs::remove(tmp);
    fs::create_directory_symlink(elsewhere, tmp);
    Send("S|PS_BeginUpload|setup.sh");
    EXPECT_TRUE(server_.Expect("recv S|PT_UpdateInfo|0|", kDeadline));
    fs::remove(tmp);
    int refusals = 2;
    if (::geteuid() == 0) {  // only root can give a folder away
        fs::create_directory(tmp);
        fs::permissions(tmp, fs::perms::owner_all, fs::perm_options::replace);
        ASSERT_EQ(::chown(tmp.c_str(), 65534, 65534), 0);
        Send("S|PS_BeginUpload|setup.sh");
        EXPECT_TRUE(server_.Expect("recv S|PT_UpdateInfo|0|", kDeadline));
        fs::remove(tmp);
        ++refusals;
    }
    EXPECT_FALSE(fs::exists(marker_));
    EXPECT_EQ(Count(agent_.LogText(), "the package folder is refused"), refusals)
        << agent_.LogText();

    // A link of the server's size in a folder of ours: fetched afresh and run.
    fs::create_directory(tmp);
    fs::permissions(tmp, fs::perms::owner_all, fs::perm_options::replace);
    const std::string planted = elsewhere + "/planted.sh";
    ASSERT_TRUE(harness::WriteFile(planted, std::string(PackageWritingMarker().size(), '#')));
    fs::create_symlink(planted, tmp + "/setup.sh");
    Send("S|PS_BeginUpload|setup.sh");
    ASSERT_TRUE(harness::WaitUntil([&] { return fs::exists(marker_); }, kDeadline))
        << agent_.LogText();
    EXPECT_EQ(agent_.LogText().find("本地文件已存在"), std::string::npos);
    EXPECT_EQ(harness::ReadFile(planted), std::string(PackageWritingMarker().size(), '#'));
}

TEST_F(AgentProgramTest, StalledServerIsRetriedAndTheFailureReported) {
    numbers_["FtpConnectTimeoutMs"] = 1000;
    numbers_["FtpStallTimeoutMs"] = 1000;
    StartAgent();
    StallServer stalled;
    Send("S|PS_FtpInfo|ftp://127.0.0.1:" + std::to_string(stalled.port()) + "/update/|u|pw");
    Send("S|PS_BeginUpload|setup.sh");
    EXPECT_TRUE(server_.Expect("recv S|PT_UpdateInfo|0|", kDeadline)) << agent_.LogText();
    EXPECT_GE(stalled.accepted(), 3);
    std::string log = agent_.LogText();
    EXPECT_EQ(Count(log, "升级文件下载失败,10S 后重试!!!"), 3);
    EXPECT_EQ(Count(log, "已经重新下载10次，依然失败，升级失败!!!"), 1);

    // A prefix without a port fails every attempt as well.
    Send("S|PS_FtpInfo|ftp://127.0.0.1/update/|u|pw");
    Send("S|PS_BeginUpload|setup.sh");
    EXPECT_TRUE(server_.Expect("recv S|PT_UpdateInfo|0|", kDeadline));
    EXPECT_TRUE(agent_.WaitForLog("已经重新下载10次", kDeadline));
    EXPECT_EQ(Count(agent_.LogText(), "升级文件下载失败,10S 后重试!!!"), 6);
    EXPECT_FALSE(fs::exists(launches_));
}

// Run as a service without a home: no settings store and no data folder of
// its own, so it ends at once with the reason instead of using a shared one.
TEST_F(AgentProgramTest, WithoutAHomeTheAgentEndsWithTheReason) {
    SetAgentSettings(numbers_, texts_);
    ASSERT_TRUE(agent_.Start({"HOME=", "XDG_DATA_HOME=", "CRESTHALL_REGISTRY="}));
    EXPECT_EQ(agent_.WaitExit(kDeadline), 1);
    EXPECT_NE(agent_.Output().find("neither XDG_DATA_HOME nor HOME is set"), std::string::npos)
        << agent_.Output();
    EXPECT_FALSE(server_.Expect("connected", std::chrono::milliseconds(200)));
}

TEST_F(AgentProgramTest, CloseMessageEndsTheAgentQuietly) {
    // The agent shares this process's runtime folder, so its window is found here.
    SetAgentSettings(numbers_, texts_);
    ASSERT_TRUE(agent_.Start({std::string("XDG_RUNTIME_DIR=") + std::getenv("XDG_RUNTIME_DIR")}));
    ASSERT_TRUE(server_.Expect("recv ****CLIENTIPIS****", kDeadline));
    crest::win::Hwnd hwnd = 0;
    ASSERT_TRUE(harness::WaitUntil(
        [&] { return (hwnd = crest::win::FindWindow("PatchpullWnd", "自动更新程序")) != 0; },
        kDeadline));
    ASSERT_TRUE(crest::win::PostMessage(hwnd, crest::win::kWmClose));
    EXPECT_EQ(agent_.WaitExit(kDeadline), 0);
    EXPECT_TRUE(server_.Expect("disconnected", kDeadline));
    EXPECT_EQ(agent_.LogText().find("系统检测到TCP异常断开"), std::string::npos);
}

TEST_F(AgentProgramTest, LinkLossEndsTheAgentAndItsCompanion) {
    const std::string companion = agent_.dir() + "/mentorium";
    fs::copy_file("/bin/sleep", companion);
    harness::ChildProcess mentorium;
    ASSERT_TRUE(mentorium.Start({companion, "120"}, "", ""));
    StartAgent();
    ASSERT_TRUE(server_.Command("close"));
    EXPECT_EQ(agent_.WaitExit(kDeadline), 1);
    EXPECT_TRUE(harness::WaitUntil([&] { return !mentorium.Running(); }, kDeadline));
    const std::string log = agent_.LogText();
    EXPECT_NE(log.find("系统检测到TCP异常断开..."), std::string::npos);
    EXPECT_NE(log.find("教师端退出..."), std::string::npos);
}

}  // namespace
}  // namespace patchpull_test
