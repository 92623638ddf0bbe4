#pragma once
// The exports of libbrokerlink.so. Texts are UTF-8 (a payload that is not
// valid UTF-8 is taken as ANSI text and converted). Progress and failures are
// printed to standard output; the broker password never is.

#include <functional>
#include <string>

extern "C" {

// Publishes `payload` on `topic` with QoS 1 through a connection of its own.
// True only when the broker confirmed the delivery within the delivery
// time-out; a topic holding the wildcard '+' or '#' is refused before
// connecting.
bool PubMsg(const char* server_uri, const char* topic, const char* payload);

// Subscribes to `topic` and hands every message to the registered callbacks
// on the MQTT client's threads; returns after "Q" or "q" on standard input
// (true), or at once when the connection or subscription fails (false).
bool SubMsg(const char* server_uri, const char* topic);

// Appends a callback for the messages of SubMsg; an empty one is ignored.
void SetCallBackFun(std::function<void(std::string)> callback);
}
