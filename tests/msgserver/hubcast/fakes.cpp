/*
 * Stands in for the two transport libraries and builds an engine on top of them. The fake
 * libraries count calls, keep the arguments and return results that a test sets beforehand.
 * Incoming traffic takes the opposite path: Connect, Text and Disconnect go through Deliver, which
 * sends a window message to the window given at the last start, so a start must come first. Pump
 * and PumpUntil then run whatever is queued or posted on the calling thread.
 */
#include "fakes.h"

#include <thread>

#include "hubcast/component_logs.h"
#include "hubcast/tcp_server.h"
#include "platform/win/message_loop.h"
#include "platform/win/messaging.h"
#include "platform/win/payload.h"
#include "relaynet/host_event.h"

namespace hubcast::testing {

namespace win = crest::win;

int FakeRelaynet::CR_StartMessage(const char* group_address, int udp_port_number,
                                  std::uintptr_t host_window, int* tcp_port) {
    ++starts;
    group = group_address;
    udp_port = udp_port_number;
    window = host_window;
    // A refused start leaves the caller's port untouched, though the attempt is still counted.
    if (start_result == 0) *tcp_port = port;
    return start_result;
}

int FakeRelaynet::CR_StopMessage() {
    ++stops;
    return 0;
}

int FakeRelaynet::CR_SendMessage(const char* text, const char* client_name, int mode) {
    // The text is recorded even when send_result reports a failure.
    sent.push_back({text, client_name, mode});
    return send_result;
}

void FakeRelaynet::Deliver(win::MessageId id, const std::string& text,
                           const std::string& sender) const {
    relaynet::HostEvent data(text, sender);
    // The length includes the closing zero, so "hello" is sent as 6.
    win::SendMessage(window, id, text.size() + 1,
                     reinterpret_cast<win::Lparam>(data.payload.c_str()), &data);
}

void FakeRelaynet::Connect(const std::string& name) const { Deliver(kNetConnect, name, name); }

void FakeRelaynet::Text(const std::string& text) const {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t bar = text.find('|');
    std::string sender;
    if (first != std::string::npos && bar != std::string::npos && bar > first &&
        text[bar - 1] == 'S')
        sender = text.substr(first, bar - 1 - first);
    Text(text, sender);
}

void FakeRelaynet::Text(const std::string& text, const std::string& sender) const {
    Deliver(kNetText, text, sender);
}

void FakeRelaynet::Disconnect(const std::string& name, bool normally) const {
    Deliver(normally ? kNetNormalDisconnect : kNetAbnormalDisconnect, name, name);
}

std::int16_t FakeBoardlink::InitmyDll(const char* group_text, std::int32_t port_number,
                                      BoardlinkCallback cb, std::int16_t* result) {
    ++inits;
    group = group_text;
    port = port_number;
    callback = cb;
    *result = init_result;
    return init_result;
}

// Matches only at the start of a line; "EnetConnect(" with its bracket leaves out
// EnetConnectLater.
std::vector<std::string> RecordingSubscriber::Lines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : events)
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

std::vector<crest::net::Adapter> OneAdapter(const std::string& ip, const std::string& mask) {
    crest::net::Adapter adapter;
    adapter.name = "eth0";
    adapter.addresses = {{ip, mask}};
    return {adapter};
}

FakeEngine::FakeEngine(const std::string& folder, std::vector<crest::net::Adapter> adapters) {
    EnetServerParts parts;
    parts.relaynet = relaynet;
    parts.boardlink = boardlink;
    parts.multicast = {"224.0.0.1", 30018};
    // The list is captured by value because the engine calls this after the constructor has
    // returned.
    parts.adapters = [adapters] { return adapters; };
    parts.logs = std::make_shared<ComponentLogs>(folder);
    engine = std::make_shared<Cls_EnetServer>(std::move(parts));
}

void Pump() {
    win::Message m;
    while (win::PeekMessage(m)) win::DispatchMessage(m);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    // Uses real time, so a manual clock that stands still cannot block the time-out.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        Pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace hubcast::testing
