#pragma once
// Library-wide values that the class module's windows and routines share.
// Each is guarded by its own mutex, so any thread may read or set it.

#include <string>
#include <vector>

namespace deskpanel {

// The teaching-plan resource root, put in front of every teaching-plan
// download address. Empty until the teaching-plan window fills it.
std::string ResRootUrl();
void SetResRootUrl(std::string root);

// The extensions (with their dot) that the file browsers show. At load:
// ".txt" ".htm" ".html" ".jpg" ".jpeg" ".bmp" ".png" ".gif" ".avi" ".mp4" ".rm"
// ".rmvb" ".mpg" ".mpeg" ".wmv" ".vob" ".flv" ".mkv" ".mp3" ".wav" ".wma";
// Public::FileTypeJude appends the document types found. Entries may repeat.
std::vector<std::string> SupportedExtensionList();
void AppendSupportedExtension(std::string extension);
// Back to the 21 entries of load time.
void ResetSupportedExtensionList();

// The digital resource library's FTP account, empty at load; the digital
// resource window fills it (lookwell.h) before any download.
struct DigitalResourceFtpInfo {
    std::string host;
    std::string port;
    std::string user;
    std::string password;
    bool operator==(const DigitalResourceFtpInfo&) const = default;
};
DigitalResourceFtpInfo DigitalResourceFtp();
void SetDigitalResourceFtp(DigitalResourceFtpInfo info);

}  // namespace deskpanel
