// The installer's steps on the stand-in, with the recording double in place
// of every script and tool it starts: the log and the hand-off, the IIS check
// and test per version, the FTP and web publication with their ports,
// authorization and MIME types, and the failures that abandon a run.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/ftp_fixture.h"
#include "harness/wait_until.h"
#include "platform/iis/metabase.h"
#include "rigwizard/app_paths.h"
#include "rigwizard_fixture.h"
#include "siteprobe/siteprobe.h"

namespace rigwizard_test {
namespace {

using crest::recorder::Vector;
namespace iis = crest::iis;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::vector<Vector> Of(const std::vector<Vector>& all, const std::string& program) {
    std::vector<Vector> out;
    for (const Vector& v : all) {
        if (v.front() == program) out.emplace_back(v.begin() + 1, v.end());
    }
    return out;
}

// The administration commands of the installer itself (the service check's
// "sc" commands left out), sorted: commands started without waiting may
// reach the recorder in any order.
std::vector<Vector> InstallerCommands(const std::vector<Vector>& all) {
    std::vector<Vector> out;
    for (Vector& v : Of(all, "recorder")) {
        if (v.front() != "sc") out.push_back(std::move(v));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<Vector> Sorted(std::vector<Vector> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The nine MIME commands of IIS 7, 7.5 and 10.
std::vector<Vector> MimeCommands(const std::string& windows) {
    const std::string appcmd = windows + "/System32/inetsrv/appcmd.exe";
    const std::pair<const char*, const char*> types[] = {{".da", "da"},
                                                         {".dat", "video/mpeg"},
                                                         {".mkv", "video/mpeg"},
                                                         {".mpga", "video/mpeg"},
                                                         {".rmvb", "application/vnd.rn-realmedia"},
                                                         {".rm", "application/vnd.rn-realmedia"},
                                                         {".wlg", "wlg"},
                                                         {".*", "application/octet-stream"}};
    std::vector<Vector> out;
    for (const auto& [extension, type] : types) {
        out.push_back(
            {appcmd, "set", "config", "LecternHttp/CrFtp",
             "-section:system.webServer/staticContent",
             std::string("/+[fileExtension='") + extension + "',mimeType='" + type + "']"});
    }
    out.push_back({appcmd, "set", "config", "LecternHttp/CrFtp",
                   "-section:system.webServer/security/requestFiltering",
                   "-allowDoubleEscaping:True"});
    return out;
}

std::vector<Vector> PoolCommands(const std::string& windows, const std::string& scripts) {
    return {{windows + "/system32/inetsrv/appcmd.exe", "set", "apppool",
             "/apppool.name:", "DefaultAppPool", "/managedPipelineMode:Classic",
             "/processModel.loadUserProfile:true"},
            {"cscript", scripts + "/adsutil.vbs", "set",
             "w3svc/AppPools/DefaultAppPool/Enable32bitAppOnWin64", "1"}};
}

std::vector<Vector> Join(std::vector<Vector> a, const std::vector<Vector>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A socket listening on 127.0.0.1:port, as another program holding the port.
class Listener {
  public:
    explicit Listener(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was reserved free, but an earlier user's closed
        // connections may linger on it.
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
              ::listen(fd_, 4) == 0;
    }
    ~Listener() { ::close(fd_); }
    bool ok() const { return ok_; }

  private:
    int fd_;
    bool ok_ = false;
};

TEST_F(RigwizardTest, LogLinesAndTheHandOff) {
    const rigwizard::InstallLog& log = Dialog().log();
    log.WriteInstallLog("begin", "开始");
    log.WriteInstallLog("CheckIIS");
    log.WriteInstallLog("long", std::string(rigwizard::kMaxLogLine, 'x'));  // over the limit
    log.WriteInstallLog("fits", std::string(rigwizard::kMaxLogLine - 15, 'y'));
    EXPECT_EQ(crest::harness::ReadFile(data_folder() + "/Log/WebService_LOG_20170305.txt"),
              "09:05:07 begin开始\n09:05:07 CheckIIS\n09:05:07 fits" +
                  std::string(rigwizard::kMaxLogLine - 15, 'y') + "\n");

    EXPECT_EQ(AppPath("FtpPath"), "<missing>");
    ASSERT_TRUE(rigwizard::WriteAppPaths("/srv/CRFTP", "8223", "8004"));
    EXPECT_EQ(AppPath("FtpPath"), "/srv/CRFTP");
    EXPECT_EQ(AppPath("FtpPort"), "8223");
    EXPECT_EQ(AppPath("HttpPort"), "8004");
}

TEST_F(RigwizardTest, AnIisOfAnotherVersionEndsTheRunAfterTheCheck) {
    InstallIis("Version 8.0");
    RunInstaller();
    EXPECT_EQ(host_.timer, std::chrono::milliseconds(3000));
    EXPECT_TRUE(std::filesystem::is_directory(data_folder() + "/LogFile/Web_LogFiles"));
    EXPECT_TRUE(std::filesystem::is_directory(ftp_folder()));
    const std::vector<std::string> expected = {
        "begin开始",    "InstallIIs开始",       "InstallIIs结束", "CheckIIS开始",
        "iisVer值：80", "IIS未安装或版本不符!", "CheckIIS结束",   "begin结束"};
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(host_.exit_code, 0);
    EXPECT_EQ(AppPath("FtpPort"), "<missing>");
    EXPECT_EQ(Of(Recorded(1), "Webrig.sh").size(), 1u);  // the IIS set-up ran first
    EXPECT_EQ(GetIDByName(1, "LecternFtp"), std::string());

    // A second tick starts nothing.
    Dialog().OnTimer(rigwizard::kStepTimer);
    EXPECT_EQ(LogLines().size(), expected.size());
}

// IIS 7 without an FTP site on the test port: the test site is made, the
// temporary directory added and removed, and the check follows the login.
// The FTP site then takes the first port that no site uses and nothing
// listens on; the web site the first port no web site uses.
TEST_F(RigwizardTest, Iis7TestsFtpAndPublishesBothSites) {
    UseFtpLogin();
    const int first = crest::harness::FreeLoopbackPortRange(3);
    ASSERT_NE(first, 0);
    SetSettingDword("FirstFtpPort", static_cast<std::uint32_t>(first));
    InstallIis("Version 7.0");
    ASSERT_EQ(CreateFtpSite("901", (":" + std::to_string(first)).c_str(), "Other", "/x", "/y"), 1);
    Listener held(first + 1);
    ASSERT_TRUE(held.ok());

    RunInstaller();
    const auto lines = LogLines();
    EXPECT_TRUE(Has(lines, "测试Ftp调用DetectIIS_Ftp函数返回值：true"));
    EXPECT_TRUE(Has(lines, "测试Http,Ftp服务器安装正确!"));
    EXPECT_TRUE(Dialog().iis_ready());
    EXPECT_EQ(host_.exit_code, 0);
    EXPECT_EQ(lines.back(), "begin结束");

    const std::string test_site = GetIDByName(1, "CrDefault_Ftp");
    ASSERT_FALSE(test_site.empty());
    EXPECT_EQ(std::string(GetSitePort(1, test_site.c_str())), "21");
    EXPECT_EQ(CheckVirtualDir(1, test_site.c_str(), "crwftp"), 0);
    EXPECT_FALSE(std::string(GetIDByName(2, "CrDefault_Http")).empty());

    const std::string ftp_site = GetIDByName(1, "LecternFtp");
    ASSERT_FALSE(ftp_site.empty());
    EXPECT_EQ(std::string(GetSitePort(1, ftp_site.c_str())), std::to_string(first + 2));
    EXPECT_EQ(std::string(GetVirtualDir(1, ftp_site.c_str(), "CrFtp")), ftp_folder());
    EXPECT_EQ(AppPath("FtpPath"), ftp_folder());
    EXPECT_EQ(AppPath("FtpPort"), std::to_string(first + 2));
    EXPECT_EQ(AppPath("HttpPort"), "8002");

    // The pool and the nine MIME commands went to the administration program.
    const std::string scripts = dir().path() + "/Inetpub/AdminScripts";
    const auto expected =
        Sorted(Join(PoolCommands(windows_folder(), scripts), MimeCommands(windows_folder())));
    EXPECT_TRUE(crest::harness::WaitUntil(
        [&] { return InstallerCommands(crest::recorder::ReadRecorded(record_)).size() >= 11; },
        std::chrono::seconds(60)));
    EXPECT_EQ(InstallerCommands(crest::recorder::ReadRecorded(record_)), expected);
}

TEST_F(RigwizardTest, Iis7WithAFailedFtpLoginSetsUpNothing) {
    const std::string user = UseFtpLogin(false);
    InstallIis("Version 7.0");
    RunInstaller();
    const auto lines = LogLines();
    EXPECT_TRUE(Has(lines, "测试Ftp调用DetectIIS_Ftp函数返回值：false"));
    EXPECT_TRUE(Has(lines, "测试Http,Ftp服务器安装不正确!"));
    EXPECT_FALSE(Has(lines, "授权开始" + user));
    EXPECT_EQ(std::string(GetIDByName(1, "LecternFtp")), "");
    EXPECT_EQ(AppPath("FtpPort"), "<missing>");
    EXPECT_EQ(host_.exit_code, 0);
}

// IIS 10: no test; the extension enabler runs; the FTP site is made by the
// script on the first port the site list leaves free and authorised; old web
// sites of the name are deleted and the web site takes the first free port.
TEST_F(RigwizardTest, Iis10PublishesThroughTheScriptsAndTheCommandLineTool) {
    InstallIis("Version 10.0");
    AddSitehook();
    crest::harness::WriteFile(windows_folder() + "/SiteList.log",
                              "SITE \"A\" (id:1,bindings:ftp/*:8221:,state:Started)\n"
                              "SITE \"B\" (id:2,bindings:ftp/*:8222:,state:Started)\n");
    for (const char* key : {"11", "12"}) {
        ASSERT_EQ(CreateWebSite(key, ":9100", "LecternHttp", "/r", "/l", nullptr), 1);
    }
    ASSERT_EQ(CreateWebSite("13", ":8002", "Busy", "/r", "/l", nullptr), 1);
    ASSERT_EQ(CreateWebSite("14", ":8003", "Busy", "/r", "/l", nullptr), 1);
    WaitForTheFtpScript();

    RunInstaller();
    EXPECT_EQ(host_.exit_code, 0);
    const auto lines = LogLines();
    const std::vector<std::string> head = {"begin开始", "InstallIIs开始", "InstallIIs结束",
                                           "CheckIIS开始", "iisVer值：10"};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), lines.begin()));
    EXPECT_TRUE(Has(lines, "授权开始VantaFtpUser"));
    EXPECT_TRUE(Has(lines, "授权成功VantaFtpUser"));
    const auto ids = std::count_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("ID:", 0) == 0; });
    EXPECT_EQ(ids, 3);
    EXPECT_TRUE(Has(lines, "ID:"));
    const auto ports = std::find(lines.begin(), lines.end(), "8002");
    ASSERT_NE(ports, lines.end());
    EXPECT_EQ(std::vector<std::string>(ports, ports + 4),
              (std::vector<std::string>{"8002", "8003", "8004", "HttpPort:8004"}));
    EXPECT_EQ(lines.back(), "begin结束");

