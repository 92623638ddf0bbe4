#include <MQTTAsync.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "brokerlink/client_id.h"
#include "brokerlink/session.h"
#include "console.h"

namespace brokerlink {
namespace {

// State of one publication, the context of the client's callbacks.
struct Publication {
    MQTTAsync client = nullptr;
    const Settings* settings = nullptr;
    std::atomic<bool> finished{false};
    std::atomic<bool> delivered{false};        // the broker confirmed the message
    std::atomic<bool> delivery_failed{false};  // the client gave the message up
};

void OnConnected(void* /*context*/, MQTTAsync_successData* /*response*/) {
    Print("Successful connection\n");
}

void OnConnectFailed(void* context, MQTTAsync_failureData* response) {
    Printf("Connect failed, rc %d\n", response != nullptr ? response->code : 0);
    static_cast<Publication*>(context)->finished = true;
}

void OnDelivered(void* context, MQTTAsync_successData* response) {
    Printf("Message with token value %d delivery confirmed\n",
           response != nullptr ? response->token : 0);
    static_cast<Publication*>(context)->delivered = true;
}

void OnDeliveryFailed(void* context, MQTTAsync_failureData* response) {
    Printf("Message with token value %d delivery failed, rc %d\n",
           response != nullptr ? response->token : 0, response != nullptr ? response->code : 0);
    static_cast<Publication*>(context)->delivery_failed = true;
}

void OnDisconnected(void* context, MQTTAsync_successData* /*response*/) {
    Print("Successful disconnection\n");
    static_cast<Publication*>(context)->finished = true;
}

void OnConnectionLost(void* context, char* cause) {
    auto* pub = static_cast<Publication*>(context);
    Print("\nConnection lost\n");
    Printf("     cause: %s\n", cause != nullptr ? cause : "");
    Print("Reconnecting\n");
    MQTTAsync_connectOptions options = MQTTAsync_connectOptions_initializer;
    options.keepAliveInterval = 20;
    options.cleansession = 1;
    // The reconnection uses the same account as the first connection.
    options.username = pub->settings->user.c_str();
    options.password = pub->settings->password.c_str();
    int rc = MQTTAsync_connect(pub->client, &options);
    if (rc != MQTTASYNC_SUCCESS) {
        Printf("Failed to start connect, return code %d\n", rc);
        pub->finished = true;
    }
}

// Waits until `done` answers true, polling, at most `limit`.
template <typename Done>
void WaitFor(const Done& done, std::chrono::milliseconds poll, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(poll);
}

}  // namespace

bool IsPublishTopic(const std::string& topic) {
    return !topic.empty() && topic.find_first_of("+#") == std::string::npos;
}

bool Publish(const std::string& server_uri, const std::string& topic, const std::string& text,
             const Settings& settings) {
    // A wildcard names no topic to publish on; the broker would drop the
    // connection for it.
    if (!IsPublishTopic(topic)) {
        Printf("Topic \"%s\" is no topic to publish on\n", topic.c_str());
        return false;
    }
    Publication pub;
    pub.settings = &settings;
    std::string client_id = MakeClientId();
    if (MQTTAsync_create(&pub.client, server_uri.c_str(), client_id.c_str(),
                         MQTTCLIENT_PERSISTENCE_NONE, nullptr) != MQTTASYNC_SUCCESS) {
        Print("Failed to start connect, return code -1\n");
        return false;
    }
    MQTTAsync_setCallbacks(pub.client, &pub, OnConnectionLost, nullptr, nullptr);

    MQTTAsync_connectOptions options = MQTTAsync_connectOptions_initializer;
    options.MQTTVersion = MQTTVERSION_3_1_1;
    options.keepAliveInterval = 60;
    options.cleansession = 1;
    options.connectTimeout = 3;
    options.automaticReconnect = 1;
    options.minRetryInterval = 1;
    options.maxRetryInterval = 60;
    options.maxInflight = 65535;
    options.username = settings.user.c_str();
    options.password = settings.password.c_str();
    options.onSuccess = OnConnected;
    options.onFailure = OnConnectFailed;
    options.context = &pub;
    int rc = MQTTAsync_connect(pub.client, &options);
    if (rc != MQTTASYNC_SUCCESS) {
        Printf("Failed to start connect, return code %d\n", rc);
        MQTTAsync_destroy(&pub.client);
        return false;
    }

    Printf("mqtt send msg = %s\n", text.c_str());
    MQTTAsync_message message = MQTTAsync_message_initializer;
    message.payload = const_cast<char*>(text.data());
    message.payloadlen = static_cast<int>(text.size());
    message.qos = 1;
    message.retained = 0;
    MQTTAsync_responseOptions send_options = MQTTAsync_responseOptions_initializer;
    send_options.onSuccess = OnDelivered;
    send_options.onFailure = OnDeliveryFailed;
    send_options.context = &pub;

    // The send is refused until the connection is up, so this also waits for it.
    bool accepted = false;
    for (int attempt = 0; attempt <= settings.send_attempts && !accepted; ++attempt) {
        accepted = MQTTAsync_sendMessage(pub.client, topic.c_str(), &message, &send_options) ==
                   MQTTASYNC_SUCCESS;
        std::this_thread::sleep_for(settings.send_poll);
    }

    // Success is the broker's acknowledgement, not a send started: a message
    // it dropped, or one lost on a network gone silent, is a failure.
    if (accepted) {
        WaitFor([&] { return pub.delivered || pub.delivery_failed; }, settings.send_poll,
                settings.delivery_timeout);
    }
    const bool delivered = pub.delivered;

    // The outcome is known (confirmed, given up, or out of time), so the
    // disconnection need not wait: what is still in flight goes with it.
    MQTTAsync_disconnectOptions disconnect = MQTTAsync_disconnectOptions_initializer;
    disconnect.timeout = 0;
    disconnect.onSuccess = OnDisconnected;
    disconnect.context = &pub;
    rc = MQTTAsync_disconnect(pub.client, &disconnect);
    if (rc != MQTTASYNC_SUCCESS) {
        Printf("Failed to start sendMessage, return code %d\n", rc);
        MQTTAsync_destroy(&pub.client);
        return false;
    }
    // A disconnection that never reports back must not hang the caller.
    WaitFor([&] { return pub.finished.load(); }, settings.send_poll, std::chrono::seconds(30));
    MQTTAsync_destroy(&pub.client);
    return delivered;
}

}  // namespace brokerlink
