#include "rigwizard/rigwizard_settings.h"

#include "platform/iis/settings.h"
#include "platform/proc/folders.h"
#include "platform/registry/registry.h"
#include "platform/registry/settings.h"

namespace rigwizard {

namespace reg = crest::registry;

RigwizardSettings LoadRigwizardSettings() {
    RigwizardSettings s;
    const std::string user_data = crest::proc::UserDataFolder();
    s.data_folder = crest::proc::DataFolder();
    s.ftp_folder = user_data + "/CRFTP";
    s.ftp_root = user_data + "/Inetpub/ftproot";
    s.web_root = user_data + "/Inetpub/wwwroot";
    s.admin_scripts = user_data + "/Inetpub/AdminScripts";
    s.windows_folder = crest::iis::LoadSystemFolders().windows;
    s.iis_setup_limit = crest::iis::IisSetupLimit();

    reg::Key key;
    reg::OpenKey(reg::Root::kLocalMachine, crest::iis::kSetupKey, reg::Access::kRead, &key);
    reg::ReadNonEmptyString(key, "InstallerDataFolder", &s.data_folder);
    reg::ReadNonEmptyString(key, "FtpFolder", &s.ftp_folder);
    reg::ReadNonEmptyString(key, "FtpRootFolder", &s.ftp_root);
    reg::ReadNonEmptyString(key, "WebRootFolder", &s.web_root);
    reg::ReadNonEmptyString(key, "AdminScriptsFolder", &s.admin_scripts);
    reg::ReadNonEmptyString(key, "FtpUser", &s.ftp_user);
    reg::ReadNonEmptyString(key, "FtpPassword", &s.ftp_password);
    reg::ReadMilliseconds(key, "StepDelayMs", &s.step_delay);
    reg::ReadMilliseconds(key, "SiteListPauseMs", &s.site_list_pause);
    reg::ReadMilliseconds(key, "AddFtpPauseMs", &s.add_ftp_pause);
    reg::ReadMilliseconds(key, "AuthorizePauseMs", &s.authorize_pause);
    reg::ReadMilliseconds(key, "WebSitePauseMs", &s.web_site_pause);
    reg::ReadMilliseconds(key, "MimePauseMs", &s.mime_pause);
    reg::ReadPositiveDword(key, "FirstFtpPort", &s.first_ftp_port);
    reg::ReadPositiveDword(key, "FirstHttpPort", &s.first_http_port);
    reg::ReadPositiveDword(key, "RetryHttpPort", &s.retry_http_port);
    reg::ReadPositiveDword(key, "TestFtpPort", &s.test_ftp_port);
    reg::ReadPositiveDword(key, "TestHttpPort", &s.test_http_port);
    reg::ReadPositiveDword(key, "HttpSiteTries", &s.http_site_tries);
    return s;
}

}  // namespace rigwizard
