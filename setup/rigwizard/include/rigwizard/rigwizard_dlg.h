#pragma once
// The server installer's steps. The installer shows no window: its hidden
// dialog's step timer runs, once per start, the IIS set-up, the IIS check,
// the FTP account, the FTP and HTTP sites over the school's FTP folder and
// the hand-off to the teacher program, logging every step; a failed site
// step shows its message and abandons the run. The program ends itself when
// the run is over: exit code 0, or 1 after an abandoned run.

#include <exception>
#include <memory>
#include <string>

#include "rigwizard/install_log.h"
#include "rigwizard/installer_host.h"
#include "rigwizard/rigwizard_settings.h"

namespace rigwizard {

// Carries the abandonment of a run from a failed site step to the step driver.
class myException : public std::exception {
  public:
    const char* what() const noexcept override { return "installer run abandoned"; }
};

inline constexpr int kStepTimer = 1;
inline constexpr const char* kProgramTitle = "Rigwizard";
inline constexpr const char* kMessageCaption = "提示：";
inline constexpr const char* kFtpSiteName = "LecternFtp";
inline constexpr const char* kHttpSiteName = "LecternHttp";
inline constexpr const char* kVirtualDirName = "CrFtp";

class CRigwizardDlg {
  public:
    // `exe_folder`: where the installer's tools lie ("InstallTool/...",
    // "outSiteList.sh", "addftp3.sh").
    CRigwizardDlg(InstallerHost& host, RigwizardSettings settings, std::string exe_folder);

    // Makes the site log folder and the FTP folder and starts the step timer.
    void OnInitDialog();
    // The step driver: the first tick of the step timer runs the steps and
    // ends the program; every other tick does nothing.
    void OnTimer(int id);

    // The steps.
    void RunInstallSteps();
    void RunIisSetup();
    void CheckIis();
    bool TestFtpAndHttp();
    // Makes the folder and those above it; true when it is a folder after.
    static bool CreateFolderTree(const std::string& path);
    void EndOwnProcess(int exit_code);

    // Site publication.
    void PublishFtpSite(int iis_version, const std::string& directory, const std::string& path,
                        const std::string& site_name, const std::string& user);
    void PublishHttpSite(int iis_version, const std::string& directory, const std::string& path,
                         const std::string& site_name);
    // False when the site list names the port as a site's first binding, or
    // cannot be read; true for an empty list.
    bool IsPortFreeInSiteList(const std::string& port) const;
    void AuthorizeFtpUser(const std::string& site_name, const std::string& user);
    void SetAppPoolClassic(const std::string& pool);
    void AddMimeTypeByAppcmd(const std::string& path, const std::string& extension,
                             const std::string& type, int position);
    // 0 when the map was written; otherwise what failed (nothing written).
    int AddMimeMapByAdsi(const std::string& site_key, const std::string& directory,
                         const std::string& extension, const std::string& type);
    // A site number of that kind (1 FTP, 2 web) that is not taken, drawn at
    // random; "" after 20 taken draws.
    std::string FreeSiteKey(int kind) const;

    const std::string& ftp_port() const { return ftp_port_; }
    const std::string& http_port() const { return http_port_; }
    const std::string& ftp_path() const { return ftp_path_; }
    const std::string& message() const { return message_; }
    bool iis_ready() const { return iis_ready_; }
    const InstallLog& log() const { return log_; }

  private:
    void Log(const std::string& label, const std::string& value = {}) const {
        log_.WriteInstallLog(label, value);
    }
    // Shows the message and abandons the run.
    [[noreturn]] void Abandon(const std::string& text, const char* caption = kMessageCaption);
    // Deletes every site of that kind named `site_name`; abandons with
    // `message` when a delete fails or the same site comes back.
    void DeleteSitesNamed(int kind, const std::string& site_name, const std::string& message,
                          bool log_keys);
    void LoadSitehook() const;
    std::string SiteListPath() const;
    std::string IisToolFolder() const;

    InstallerHost& host_;
    RigwizardSettings settings_;
    InstallLog log_;
    std::string site_log_folder_;
    std::string exe_folder_;
    std::string message_;
    std::string http_port_;
    std::string ftp_port_;
    std::string ftp_path_;
    bool iis_ready_ = false;
    bool run_started_ = false;
};

}  // namespace rigwizard
