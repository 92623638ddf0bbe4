#pragma once
// The TCP transport: starts Relaynet with a hidden window "SOCKET_WINDOW" of
// its own, turns the library's event messages to that window into events
// (a text's sender is the client's registered name, never what the text
// says), and sends texts to one client. Runs on the thread that starts it, which
// must pump messages (the library sends its events to the window).

#include <cstdint>
#include <memory>
#include <string>

#include "hubcast/component_logs.h"
#include "hubcast/relaynet_api.h"
#include "platform/win/window_proc.h"
#include "relaynet/host_event.h"

namespace hubcast {

// Relaynet's event messages (WM_NET_EVENT_MSG + k).
inline constexpr crest::win::MessageId kNetText = 1124;
inline constexpr crest::win::MessageId kNetAbnormalDisconnect = 1125;
inline constexpr crest::win::MessageId kNetConnect = 1126;
inline constexpr crest::win::MessageId kNetNormalDisconnect = 1127;

class TcpServerEvents {
  public:
    virtual ~TcpServerEvents() = default;
    virtual void TcpConnect(const std::string& client_ip) = 0;
    virtual void TcpDisConnect(const std::string& client_ip) = 0;
    virtual void TCPDisConnectSafe(const std::string& client_ip) = 0;
    virtual void TCPMsgReceive(const std::string& message, const std::string& client_ip) = 0;
    virtual void Error(const std::string& error_message) = 0;
};

class Cls_TcpServer {
  public:
    // `subclass` is the procedure installed in the window (it hands the
    // messages back to TcpHandleMessage); all three must outlive this object.
    Cls_TcpServer(RelaynetApi& relaynet, TcpServerEvents& events, crest::win::WindowProc& subclass,
                  std::shared_ptr<const ComponentLogs> logs);
    ~Cls_TcpServer();
    Cls_TcpServer(const Cls_TcpServer&) = delete;
    Cls_TcpServer& operator=(const Cls_TcpServer&) = delete;

    bool StartTCPServer(const std::string& strLocalIp, bool blnCanWriteDebugMsg);
    void StopTCPServer();
    bool SendTCPMsg(const std::string& strMsg, const std::string& strClientIp);
    std::int32_t ListenPort();
    crest::win::Lresult TcpHandleMessage(crest::win::Message& message);

    crest::win::Hwnd window() const { return window_; }

  private:
    // The window's own procedure, as a "STATIC" window has it.
    class StaticProc final : public crest::win::WindowProc {
      public:
        crest::win::Lresult Handle(crest::win::Message& message) override;
    };

    void HandleMessage(const std::string& text, const std::string& sender);
    void StopLibrary();
    // Relaynet's stop waits for the event being delivered, so a stop asked
    // for from inside an event handler is posted to run after it.
    void DeferStop();
    // The text of an event's payload (what lParam points to), read from
    // the event's own data.
    std::string EventText(const relaynet::HostEvent& event);
    // Raises Error for the exception being handled.
    void RaiseError(const char* procedure);
    void Trace(const std::string& line) const;

    RelaynetApi& relaynet_;
    TcpServerEvents& events_;
    crest::win::WindowProc& subclass_;
    std::shared_ptr<const ComponentLogs> logs_;
    StaticProc static_proc_;

    crest::win::Hwnd window_ = 0;
    crest::win::WindowProc* previous_proc_ = nullptr;
    std::string local_ip_;
    std::int32_t listen_port_ = 0;
    bool trace_ = false;
    int handling_ = 0;  // depth of TcpHandleMessage calls in progress
};

}  // namespace hubcast
