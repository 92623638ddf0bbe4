#pragma once
// The broker account and the waits of Brokerlink and Pub. They are settings
// in the registry store, under the product key's "Mqtt" subkey, so that a
// classroom PC's account is configured once and tests can shorten the waits.

#include <chrono>
#include <string>

namespace brokerlink {

struct Settings {
    std::string user = "admin";              // "User"
    std::string password;                    // "Password": no built-in value; never printed
    std::chrono::milliseconds send_poll{5};  // "SendPollMs"
    int send_attempts = 1000;                // "SendAttempts"
    // How long a publication waits for the broker to confirm the delivery.
    std::chrono::milliseconds delivery_timeout{5000};  // "DeliveryTimeoutMs"
    std::chrono::milliseconds subscribe_poll{100};     // "SubscribePollMs"
    std::chrono::milliseconds pub_retry_pause{200};    // "PubRetryPauseMs" (Pub)
    std::chrono::milliseconds pub_success_pause{50};   // "PubSuccessPauseMs" (Pub)
    int pub_tries = 7;                                 // "PubTries" (Pub)
};

// HKLM "SoftWare\Microsoft\Windows\CurrentVersion\App Paths\Cresthall\Mqtt".
inline constexpr const char* kSettingsKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\Mqtt";

// Reads the settings; missing values keep their defaults.
Settings LoadSettings();

}  // namespace brokerlink
