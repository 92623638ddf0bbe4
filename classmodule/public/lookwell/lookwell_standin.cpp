// Stand-in of the platform maker's FTP-account component "Lookwell": it
// reports the digital resource library's FTP account from the suite's
// settings instead of asking the library's service.
//
// Settings (HKLM, registry store), empty when missing:
//   SoftWare\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\DigitalResource
//   FtpHost, FtpPort, FtpUser, FtpPassword
#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/registry/registry.h"

namespace {

constexpr const char* kKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\DigitalResource";

void Copy(const crest::registry::Key& key, const char* name, char* out, std::size_t capacity) {
    if (out == nullptr || capacity == 0) return;
    std::string value;
    if (key.is_open()) key.GetString(name, &value);
    std::snprintf(out, capacity, "%s", value.c_str());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int GetFtpServerInfo(const char* service_address,
                                                                       char* host, char* port,
                                                                       char* user, char* password,
                                                                       std::size_t capacity) {
    namespace reg = crest::registry;
    reg::Key key;
    const bool found =
        reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kKey, reg::Access::kRead, &key));
    Copy(key, "FtpHost", host, capacity);
    Copy(key, "FtpPort", port, capacity);
    Copy(key, "FtpUser", user, capacity);
    Copy(key, "FtpPassword", password, capacity);
    return found ? 1 : 0;
}
