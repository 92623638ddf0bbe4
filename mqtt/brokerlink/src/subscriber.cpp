/*
 * Holds one MQTT subscription open on the calling thread, while the client library's callbacks
 * report from its own threads through atomic flags in a shared Subscription. Subscribe registers
 * the callbacks, connects, and waits until the connected callback has subscribed or something has
 * failed. It then polls for the stop request, starting failed reconnections again, and finally
 * disconnects. Incoming messages bypass this loop: they go from the client's thread straight to
 * the registered callbacks. The Subscription lives on Subscribe's stack, so the client must be
 * destroyed before Subscribe returns.
 */
#include <MQTTAsync.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "brokerlink/callbacks.h"
#include "brokerlink/client_id.h"
#include "brokerlink/payload.h"
#include "brokerlink/session.h"
#include "console.h"

namespace brokerlink {
namespace {

// State of one subscription, the context of the client's callbacks.
struct Subscription {
    MQTTAsync client = nullptr;
    // Borrowed from Subscribe's caller; it must outlive the client, because a reconnection reads
    // the account from it again.
    const Settings* settings = nullptr;
    std::string topic;
    std::atomic<bool> subscribed{false};
    // Read only while Subscribe waits for the first subscription, so a later failure does not end
    // a running one.
    std::atomic<bool> failed{false};
    std::atomic<bool> disconnected{false};
    std::atomic<bool> steady{false};         // past the first subscription
    std::atomic<bool> reconnect_due{false};  // a reconnection failed while steady
};

void OnSubscribed(void* context, MQTTAsync_successData* /*response*/) {
    Print("Subscribe succeeded\n");
    static_cast<Subscription*>(context)->subscribed = true;
}

void OnSubscribeFailed(void* context, MQTTAsync_failureData* response) {
    Printf("Subscribe failed, rc %d\n", response != nullptr ? response->code : 0);
    static_cast<Subscription*>(context)->failed = true;
}

// Every connection, first or again after a loss, subscribes to the topic: a
// subscriber whose connection dropped is subscribed again once it is back.
void OnConnected(void* context, char* /*cause*/) {
    auto* sub = static_cast<Subscription*>(context);
    Print("Successful connection\n");
    MQTTAsync_responseOptions options = MQTTAsync_responseOptions_initializer;
    options.onSuccess = OnSubscribed;
    options.onFailure = OnSubscribeFailed;
    options.context = sub;
    // A success code only means the request was started; the broker's answer arrives in
    // OnSubscribed or OnSubscribeFailed.
    int rc = MQTTAsync_subscribe(sub->client, sub->topic.c_str(), 1, &options);
    if (rc != MQTTASYNC_SUCCESS) {
        Printf("Failed to start subscribe, return code %d\n", rc);
        sub->failed = true;
    }
}

void OnConnectFailed(void* context, MQTTAsync_failureData* response) {
    auto* sub = static_cast<Subscription*>(context);
    Printf("Connect failed, rc %d\n", response != nullptr ? response->code : 0);
    sub->failed = true;
    // Before the steady state, a failed connection ends Subscribe instead, so no retry is asked
    // for.
    if (sub->steady) sub->reconnect_due = true;
}

int OnMessage(void* /*context*/, char* topic_name, int /*topic_length*/,
              MQTTAsync_message* message) {
    std::string text =
        IncomingText(message->payload, static_cast<std::size_t>(message->payloadlen));
    DeliverToCallbacks(text);
    // The handler owns the message and the topic name once it returns 1, so it frees both. The
    // text was copied out before this, and returning 0 would make the client deliver the message
    // again.
    MQTTAsync_freeMessage(&message);
    MQTTAsync_free(topic_name);
    return 1;
}

void OnConnectionLost(void* context, char* cause);

int Connect(Subscription* sub, bool automatic_reconnect) {
    MQTTAsync_connectOptions options = MQTTAsync_connectOptions_initializer;
    options.keepAliveInterval = 20;
    options.cleansession = 1;
    options.automaticReconnect = automatic_reconnect ? 1 : 0;
    options.username = sub->settings->user.c_str();
    options.password = sub->settings->password.c_str();
    // There is no success handler here: OnConnected, registered through MQTTAsync_setConnected,
    // reports first and repeated connections alike.
    options.onFailure = OnConnectFailed;
    options.context = sub;
    return MQTTAsync_connect(sub->client, &options);
}

void OnConnectionLost(void* context, char* cause) {
    auto* sub = static_cast<Subscription*>(context);
    Print("\nConnection lost\n");
    if (cause != nullptr) {
        Printf("     cause: %s\n", cause);
    }
    Print("Reconnecting\n");
    sub->subscribed = false;
    MQTTAsync_setCallbacks(sub->client, sub, OnConnectionLost, OnMessage, nullptr);
    int rc = Connect(sub, true);
    if (rc != MQTTASYNC_SUCCESS) {
        Printf("Failed to start connect, return code %d\n", rc);
        sub->failed = true;
        // Leaves the next attempt to Subscribe's loop, which spaces the retries, rather than
        // looping in the client's callback.
        sub->reconnect_due = true;
    }
}

}  // namespace

bool Subscribe(const std::string& server_uri, const std::string& topic, const Settings& settings,
               const std::function<bool()>& stop_requested) {
    Subscription sub;
    sub.settings = &settings;
    sub.topic = topic;
    std::string client_id = MakeClientId();
    if (MQTTAsync_create(&sub.client, server_uri.c_str(), client_id.c_str(),
                         MQTTCLIENT_PERSISTENCE_NONE, nullptr) != MQTTASYNC_SUCCESS) {
        Print("Failed to start connect, return code -1\n");
        return false;
    }
    // The handlers are in place before the connection starts, so neither an early message nor the
    // connected event that triggers the subscription is missed.
    MQTTAsync_setCallbacks(sub.client, &sub, OnConnectionLost, OnMessage, nullptr);
    MQTTAsync_setConnected(sub.client, &sub, OnConnected);

    int rc = Connect(&sub, false);
    if (rc != MQTTASYNC_SUCCESS) {
        Printf("Failed to start connect, return code %d\n", rc);
        MQTTAsync_destroy(&sub.client);
        return false;
    }
    while (!sub.subscribed && !sub.failed) std::this_thread::sleep_for(settings.subscribe_poll);
    if (sub.failed) {
        MQTTAsync_destroy(&sub.client);
        return false;
    }

    // Steady state: deliver until asked to stop. A reconnection that failed
    // (the broker still down) is tried again after a pause.
    sub.steady = true;
    // With the default poll of 100 ms, retries start at least 1 second apart. The first one need
    // not wait, since next_retry begins at the current time.
    const auto retry_pause = settings.subscribe_poll * 10;
    auto next_retry = std::chrono::steady_clock::now();
    while (!stop_requested()) {
        if (sub.reconnect_due && std::chrono::steady_clock::now() >= next_retry) {
            // Cleared before the attempt, so that a failure reported by a callback during Connect
            // sets it again and is not overwritten.
            sub.reconnect_due = false;
            next_retry = std::chrono::steady_clock::now() + retry_pause;
            // The client may have reconnected by itself in the meantime; then the request is
            // simply dropped.
            if (!MQTTAsync_isConnected(sub.client) && Connect(&sub, true) != MQTTASYNC_SUCCESS)
                sub.reconnect_due = true;
        }
        std::this_thread::sleep_for(settings.subscribe_poll);
    }

    MQTTAsync_disconnectOptions disconnect = MQTTAsync_disconnectOptions_initializer;
    disconnect.onSuccess = [](void* context, MQTTAsync_successData*) {
        Print("Successful disconnection\n");
        static_cast<Subscription*>(context)->disconnected = true;
    };
    disconnect.context = &sub;
    rc = MQTTAsync_disconnect(sub.client, &disconnect);
    if (rc != MQTTASYNC_SUCCESS) {
        Printf("Failed to start disconnect, return code %d\n", rc);
        MQTTAsync_destroy(&sub.client);
        return false;
    }
    while (!sub.disconnected) std::this_thread::sleep_for(settings.subscribe_poll);
    MQTTAsync_destroy(&sub.client);
    return true;
}

}  // namespace brokerlink
