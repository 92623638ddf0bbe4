#pragma once
// The FTP login check: logs in to the local FTP server with the built-in FTP
// account and leaves at once (user, password, quit). No file or folder
// command is sent.

#include <chrono>
#include <string>

#include "siteprobe/results_file.h"

namespace siteprobe {

struct FtpLogin {
    std::string host = "127.0.0.1";
    int port = 21;
    std::string user;
    std::string password;
    std::chrono::milliseconds timeout{5000};  // connect and each answer
};

// True when the server accepted the account.
bool FtpLoginSucceeds(const FtpLogin& login);

// The check with its results-file block; 1 when the login succeeded.
int DetectFtp(const ResultsFile& results, const FtpLogin& login);

}  // namespace siteprobe
