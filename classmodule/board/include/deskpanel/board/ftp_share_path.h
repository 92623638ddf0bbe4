#pragma once
// How the pupils name a file of the teacher's FTP share. The share is the
// installer's folder "C:\CRFTP" as the teacher program maps it onto this
// machine (platform/text: a drive letter becomes a folder of the data
// folder); a path below it is named from "CRFTP" on, with '/' separators.

#include <string>
#include <string_view>

namespace deskpanel {

// The share folder on this machine; empty when there is no data folder.
std::string FtpShareRoot();

// `path` with every '\' turned into '/'; when it then lies below the share
// (FtpShareRoot(), or the share's Windows form "C:/CRFTP"), that prefix
// becomes "CRFTP". Compared case-sensitively: "c:/crftp/x" stays as it is.
std::string ShareRelativePath(std::string_view path);

}  // namespace deskpanel
