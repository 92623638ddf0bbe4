#pragma once
// The set-up library's settings, in the registry store under the set-up key
// (crest::iis::kSetupKey). Passwords have no built-in value: the person who
// sets up the server stores them ("iisadmin --set-secret NAME"); they are
// never written to a log, a command line or the results file.

#include <chrono>
#include <string>

namespace siteprobe {

struct Settings {
    int ftp_check_port = 21;                // "FtpCheckPort": the FTP login check's port
    std::string ftp_user = "VantaFtpUser";  // "FtpUser": the built-in FTP account
    std::string ftp_password;               // "FtpPassword"
    std::chrono::milliseconds service_config_pause{50};  // "ServiceConfigPauseMs"
    std::chrono::milliseconds service_query_pause{500};  // "ServiceQueryPauseMs"
    // The built-in database account that SetVirDirConnection writes into a
    // site's web.config (where the site reads it).
    std::string db_name = "CRDB";            // "DbName"
    std::string db_login = "VantaSoftUser";  // "DbLogin"
    std::string db_password;                 // "DbPassword"
};

// Reads the settings; missing values keep their defaults.
Settings LoadSettings();

}  // namespace siteprobe
