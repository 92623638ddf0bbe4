#include "gatepass/recovery_link.h"

#include <spdlog/spdlog.h>

#include <cctype>

#include "platform/proc/shell_open.h"

namespace gatepass {

std::string RecoveryPageUrl(const std::string& server_addr) {
    return server_addr + kRecoveryPagePath;
}

bool IsWebAddress(const std::string& url) {
    std::string scheme;
    std::size_t i = 0;
    while (i < url.size() && url[i] != ':')
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i++])));
    if (scheme != "http" && scheme != "https") return false;
    if (url.compare(i, 3, "://") != 0) return false;
    const std::size_t host = i + 3;
    if (host >= url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#')
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool OpenRecoveryPage(const std::string& server_addr) {
    const std::string url = RecoveryPageUrl(server_addr);
    if (!IsWebAddress(url)) {
        spdlog::warn(
            "login window: the recovery page is not opened, its address is not an "
            "http or https address");
        return false;
    }
    std::string error;
    if (!crest::proc::ShellOpen(url, &error)) {
        spdlog::warn("login window: the recovery page could not be opened: {}", error);
        return false;
    }
    return true;
}

}  // namespace gatepass
