#pragma once
// The server installer's settings, under the set-up key of the registry
// store (crest::iis::kSetupKey). Missing values keep the defaults below.

#include <chrono>
#include <string>

namespace rigwizard {

struct RigwizardSettings {
    // "InstallerDataFolder": what the installer keeps beside itself ("Log",
    // "LogFile", "InstallTool/crwftp"); default the program's data folder.
    std::string data_folder;
    // "FtpFolder": the school's FTP folder that both sites serve and the
    // teacher program shares; default <user data>/CRFTP.
    std::string ftp_folder;
    // "FtpRootFolder", "WebRootFolder": the roots of the sites the installer
    // makes; default <user data>/Inetpub/ftproot and .../wwwroot.
    std::string ftp_root;
    std::string web_root;
    // "AdminScriptsFolder": where adsutil.vbs lies; default
    // <user data>/Inetpub/AdminScripts.
    std::string admin_scripts;
    // The Windows folder of the set-up stand-in ("WindowsFolder").
    std::string windows_folder;

    // The FTP account ("FtpUser", "FtpPassword"); the password is never logged.
    std::string ftp_user = "VantaFtpUser";
    std::string ftp_password;

    std::chrono::milliseconds step_delay{3000};       // "StepDelayMs"
    std::chrono::milliseconds site_list_pause{1000};  // "SiteListPauseMs"
    std::chrono::milliseconds add_ftp_pause{1500};    // "AddFtpPauseMs"
    std::chrono::milliseconds authorize_pause{1500};  // "AuthorizePauseMs"
    std::chrono::milliseconds web_site_pause{2000};   // "WebSitePauseMs"
    std::chrono::milliseconds mime_pause{500};        // "MimePauseMs"
    // The wait for the IIS set-up ("IisSetupLimitMs" of the set-up tools).
    std::chrono::milliseconds iis_setup_limit{600000};

    int first_ftp_port = 8221;   // "FirstFtpPort"
    int first_http_port = 8002;  // "FirstHttpPort"
    int retry_http_port = 8001;  // "RetryHttpPort": when the site is made again
    int test_ftp_port = 21;      // "TestFtpPort": the test site's port, and the fallback
    int test_http_port = 80;     // "TestHttpPort"
    // "HttpSiteTries": how often the web site is made again when it does not
    // appear under its name before the run is abandoned.
    int http_site_tries = 10;
};

RigwizardSettings LoadRigwizardSettings();

}  // namespace rigwizard
