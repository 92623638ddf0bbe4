// The exports: each one forwards to the library's one MessageServer and lets
// no exception out.

#include "relaynet/exports.h"

#include <atomic>
#include <mutex>
#include <string>

#include "relaynet/local_ip.h"
#include "relaynet/message_server.h"

namespace {

// Built at the first call, which the language makes safe across threads. Its destructor at exit
// stops a server that still runs.
relaynet::MessageServer& Library() {
    static relaynet::MessageServer library;
    return library;
}

// An exception must not pass into a C caller, so it becomes -1, the same answer the calls give for
// an ordinary failure.
template <class Call>
int Guarded(Call call) {
    try {
        return call();
    } catch (...) {
        return -1;
    }
}

std::mutex local_ip_mutex;  // guards local_ip
std::string local_ip;
std::atomic<int> handled_signal{0};

}  // namespace

extern "C" {

// The port is written only when the start succeeds, and tcp_port may be null. A second start while
// a server runs answers -1.
int CR_StartMessage(const char* group_address, int udp_port, uintptr_t host_window, int* tcp_port) {
    return Guarded([&] { return Library().Start(group_address, udp_port, host_window, tcp_port); });
}

int CR_StopMessage(void) {
    // The result is dropped, so the host gets 0 even when nothing runs or the stop throws. Ending
    // save and test mode works the same way.
    Guarded([] { return Library().Stop(); });
    return 0;
}

int CR_SendMessage(const char* text, const char* client_name, int mode) {
    return Guarded([&] { return Library().Send(text, client_name, mode); });
}

int CR_Group(const char* client_name, int group) {
    return Guarded([&] { return Library().Group(client_name, group); });
}

int CR_ClearGroup(int group) {
    return Guarded([&] { return Library().ClearGroup(group); });
}

int CR_GetIPState(const char* client_name) {
    return Guarded([&] { return Library().GetIpState(client_name); });
}

// The pointer leads into local_ip, which the next call rewrites, so the caller copies the text
// before then. A failed lookup gives an empty string, not null.
const char* CR_GetLocalIp(void) {
    std::lock_guard lock(local_ip_mutex);
    try {
        local_ip = relaynet::LocalIpv4Address();
    } catch (...) {
        local_ip.clear();
    }
    return local_ip.c_str();
}

int CR_SetRecDir(const char* folder) {
    return Guarded([&] { return Library().SetRecDir(folder); });
}

int CR_ServerSendFile(const char*, const char*, int, const char*) { return -1; }

int CR_ServerEndHandleMessage(void) {
    handled_signal.store(1);
    return 0;
}

int CR_BeginSave(const char* folder) {
    return Guarded([&] { return Library().BeginSave(folder); });
}

int CR_EndSave(void) {
    Guarded([] { return Library().EndSave(); });
    return 0;
}

int CR_BeginTestNet(int period_seconds) {
    return Guarded([&] { return Library().BeginTestNet(period_seconds); });
}

int CR_EndTestNet(void) {
    Guarded([] { return Library().EndTestNet(); });
    return 0;
}

int CR_ServerGetClient(void) {
    return Guarded([] { return Library().WriteClientList(); });
}

}  // extern "C"
