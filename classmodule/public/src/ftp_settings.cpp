/*
 * Holds the FTP settings the class module's routines share, and the small helpers that turn texts
 * into an account, check remote names and word a failure. The settings sit behind a mutex and are
 * handed out as copies, so a change reaches only clients made after it.
 */
#include "deskpanel/ftp_settings.h"

#include <cstdlib>
#include <mutex>

#include "platform/text/codepage.h"

namespace deskpanel {
namespace {

crest::net::FtpSettings DefaultSettings() {
    crest::net::FtpSettings settings;
    settings.connect_timeout = std::chrono::milliseconds(3000);
    settings.connect_retries = 2;
    settings.passive = true;
    settings.path_encoding = crest::text::AnsiCodePage();
    return settings;
}

std::mutex g_settings_mutex;  // guards g_settings
crest::net::FtpSettings g_settings = DefaultSettings();

}  // namespace

crest::net::FtpSettings ModuleFtpSettings() {
    std::lock_guard lock(g_settings_mutex);
    return g_settings;
}

void SetModuleFtpSettings(const crest::net::FtpSettings& settings) {
    std::lock_guard lock(g_settings_mutex);
    g_settings = settings;
}

void ResetModuleFtpSettings() { SetModuleFtpSettings(DefaultSettings()); }

crest::net::FtpAccount FtpAccountOf(const std::string& host, const std::string& user,
                                    const std::string& password, const std::string& port) {
    crest::net::FtpAccount account;
    account.host = host;
    account.user = user;
    account.password = password;
    // Leading blanks, an optional sign and the digits that follow, as the
    // decimal reading of a text does; anything else gives 0.
    long value = std::strtol(port.c_str(), nullptr, 10);
    // An out-of-range number gives 0, not a clipped port: "70000" becomes 0, while "21x" reads as
    // 21.
    if (value < 0 || value > 65535) value = 0;
    account.port = static_cast<int>(value);
    return account;
}

bool IsPlainRemoteName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The bytes are read unsigned: as negative chars, the bytes of UTF-8 names would fall below
    // 0x20 and be refused. Control characters are refused because a line break would end the FTP
    // command that carries the name.
    for (unsigned char c : name) {
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

std::string FtpFailureText(const crest::net::FtpResult& result) {
    if (result.message.empty()) return "服务器连接错误！";
    return result.message.substr(0, 1024);
}

}  // namespace deskpanel
