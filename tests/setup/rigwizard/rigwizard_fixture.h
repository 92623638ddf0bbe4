#pragma once
// The installer's steps in a test home: a fresh store, an IIS of the version
// asked with its services running, a folder of the installer's tools in which
// the recording double stands in for every script, and the recording double
// as the administration program. The host records the message boxes and the
// end; the clock stands at 5 March 2017, 09:05:07.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harness/ftp_fixture.h"
#include "recorder/recorded.h"
#include "rigwizard/installer_host.h"
#include "rigwizard/rigwizard_dlg.h"
#include "setup_store.h"

namespace rigwizard_test {

class FakeHost : public rigwizard::InstallerHost {
  public:
    void StartStepTimer(std::chrono::milliseconds interval) override { timer = interval; }
    void Pause(std::chrono::milliseconds pause) override {
        paused += pause;
        if (on_pause) on_pause(pause);
    }
    void ShowMessage(const std::string& caption, const std::string& text) override {
        messages.emplace_back(caption, text);
        if (on_message) on_message();
    }
    void EndProcess(int code) override { exit_code = code; }
    bool IsWow64() override { return wow64; }
    std::tm Now() override {
        std::tm t{};
        t.tm_year = 117;
        t.tm_mon = 2;
        t.tm_mday = 5;
        t.tm_hour = 9;
        t.tm_min = 5;
        t.tm_sec = 7;
        return t;
    }

    std::chrono::milliseconds timer{0};
    std::chrono::milliseconds paused{0};
    std::vector<std::pair<std::string, std::string>> messages;
    std::function<void()> on_message;
    std::function<void(std::chrono::milliseconds)> on_pause;
    int exit_code = -1;
    bool wow64 = false;
};

class RigwizardTest : public setup_test::SetupStoreTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // InetStp's version text ("Version 7.0") and the checked services running.
    void InstallIis(const std::string& version_text);
    // pyftpdlib as the FTP server of the installer's login test, with the
    // FTP account's right password or a wrong one; the fixture's user.
    std::string UseFtpLogin(bool right_password = true);
    // IIS 7 whose test passes (sites on the test ports exist) and whose FTP
    // site creation fails: the test's two commits pass, the site's does not.
    void PrepareFailingFtpSite();
    // The library of the web extension enabler in the tools' folder.
    void AddSitehook();
    rigwizard::CRigwizardDlg& Dialog();
    // OnInitDialog and the first tick.
    void RunInstaller();
    // The log's lines without their time ("begin开始").
    std::vector<std::string> LogLines() const;
    // The recorded starts, the program's base name first, once `count` are there.
    std::vector<crest::recorder::Vector> Recorded(std::size_t count) const;
    std::string AppPath(const std::string& name) const;
    // The pause after the FTP script's start lasts until it has run, as
    // the real pause is meant to: the installer ends the script after it.
    void WaitForTheFtpScript();

    std::string exe_folder() const { return dir().path() + "/exe"; }
    std::string data_folder() const { return dir().path() + "/data"; }
    std::string ftp_folder() const { return dir().path() + "/CRFTP"; }
    std::string windows_folder() const { return dir().path(); }

    FakeHost host_;
    std::unique_ptr<crest::harness::FtpFixture> ftp_;
    std::string record_;
    std::unique_ptr<rigwizard::CRigwizardDlg> dialog_;
};

}  // namespace rigwizard_test