    EXPECT_EQ(AppPath("FtpPort"), "8223");
    EXPECT_EQ(AppPath("HttpPort"), "8004");
    const std::string web = GetIDByName(2, "LecternHttp");
    ASSERT_FALSE(web.empty());
    EXPECT_NE(web, "11");
    EXPECT_NE(web, "12");
    EXPECT_EQ(std::string(GetSitePort(2, web.c_str())), "8004");
    // The directory over the FTP folder runs no scripts.
    auto web_dir = iis::MetaObject::Open("W3SVC/" + web + "/Root/CrFtp");
    ASSERT_TRUE(web_dir);
    EXPECT_EQ(web_dir->Get("AccessScript"), iis::PropertyValue(false));

    const auto all = Recorded(5);
    EXPECT_EQ(Of(all, "addftp3.sh"), (std::vector<Vector>{{"LecternFtp", "8223", ftp_folder()}}));
    EXPECT_EQ(Of(all, "outSiteList.sh"),
              (std::vector<Vector>{
                  {windows_folder() + "/system32/inetsrv", windows_folder() + "/SiteList.log"}}));
    // The enabler's three commands, each waited for, in their order.
    const std::string sys = system_folder();
    std::vector<Vector> enabled;
    for (const Vector& v : Of(all, "recorder")) {
        if (v.size() > 1 && v[1] == sys + "/iisext.vbs") enabled.push_back(v);
    }
    EXPECT_EQ(enabled, (std::vector<Vector>{
                           {"cscript", sys + "/iisext.vbs", "/enfile", sys + "/inetsrv/asp.dll"},
                           {"cscript", sys + "/iisext.vbs", "/enfile", sys + "/inetsrv/ssinc.dll"},
                           {"cscript", sys + "/iisext.vbs", "/enfile", "*.dll"}}));
    const std::string appcmd = windows_folder() + "/system32/inetsrv/appcmd.exe";
    const std::string section = "/section:system.ftpserver/security/authorization";
    const Vector allow = {
        appcmd,           "set",
        "config",         "LecternFtp",
        section,          "/+[accessType='Allow',users='VantaFtpUser',permissions='Read,Write']",
        "/commit:apphost"};
    const std::vector<Vector> authorization = {
        {appcmd, "clear", "config", "LecternFtp/crftp", section, "/commit:apphost"},
        {appcmd, "clear", "config", "LecternFtp", section, "/commit:apphost"},
        allow,
        allow,
        allow};
    const auto expected =
        Sorted(Join(Join(Join(enabled, authorization),
                         PoolCommands(windows_folder(), dir().path() + "/Inetpub/AdminScripts")),
                    MimeCommands(windows_folder())));
    EXPECT_TRUE(crest::harness::WaitUntil(
        [&] { return InstallerCommands(crest::recorder::ReadRecorded(record_)).size() >= 19; },
        std::chrono::seconds(60)));
    EXPECT_EQ(InstallerCommands(crest::recorder::ReadRecorded(record_)), expected);
}

TEST_F(RigwizardTest, Iis10WithoutASiteListTakesTheFallbackFtpPort) {
    InstallIis("Version 10.0");
    SetSettingDword("FirstFtpPort", 65000);
    WaitForTheFtpScript();
    RunInstaller();
    EXPECT_EQ(AppPath("FtpPort"), "8031");
    EXPECT_EQ(Of(Recorded(1), "addftp3.sh").front()[1], "8031");
}

// A failed step shows its message and abandons the run: no hand-off, no end
// line, exit code 1; a tick while the box stands starts no second run.
TEST_F(RigwizardTest, AFailedFtpSiteAbandonsTheRun) {
    PrepareFailingFtpSite();
    host_.on_message = [&] { Dialog().OnTimer(rigwizard::kStepTimer); };
    RunInstaller();
    iis::FailSetInfoAfterForTesting(-1);

    ASSERT_EQ(host_.messages.size(), 1u);
    EXPECT_EQ(host_.messages[0],
              (std::pair<std::string, std::string>("提示：", "LecternFtpFTP站点发布失败！")));
    EXPECT_EQ(Dialog().message(), "LecternFtpFTP站点发布失败！");
    EXPECT_EQ(host_.exit_code, 1);
    EXPECT_EQ(AppPath("FtpPort"), "<missing>");
    const auto lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "begin开始"), 1);
    EXPECT_FALSE(Has(lines, "begin结束"));
}

