#include "hubcast/mod_enet_server.h"

#include "hubcast/run_error.h"
#include "hubcast/settings.h"
#include "platform/net/adapters.h"
#include "platform/text/codepage.h"
#include "platform/win/message_loop.h"

namespace hubcast::Mod_EnetServer {
namespace {

std::shared_ptr<Cls_EnetServer>* engine_slot = nullptr;  // set once, never freed

// Stops the engine when the host thread ends (for the main thread: at exit),
// before the window layer drops that thread's windows and queue: a server
// left running must not outlive the thread its windows belong to, and
// Relaynet and Boardlink are still whole at that point.
class HostThreadGuard {
  public:
    HostThreadGuard() { (void)crest::win::CurrentThreadId(); }
    ~HostThreadGuard() {
        if (engine_slot == nullptr || !*engine_slot) return;
        try {
            (*engine_slot)->StopServer();
        } catch (...) {
        }
    }
};

void GuardHostThread() {
    // The queue exists before the guard, so the guard goes first.
    (void)crest::win::CurrentThreadId();
    thread_local HostThreadGuard guard;
    (void)guard;
}

bool IsAscii(const char* text) {
    for (const char* c = text; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) >= 0x80) return false;
    return true;
}

std::shared_ptr<Cls_EnetServer> MakeEngine() {
    const Settings settings = LoadSettings();
    EnetServerParts parts;
    parts.relaynet = BindRelaynet(settings.relaynet_library);
    parts.boardlink = BindBoardlink(settings.boardlink_library);
    parts.udp_callback = &UdpServerProc;
    parts.multicast = {settings.multicast_group, settings.multicast_port};
    parts.adapters = [] { return crest::net::ListAdapters(false); };
    parts.logs = std::make_shared<ComponentLogs>(ComponentFolder());
    parts.after_start = &GuardHostThread;
    return std::make_shared<Cls_EnetServer>(std::move(parts));
}

}  // namespace

std::shared_ptr<Cls_EnetServer> GetEnetServer() {
    // Kept for the life of the process: the engine outlives every object.
    static std::shared_ptr<Cls_EnetServer>* engine = engine_slot =
        new std::shared_ptr<Cls_EnetServer>(MakeEngine());
    return *engine;
}

crest::win::Lresult TcpServerProc(Cls_EnetServer& engine, crest::win::Message& message) {
    try {
        return engine.TcpHandleMessage(message);
    } catch (...) {
        WriteTrappedError(engine.logs(), "TcpServerProc");
        return 0;
    }
}

extern "C" void UdpServerProc(const char* text) {
    try {
        const std::string utf8 = text == nullptr ? std::string()
                                 : IsAscii(text) ? std::string(text)
                                                 : crest::text::AnsiToUtf8(text);
        GetEnetServer()->UdpHandleMessage(utf8);
    } catch (...) {
        WriteTrappedError(ComponentLogs(ComponentFolder()), "UdpServerProc");
    }
}

void ClientConnectTimerProc(Cls_EnetServer& engine, crest::win::Hwnd hwnd, crest::win::TimerId id,
                            std::chrono::milliseconds now) {
    try {
        engine.ClientConnectTimer(hwnd, id, now);
    } catch (...) {
        WriteTrappedError(engine.logs(), "ClientConnectTimerProc");
    }
}

void ReceiveMessageTimerProc(Cls_EnetServer& engine, crest::win::Hwnd hwnd, crest::win::TimerId id,
                             std::chrono::milliseconds now) {
    try {
        engine.ReceiveMessageTimer(hwnd, id, now);
    } catch (...) {
        WriteTrappedError(engine.logs(), "ReceiveMessageTimerProc");
    }
}

std::int32_t GetListenPort() {
    try {
        return GetEnetServer()->ListenPort();
    } catch (...) {
        WriteTrappedError(ComponentLogs(ComponentFolder()), "GetListenPort");
        return 0;
    }
}

void WriteErrorMessage(const std::string& text) {
    try {
        ComponentLogs(ComponentFolder()).WriteErrorMessage(text);
    } catch (...) {
        // Errors while writing are ignored.
    }
}

void WriteTrappedError(const ComponentLogs& logs, const char* procedure) {
    const ErrorInfo error = CurrentError();
    try {
        logs.WriteErrorMessage(logs.Now() + " Error:" + std::to_string(error.code) +
                               " Mod_EnetServer." + procedure + "->" + error.description);
    } catch (...) {
    }
}

}  // namespace hubcast::Mod_EnetServer
