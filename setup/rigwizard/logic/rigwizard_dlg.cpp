#include "rigwizard/rigwizard_dlg.h"

#include <filesystem>
#include <random>

#include "platform/dl/library.h"
#include "rigwizard/app_paths.h"
#include "siteprobe/siteprobe.h"
#include "tool_start.h"

namespace rigwizard {
namespace {

bool IsOneOf(int v, std::initializer_list<int> codes) {
    for (int c : codes) {
        if (v == c) return true;
    }
    return false;
}

// DetectService takes a writable text.
bool ServiceRuns(const char* name) {
    std::string buffer(name);
    return DetectService(buffer.data()) == 1;
}

}  // namespace

CRigwizardDlg::CRigwizardDlg(InstallerHost& host, RigwizardSettings settings,
                             std::string exe_folder)
    : host_(host),
      settings_(std::move(settings)),
      log_(settings_.data_folder, [this] { return host_.Now(); }),
      exe_folder_(std::move(exe_folder)),
      http_port_(std::to_string(settings_.test_http_port)),
      ftp_port_(std::to_string(settings_.test_ftp_port)) {}

void CRigwizardDlg::OnInitDialog() {
    site_log_folder_ = settings_.data_folder + "/LogFile/Web_LogFiles";
    if (!std::filesystem::is_directory(site_log_folder_)) CreateFolderTree(site_log_folder_);
    if (!std::filesystem::is_directory(settings_.ftp_folder))
        CreateFolderTree(settings_.ftp_folder);
    iis_ready_ = false;
    host_.StartStepTimer(settings_.step_delay);
}

bool CRigwizardDlg::CreateFolderTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

void CRigwizardDlg::OnTimer(int id) {
    if (id != kStepTimer || run_started_) return;
    run_started_ = true;
    Log("begin", "开始");
    try {
        RunInstallSteps();
    } catch (const myException&) {
        EndOwnProcess(1);
        return;
    }
    Log("begin", "结束");
    EndOwnProcess(0);
}

void CRigwizardDlg::EndOwnProcess(int exit_code) { host_.EndProcess(exit_code); }

void CRigwizardDlg::RunInstallSteps() {
    Log("InstallIIs", "开始");
    RunIisSetup();
    Log("InstallIIs", "结束");
    Log("CheckIIS", "开始");
    CheckIis();
    Log("CheckIIS", "结束");
    if (!iis_ready_) return;
    const int v = DetectIISInstall();
    AddLocalUser(settings_.ftp_user.c_str(), settings_.ftp_password.c_str());
    PublishFtpSite(v, kVirtualDirName, settings_.ftp_folder, kFtpSiteName, settings_.ftp_user);
    PublishHttpSite(v, kVirtualDirName, settings_.ftp_folder, kHttpSiteName);
    WriteAppPaths(ftp_path_, ftp_port_, http_port_);
}

void CRigwizardDlg::RunIisSetup() {
    const std::string program =
        exe_folder_ + (host_.IsWow64() ? "/InstallTool/webrig" : "/InstallTool/Webrig.sh");
    if (auto child = StartTool(program, {})) child->Wait(settings_.iis_setup_limit);
}

void CRigwizardDlg::CheckIis() {
    iis_ready_ = false;
    const int v = DetectIISInstall();
    Log("iisVer值：", std::to_string(v));
    if (!IsOneOf(v, {6, 7, 75, 10})) {
        Log("IIS未安装或版本不符!");
        return;
    }
    const bool ftp = (ServiceRuns("IISADMIN") && ServiceRuns("MSFtpsvc")) || ServiceRuns("ftpsvc");
    const bool web =
        (ServiceRuns("SamSs") && ServiceRuns("IISADMIN") && ServiceRuns("HTTPFilter")) ||
        ServiceRuns("WAS");
    if (!ftp || !web || !ServiceRuns("W3SVC")) {
        Log("检测不到Ftp相关服务!");
        return;
    }
    Log("检测到Ftp相关服务!");
    if (TestFtpAndHttp()) {
        Log("测试Ftp调用DetectIIS_Ftp函数返回值：", "true");
        Log("测试Http,Ftp服务器安装正确!");
        LoadSitehook();
        iis_ready_ = true;
    } else {
        Log("测试Ftp调用DetectIIS_Ftp函数返回值：", "false");
        Log("测试Http,Ftp服务器安装不正确!");
    }
}

// The web extension enabler, by absolute path from the installer's own
// "InstallTool" folder; skipped when it or its export is missing.
void CRigwizardDlg::LoadSitehook() const {
    auto library = crest::dl::Library::Load(exe_folder_ + "/InstallTool/libsitehook.so");
    if (!library) return;
    if (auto* enable = library->FindAs<void()>("SetSitehookService")) enable();
}

bool CRigwizardDlg::TestFtpAndHttp() {
    const int v = DetectIISInstall();
    if (v == 75 || v == 10) return true;
    if (v != 6 && v != 7) return false;
    if (adduser() != 1) return false;
    SetIISUser();

    const std::string ftp_binding = ":" + std::to_string(settings_.test_ftp_port);
    bool ftp_ok = false;
    bool ftp_site = ScanSitePort(1, settings_.test_ftp_port) == 1;
    if (!ftp_site) {
        const std::string key = FreeSiteKey(1);
        ftp_site = CreateFtpSite(key.c_str(), ftp_binding.c_str(), "CrDefault_Ftp",
                                 settings_.ftp_root.c_str(), site_log_folder_.c_str()) == 1;
    }
    if (ftp_site) {
        const std::string site = GetSiteName(1, std::to_string(settings_.test_ftp_port).c_str());
        ModifySiteIP(1, site.c_str(), ftp_binding.c_str());
        const std::string folder = settings_.data_folder + "/InstallTool/crwftp";
        if (CreateFtpVirtualDirection(site.c_str(), "crwftp", folder.c_str()) == 1) {
            ftp_ok = DetectFtp(folder.c_str()) == 1;
            DeletFtpVirtualDirection(site.c_str(), "crwftp");
        }
    }

    bool web_ok = ScanSitePort(2, settings_.test_http_port) == 1;
    if (!web_ok) {
        const std::string key = FreeSiteKey(2);
        const std::string binding = ":" + std::to_string(settings_.test_http_port);
        web_ok = CreateWebSite(key.c_str(), binding.c_str(), "CrDefault_Http",
                               settings_.web_root.c_str(), site_log_folder_.c_str(), nullptr) == 1;
    }
    return ftp_ok && web_ok;
}

std::string CRigwizardDlg::FreeSiteKey(int kind) const {
    std::mt19937 draw(static_cast<unsigned>(std::time(nullptr)));
    std::uniform_int_distribution<int> number(0, 32767);
    for (int i = 0; i < 20; ++i) {
        const int n = number(draw);
        if (ScanSiteID(kind, n) != 1) return std::to_string(n);
    }
    return {};
}

void CRigwizardDlg::Abandon(const std::string& text, const char* caption) {
    message_ = text;
    host_.ShowMessage(caption, text);
    throw myException();
}

}  // namespace rigwizard
