// The installer as a program with the real administration program and
// scripts of the stand-in, and its two helpers: the IIS set-up launcher and
// the web extension enabler.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "harness/files.h"
#include "harness/run_command.h"
#include "harness/wait_until.h"
#include "platform/dl/library.h"
#include "platform/iis/metabase.h"
#include "platform/proc/process.h"
#include "platform/registry/registry.h"
#include "recorder/recorded.h"
#include "rigwizard/app_paths.h"
#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

namespace iis = crest::iis;
using crest::recorder::Vector;
using namespace std::chrono_literals;

constexpr auto kDeadline = 120s;

std::string Bin(const char* variable) { return std::getenv(variable); }

class RigwizardProgramTest : public setup_test::SetupStoreTest {
  protected:
    void WriteScript(const std::string& path, const std::string& body) {
        ASSERT_TRUE(crest::harness::WriteFile(path, "#!/bin/sh\n" + body));
        ::chmod(path.c_str(), 0755);
    }
    std::string Value(const std::string& name) {
        crest::registry::Key key;
        std::string value;
        crest::registry::OpenKey(crest::registry::Root::kLocalMachine, rigwizard::kAppPathsKey,
                                 crest::registry::Access::kRead, &key);
        key.GetString(name, &value);
        return value;
    }
};

