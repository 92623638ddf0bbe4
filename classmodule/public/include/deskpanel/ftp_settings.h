#pragma once
// The session settings of every FTP routine of the class module: 3000 ms to
// connect, two retries, passive, remote paths in the ANSI code page (as the
// school's servers expect). Tests and benches shorten the waits or change the
// path encoding; any thread may read or set them.

#include <string>

#include "platform/net/ftp_client.h"

namespace deskpanel {

crest::net::FtpSettings ModuleFtpSettings();
void SetModuleFtpSettings(const crest::net::FtpSettings& settings);
void ResetModuleFtpSettings();

// The account of the four texts the routines take; the port is read as a
// decimal number at the start of the text (0 selects 21).
crest::net::FtpAccount FtpAccountOf(const std::string& host, const std::string& user,
                                    const std::string& password, const std::string& port);

// True when `name` can stand as one folder or file name on the server: not
// empty, no '/', '\\' or control character, not "." or "..".
bool IsPlainRemoteName(const std::string& name);

// The failure text of an FTP result as the routines log it: the message cut
// to 1024 characters, or "服务器连接错误！" when there is none.
std::string FtpFailureText(const crest::net::FtpResult& result);

}  // namespace deskpanel
