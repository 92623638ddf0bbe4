#include <poll.h>
#include <unistd.h>

#include "brokerlink/brokerlink.h"
#include "brokerlink/callbacks.h"
#include "brokerlink/payload.h"
#include "brokerlink/session.h"

namespace {

// True once "Q" or "q" has been read from standard input. A process without
// console input keeps its subscription for as long as it runs.
bool QuitTyped() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    while (::poll(&input, 1, 0) == 1 && (input.revents & POLLIN) != 0) {
        char c = 0;
        if (::read(STDIN_FILENO, &c, 1) != 1) return false;  // end of input: keep running
        if (c == 'Q' || c == 'q') return true;
    }
    return false;
}

}  // namespace

extern "C" {

bool PubMsg(const char* server_uri, const char* topic, const char* payload) {
    if (server_uri == nullptr || topic == nullptr || payload == nullptr) return false;
    brokerlink::Settings settings = brokerlink::LoadSettings();
    return brokerlink::Publish(server_uri, topic, brokerlink::OutgoingText(payload), settings);
}

bool SubMsg(const char* server_uri, const char* topic) {
    if (server_uri == nullptr || topic == nullptr) return false;
    brokerlink::Settings settings = brokerlink::LoadSettings();
    return brokerlink::Subscribe(server_uri, topic, settings, QuitTyped);
}

void SetCallBackFun(std::function<void(std::string)> callback) {
    brokerlink::AddCallback(std::move(callback));
}
}
