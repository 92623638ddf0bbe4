/*
 * Builds the agent's settings by laying registry values over the defaults of AgentSettings. Each
 * value is read and checked by itself, so one unusable entry leaves its own default in place and
 * does not disturb the others. If the key cannot be opened, the defaults are returned as they are.
 */
#include "patchpull/agent_settings.h"

#include <cstdlib>

#include "platform/registry/registry.h"

namespace patchpull {
namespace {

namespace reg = crest::registry;

// A number stored as a DWORD or as decimal text; false when absent or unusable.
bool ReadNumber(const reg::Key& key, const char* name, long* out) {
    std::uint32_t dword = 0;
    // The DWORD form wins; text is tried only when that read fails.
    if (reg::Ok(key.GetDword(name, &dword))) {
        *out = static_cast<long>(dword);
        return true;
    }
    std::string text;
    if (!reg::Ok(key.GetString(name, &text)) || text.empty()) return false;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be consumed: "19520" is accepted, but "19520ms" stops at the "m" and is
    // rejected.
    if (end == nullptr || *end != '\0') return false;
    *out = value;
    return true;
}

void ReadMs(const reg::Key& key, const char* name, std::chrono::milliseconds* out) {
    long value = 0;
    // Zero is accepted as a wait; a negative number keeps the default.
    if (ReadNumber(key, name, &value) && value >= 0) *out = std::chrono::milliseconds(value);
}

void ReadText(const reg::Key& key, const char* name, std::string* out, bool allow_empty) {
    std::string text;
    if (reg::Ok(key.GetString(name, &text)) && (allow_empty || !text.empty())) *out = text;
}

}  // namespace

AgentSettings LoadAgentSettings() {
    AgentSettings settings;
    reg::Key key;
    // Nothing is written to settings before this point, so the early return hands back pure
    // defaults.
    if (!reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kSettingsKey, reg::Access::kRead, &key)))
        return settings;
    long value = 0;
    if (ReadNumber(key, "UpdateServerPort", &value) && value > 0 && value < 65536)
        settings.server_port = static_cast<int>(value);
    if (ReadNumber(key, "DownloadAttempts", &value) && value > 0 && value <= 1000)
        settings.download_attempts = static_cast<int>(value);
    ReadMs(key, "AddressRetryMs", &settings.address_retry);
    ReadMs(key, "ConnectRetryMs", &settings.connect_retry);
    ReadMs(key, "DownloadRetryMs", &settings.download_retry);
    ReadMs(key, "VersionPollMs", &settings.version_poll);
    ReadMs(key, "FtpConnectTimeoutMs", &settings.ftp_connect_timeout);
    ReadMs(key, "FtpStallTimeoutMs", &settings.ftp_stall_timeout);
    ReadMs(key, "WaitingBoxPollMs", &settings.waiting_box_poll);
    // Zero passes ReadMs, so the poll interval gets a floor here: a stored 0 or 5 becomes 10 ms.
    if (settings.version_poll.count() < 10) settings.version_poll = std::chrono::milliseconds(10);
    ReadText(key, "PublisherKey", &settings.publisher_key, true);
    ReadText(key, "PackageLauncher", &settings.package_launcher, true);
    // An empty restart command keeps the default, whereas the other three texts may be emptied on
    // purpose because empty has its own meaning there.
    ReadText(key, "RestartCommand", &settings.restart_command, false);
    ReadText(key, "CompanionProcess", &settings.companion_process, true);
    return settings;
}

}  // namespace patchpull