// A whole run on IIS 10 as the set-up script prepares it: the store then
// holds the pool's classic mode, the MIME types, the FTP site with its rule
// and the extensions, and the teacher program's key the folder and ports.
TEST_F(RigwizardProgramTest, AWholeRunConfiguresTheStandin) {
    SetSetting("AdminProgram", Bin("IISADMIN_BIN"));
    SetSetting("InstallerDataFolder", dir().path() + "/data");
    SetSetting("FtpFolder", dir().path() + "/CRFTP");
    SetSetting("FtpPassword", "k3yboard-Cat-42");
    SetSettingDword("StepDelayMs", 10);
    SetSetting("StandinIisVersion", "10");

    const auto result = crest::harness::RunCommand({Bin("RIGWIZARD_BIN")}, kDeadline);
    ASSERT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(result.output.find("k3yboard"), std::string::npos);

    EXPECT_EQ(Value("FtpPath"), dir().path() + "/CRFTP");
    EXPECT_EQ(Value("FtpPort"), "8221");
    EXPECT_EQ(Value("HttpPort"), "8002");
    const std::string web = GetIDByName(2, "LecternHttp");
    ASSERT_FALSE(web.empty());
    const std::string dir_path = "W3SVC/" + web + "/Root/CrFtp";
    // The last commands were started without waiting.
    EXPECT_TRUE(crest::harness::WaitUntil(
        [&] {
            auto d = iis::MetaObject::Open(dir_path);
            auto map = d ? d->Get("MimeMap") : std::nullopt;
            return map && std::get<iis::MimeMap>(*map).size() == 8 && d->Get("AllowDoubleEscaping");
        },
        kDeadline));
    auto mime = std::get<iis::MimeMap>(*iis::MetaObject::Open(dir_path)->Get("MimeMap"));
    std::sort(mime.begin(), mime.end(), [](const iis::MimeEntry& a, const iis::MimeEntry& b) {
        return a.extension < b.extension;
    });
    EXPECT_EQ(mime, (iis::MimeMap{{".*", "application/octet-stream"},
                                  {".da", "da"},
                                  {".dat", "video/mpeg"},
                                  {".mkv", "video/mpeg"},
                                  {".mpga", "video/mpeg"},
                                  {".rm", "application/vnd.rn-realmedia"},
                                  {".rmvb", "application/vnd.rn-realmedia"},
                                  {".wlg", "wlg"}}));
    EXPECT_EQ(iis::MetaObject::Open(dir_path)->Get("AccessScript"), iis::PropertyValue(false));
    auto pool = iis::MetaObject::Open("W3SVC/AppPools/DefaultAppPool");
    EXPECT_EQ(pool->GetText("managedPipelineMode"), "Classic");
    EXPECT_EQ(pool->Get("Enable32BitAppOnWin64"), iis::PropertyValue(true));

    const std::string ftp = GetIDByName(1, "LecternFtp");
    ASSERT_FALSE(ftp.empty());
    EXPECT_EQ(std::string(GetSitePort(1, ftp.c_str())), "8221");
    EXPECT_EQ(iis::MetaObject::Open("MSFTPSVC/" + ftp)->Get("FtpAuthorization"),
              iis::PropertyValue(iis::TextList{"Allow|VantaFtpUser|Read,Write"}));
    EXPECT_EQ(iis::MetaObject::Open("W3SVC")->Get("WebSvcExtRestrictionList"),
              iis::PropertyValue(iis::TextList{"1," + system_folder() + "/inetsrv/asp.dll",
                                               "1," + system_folder() + "/inetsrv/ssinc.dll",
                                               "1,*.dll"}));

    const std::string log = crest::harness::ReadFile(
        std::filesystem::directory_iterator(dir().path() + "/data/Log")->path().string());
    EXPECT_NE(log.find(" begin开始\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" begin结束\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("k3yboard"), std::string::npos);
}

// The launcher runs its own folder's script: 0 when it ends in time; 255
// without one, and when it outlives the limit (it runs on).
TEST_F(RigwizardProgramTest, TheLauncherRunsItsOwnFoldersScript) {
    const std::string folder = dir().path() + "/tools";
    std::filesystem::create_directories(folder);
    ::setenv("CRESTHALL_PROGRAM_DIR", folder.c_str(), 1);
    const std::string marker = dir().path() + "/ran";
    EXPECT_EQ(crest::harness::RunCommand({Bin("WEBRIG_BIN")}).exit_code, 255);

    WriteScript(folder + "/Webrig.sh", "echo quick > '" + marker + "'\n");
    EXPECT_EQ(crest::harness::RunCommand({Bin("WEBRIG_BIN")}).exit_code, 0);
    EXPECT_EQ(crest::harness::ReadFile(marker), "quick\n");

    SetSettingDword("IisSetupLimitMs", 200);
    WriteScript(folder + "/Webrig.sh", "sleep 2; echo slow > '" + marker + "'\n");
    // Started as the installer starts it: the script is not ended with it.
    auto webrig = crest::proc::StartHidden(Bin("WEBRIG_BIN"), {});
    ASSERT_TRUE(webrig);
    ASSERT_TRUE(webrig->Wait(kDeadline));
    EXPECT_EQ(webrig->exit_code(), 255);
    EXPECT_TRUE(crest::harness::WaitUntil(
        [&] { return crest::harness::ReadFile(marker) == "slow\n"; }, kDeadline));
    ::unsetenv("CRESTHALL_PROGRAM_DIR");
}

// The enabler's three commands in their order, each waited for; it returns
// when none can be started, and ends a command that outlives the limit.
TEST_F(RigwizardProgramTest, TheEnablerRunsItsThreeCommandsInOrder) {
    auto library = crest::dl::Library::Load(Bin("SITEHOOK_LIB"));
    ASSERT_TRUE(library);
    auto* enable = library->FindAs<void()>("SetSitehookService");
    ASSERT_TRUE(enable);
    const std::string record = dir().File("recorded.txt");
    ::setenv("CRESTHALL_RECORDER_FILE", record.c_str(), 1);
    SetSetting("AdminProgram", Bin("RECORDER_BIN"));
    enable();
    const std::string sys = system_folder();
    const std::vector<Vector> expected = {
        {"cscript", sys + "/iisext.vbs", "/enfile", sys + "/inetsrv/asp.dll"},
        {"cscript", sys + "/iisext.vbs", "/enfile", sys + "/inetsrv/ssinc.dll"},
        {"cscript", sys + "/iisext.vbs", "/enfile", "*.dll"}};
    EXPECT_EQ(crest::recorder::RecordedArguments(record), expected);

    SetSetting("AdminProgram", dir().path() + "/missing");
    enable();

    SetSetting("AdminProgram", Bin("RECORDER_BIN"));
    SetSettingDword("IisSetupLimitMs", 200);
    ::setenv("CRESTHALL_RECORDER_SLEEP_MS", "600000", 1);
    enable();  // returns: each hanging command is ended at the limit
    ::unsetenv("CRESTHALL_RECORDER_SLEEP_MS");
    EXPECT_EQ(crest::recorder::RecordedArguments(record).size(), 6u);
}

}  // namespace
