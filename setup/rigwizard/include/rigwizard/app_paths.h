#pragma once
// The installer's hand-off to the teacher program: the FTP folder and the two
// ports it chose, under the teacher program's key.

#include <string>

namespace rigwizard {

// HKLM, the teacher program's key.
inline constexpr const char* kAppPathsKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lectern";

// Writes "FtpPath", "FtpPort" and "HttpPort" as texts, the key made when
// missing; false when the key or a value could not be written.
bool WriteAppPaths(const std::string& ftp_path, const std::string& ftp_port,
                   const std::string& http_port);

}  // namespace rigwizard