TEST_F(RigwizardTest, UnusableArgumentsAbandonWithTheirMessages) {
    InstallIis("Version 10.0");
    Dialog().OnInitDialog();
    EXPECT_THROW(Dialog().PublishHttpSite(10, "", ftp_folder(), "LecternHttp"),
                 rigwizard::myException);
    // The FTP user stands inside the authorization rule: a quote ends it.
    EXPECT_THROW(Dialog().PublishFtpSite(10, "CrFtp", ftp_folder(), "LecternFtp", "a',users='*"),
                 rigwizard::myException);
    ASSERT_EQ(host_.messages.size(), 2u);
    EXPECT_EQ(host_.messages[0],
              (std::pair<std::string, std::string>(
                  "Rigwizard", "资源HTTP站点发布失败：站点（虚拟目录）名称或文件路径存在空值！")));
    EXPECT_EQ(host_.messages[1],
              (std::pair<std::string, std::string>("提示：", "LecternFtpFTP站点发布失败！")));
    EXPECT_TRUE(Of(crest::recorder::ReadRecorded(record_), "addftp3.sh").empty());
}

// IIS 6: the metabase's map keeps other entries in their order and replaces
// the one of the same extension at the end.
TEST_F(RigwizardTest, TheIis6MimeMapReplacesAnEntryOfTheSameExtension) {
    ASSERT_EQ(CreateWebSite("5", ":8002", "LecternHttp", "/r", "/l", nullptr), 1);
    ASSERT_EQ(CreateWebDir("5", "CrFtp", "/srv", "index.aspx"), 1);
    auto dir = iis::MetaObject::Open("W3SVC/5/Root/CrFtp");
    ASSERT_TRUE(dir);
    ASSERT_EQ(
        dir->Put("MimeMap", iis::MimeMap{{".rm", "old"}, {".txt", "text/plain"}, {".x", "x"}}),
        iis::MetaStatus::kOk);
    ASSERT_EQ(dir->SetInfo(), iis::MetaStatus::kOk);

    EXPECT_EQ(Dialog().AddMimeMapByAdsi("5", "CrFtp", ".rm", "rm"), 0);
    EXPECT_EQ(Dialog().AddMimeMapByAdsi("5", "CrFtp", ".da", "da"), 0);
    EXPECT_NE(Dialog().AddMimeMapByAdsi("6", "CrFtp", ".da", "da"), 0);
    EXPECT_EQ(iis::MetaObject::Open("W3SVC/5/Root/CrFtp")->Get("MimeMap"),
              iis::PropertyValue(
                  iis::MimeMap{{".txt", "text/plain"}, {".x", "x"}, {".rm", "rm"}, {".da", "da"}}));
}

}  // namespace
}  // namespace rigwizard_test
