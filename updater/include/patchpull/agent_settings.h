#pragma once
// The update agent's settings: the server port, the waits between retries,
// the FTP time-outs, the publisher key that packages must be signed with, and
// the commands that run a package and restart the computer. They live in the
// registry store under the product key's "Patchpull" subkey, so tests use
// free ports, short waits and recording stand-ins.

#include <chrono>
#include <string>

namespace patchpull {

// HKLM "SoftWare\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Patchpull".
inline constexpr const char* kSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Patchpull";
// The key the teacher program and the installation write: WebServiceIP and
// AutoUpdateFileVersion.
inline constexpr const char* kWebServiceKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\WebService";

struct AgentSettings {
    int server_port = 19520;                              // "UpdateServerPort"
    std::chrono::milliseconds address_retry{15000};       // "AddressRetryMs"
    std::chrono::milliseconds connect_retry{30000};       // "ConnectRetryMs"
    int download_attempts = 11;                           // "DownloadAttempts"
    std::chrono::milliseconds download_retry{10000};      // "DownloadRetryMs"
    std::chrono::milliseconds version_poll{5000};         // "VersionPollMs"
    std::chrono::milliseconds ftp_connect_timeout{3000};  // "FtpConnectTimeoutMs"
    std::chrono::milliseconds ftp_stall_timeout{30000};   // "FtpStallTimeoutMs"
    std::chrono::milliseconds waiting_box_poll{10};       // "WaitingBoxPollMs"
    // "PublisherKey": PEM text of the Ed25519 public key that package
    // signatures must verify against. Empty: no package is trusted.
    std::string publisher_key;
    // "PackageLauncher": the program that runs a package with its path as the
    // one argument. Empty: "pkexec" for a normal user, the package itself as root.
    std::string package_launcher;
    // "RestartCommand": the ordinary (never forced) restart, split at blanks.
    std::string restart_command = "systemctl reboot";
    // "CompanionProcess": the program ended together with the agent on link loss.
    std::string companion_process = "Mentorium.exe";
};

// Reads the settings; missing or unusable values keep their defaults.
AgentSettings LoadAgentSettings();

}  // namespace patchpull
