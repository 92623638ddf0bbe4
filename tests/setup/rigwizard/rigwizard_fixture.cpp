/*
 * Sets up a throwaway installation for the installer's dialog, runs it, and reads back what it
 * did. SetUp writes the settings and the tools' folder; a test then adds IIS, an FTP server or
 * existing sites before it first calls Dialog() or RunInstaller(). The results come from three
 * places: the log file, the recorder's file and the registry.
 */
#include "rigwizard_fixture.h"

#include <cstdlib>
#include <fstream>

#include "harness/free_port.h"
#include "harness/wait_until.h"
#include "platform/iis/metabase.h"
#include "platform/iis/services.h"
#include "platform/registry/registry.h"
#include "rigwizard/app_paths.h"
#include "siteprobe/siteprobe.h"

namespace rigwizard_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

void RigwizardTest::SetUp() {
    SetupStoreTest::SetUp();
    // Recorder copies started later inherit this path through the environment, and Recorded()
    // reads the same file.
    record_ = dir().File("recorded.txt");
    ::setenv("CRESTHALL_RECORDER_FILE", record_.c_str(), 1);
    const std::string recorder = std::getenv("RECORDER_BIN");
    SetSetting("AdminProgram", recorder);
    fs::create_directories(exe_folder() + "/InstallTool");
    // Each tool is a copy of the same recorder, so only the name it was started under tells the
    // records apart.
    for (const char* tool :
         {"InstallTool/Webrig.sh", "InstallTool/webrig", "outSiteList.sh", "addftp3.sh"}) {
        fs::copy_file(recorder, exe_folder() + "/" + tool);
    }
    SetSetting("InstallerDataFolder", data_folder());
    SetSetting("FtpFolder", ftp_folder());
    SetSetting("FtpRootFolder", dir().path() + "/Inetpub/ftproot");
    SetSetting("WebRootFolder", dir().path() + "/Inetpub/wwwroot");
    SetSetting("AdminScriptsFolder", dir().path() + "/Inetpub/AdminScripts");
    SetSetting("FtpUser", "VantaFtpUser");
    SetSetting("FtpPassword", "k3yboard-Cat-42");
    EnsureServiceContainers();
}

void RigwizardTest::TearDown() {
    // Undoes the failure armed by PrepareFailingFtpSite, so it cannot reach the next test in this
    // process.
    crest::iis::FailSetInfoAfterForTesting(-1);
    SetupStoreTest::TearDown();
}

void RigwizardTest::InstallIis(const std::string& version_text) {
    SetText("SOFTWARE\\Microsoft\\InetStp", "VersionString", version_text);
    for (const char* name :
         {"IISADMIN", "MSFtpsvc", "ftpsvc", "SamSs", "HTTPFilter", "WAS", "W3SVC"}) {
        crest::iis::ServiceRecord record;
        record.name = name;
        record.state = crest::iis::ServiceState::kRunning;
        // A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_EQ(crest::iis::DefineService(record), crest::iis::ServiceStatus::kOk);
    }
}

std::string RigwizardTest::UseFtpLogin(bool right_password) {
    ftp_ = std::make_unique<crest::harness::FtpFixture>();
    EXPECT_TRUE(ftp_->Start()) << ftp_->error();
    SetSettingDword("FtpCheckPort", static_cast<std::uint32_t>(ftp_->port()));
    SetSetting("FtpUser", ftp_->user());
    // The added "x" makes the stored password differ from the one the server expects.
    SetSetting("FtpPassword", ftp_->password() + (right_password ? "" : "x"));
    return ftp_->user();
}

void RigwizardTest::PrepareFailingFtpSite() {
    InstallIis("Version 7.0");
    UseFtpLogin();
    SetSettingDword("FirstFtpPort", static_cast<std::uint32_t>(crest::harness::FreeLoopbackPort()));
    ASSERT_EQ(CreateFtpSite("1", ":21", "Existing", "/x", "/y"), 1);
    ASSERT_EQ(CreateWebSite("1", ":80", "Existing", "/x", "/y", nullptr), 1);
    // Armed last, so that creating the two sites above does not use up the commits allowed to
    // pass.
    crest::iis::FailSetInfoAfterForTesting(2);
}

void RigwizardTest::AddSitehook() {
    fs::copy_file(std::getenv("SITEHOOK_LIB"), exe_folder() + "/InstallTool/libsitehook.so");
}

rigwizard::CRigwizardDlg& RigwizardTest::Dialog() {
    // The settings are loaded on the first call and the dialog is kept, so a test must store its
    // own settings before that.
    if (!dialog_) {
        dialog_ = std::make_unique<rigwizard::CRigwizardDlg>(
            host_, rigwizard::LoadRigwizardSettings(), exe_folder());
    }
    return *dialog_;
}

void RigwizardTest::RunInstaller() {
    Dialog().OnInitDialog();
    // The tick is given by hand, because FakeHost only notes the timer's interval.
    Dialog().OnTimer(rigwizard::kStepTimer);
}

std::vector<std::string> RigwizardTest::LogLines() const {
    std::vector<std::string> lines;
    // The date in the name is the one FakeHost::Now() gives. If the file is absent, the result is
    // empty.
    std::ifstream in(data_folder() + "/Log/WebService_LOG_20170305.txt");
    std::string line;
    // "09:05:07 begin开始" becomes "begin开始", the prefix being 9 characters; a line with another
    // time gets a "?" in front, so a comparison with the expected text fails.
    while (std::getline(in, line))
        lines.push_back(line.rfind("09:05:07 ", 0) == 0 ? line.substr(9) : "?" + line);
    return lines;
}

std::vector<crest::recorder::Vector> RigwizardTest::Recorded(std::size_t count) const {
    // The wait's outcome is not checked: after 60 seconds the list may be shorter than `count`,
    // and it may also be longer.
    crest::harness::WaitUntil(
        [&] { return crest::recorder::ReadRecorded(record_).size() >= count; }, 60s);
    return crest::recorder::ReadRecorded(record_);
}

void RigwizardTest::WaitForTheFtpScript() {
    host_.on_pause = [this](std::chrono::milliseconds pause) {
        // The pause is recognised by its default length alone; pauses of other lengths return at
        // once.
        if (pause != rigwizard::RigwizardSettings().add_ftp_pause) return;
        crest::harness::WaitUntil(
            [&] {
                for (const auto& v : crest::recorder::ReadRecorded(record_)) {
                    if (v.front() == "addftp3.sh") return true;
                }
                return false;
            },
            60s);
    };
}

std::string RigwizardTest::AppPath(const std::string& name) const {
    namespace reg = crest::registry;
    reg::Key key;
    std::string value;
    // A missing key and a missing value both give "<missing>", which keeps them apart from a value
    // that is stored but empty.
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, rigwizard::kAppPathsKey, reg::Access::kRead,
                              &key)) ||
        !reg::Ok(key.GetString(name, &value)))
        return "<missing>";
    return value;
}

}  // namespace rigwizard_test
