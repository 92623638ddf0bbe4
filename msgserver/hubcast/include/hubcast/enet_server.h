#pragma once
// The server engine: owns the TCP and UDP transports, seats up to 300
// clients, batches their texts for 100 ms on one-shot timers and tells its
// subscribers (the public objects) about connections, texts and failures.
// Everything runs on the host's thread; nothing is locked.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hubcast/boardlink_api.h"
#include "hubcast/client_seat.h"
#include "hubcast/component_logs.h"
#include "hubcast/local_addresses.h"
#include "hubcast/relaynet_api.h"
#include "hubcast/tcp_server.h"
#include "hubcast/udp_server.h"
#include "platform/net/adapters.h"
#include "platform/win/timer.h"
#include "platform/win/window_proc.h"

namespace hubcast {

// The engine's notifications; the public class raises each as its event.
class EnetServerEvents {
  public:
    virtual ~EnetServerEvents() = default;
    virtual void EnetClientOverFlow(const std::string& client_ip_and_seat_id) = 0;
    virtual void EnetConnect(const std::string& seat_id) = 0;
    virtual void EnetConnectLater(const std::string& seat_id) = 0;
    virtual void EnetDisconnect(const std::string& seat_id) = 0;
    virtual void EnetDisConnectSafe(const std::string& seat_id) = 0;
    virtual void EnetTCPMsgReceive(const std::string& message, const std::string& seat_id) = 0;
    virtual void EnetUDPMsgReceive(const std::string& message) = 0;
    virtual void Error(const std::string& error_message) = 0;
    virtual void GetSafeLock(std::int32_t& lng_return, const std::string& seat_id) = 0;
};

// What the engine is built from; the component passes the real libraries,
// tests fakes.
struct EnetServerParts {
    std::shared_ptr<RelaynetApi> relaynet;
    std::shared_ptr<BoardlinkApi> boardlink;
    BoardlinkCallback udp_callback = nullptr;
    MulticastAddress multicast;
    std::function<std::vector<crest::net::Adapter>()> adapters;
    std::shared_ptr<const ComponentLogs> logs;
    // Called at the end of each start that reached the transports, whatever
    // its result (the libraries are loaded by then).
    std::function<void()> after_start;
};

inline constexpr crest::win::TimerId kClientConnectTimer = 2;
inline constexpr crest::win::TimerId kReceiveMessageTimer = 3;
inline constexpr std::chrono::milliseconds kTimerPeriod{100};

class Cls_EnetServer {
  public:
    explicit Cls_EnetServer(EnetServerParts parts);
    ~Cls_EnetServer();
    Cls_EnetServer(const Cls_EnetServer&) = delete;
    Cls_EnetServer& operator=(const Cls_EnetServer&) = delete;

    void Subscribe(EnetServerEvents* subscriber);
    void Unsubscribe(EnetServerEvents* subscriber);

    bool StartServer(crest::win::Hwnd lngHwnd, std::int16_t intRoomIndex,
                     std::int16_t intTeachResume, bool blnCanWriteDebugMsg, bool blnCloseStartPC);
    void StopServer();
    std::int32_t ListenPort();
    crest::win::Lresult TcpHandleMessage(crest::win::Message& message);
    void UdpHandleMessage(const std::string& strMsg);
    std::string GetNetIp(std::int16_t index);

    bool SendTCPMsg(const std::string& strMsg, const std::string& strSeatID);
    void SendUDPMsg(const std::string& strMsg);
    void SendTCPMsgExcept(const std::string& strMsg, const std::string& strSeatID);
    void SendTCPMsgByClientIP(const std::string& strMsg, const std::string& strClientIpandSeatID);
    std::string GetClientIP(const std::string& strSeatID);
    std::int16_t GetConnectCount() const { return static_cast<std::int16_t>(m_lngClientCount); }

    void ClientConnectTimer(crest::win::Hwnd hwnd, crest::win::TimerId id,
                            std::chrono::milliseconds now);
    void ReceiveMessageTimer(crest::win::Hwnd hwnd, crest::win::TimerId id,
                             std::chrono::milliseconds now);

    const ComponentLogs& logs() const { return *parts_.logs; }

    // What tests look at.
    const ClientSeat& seat(int number) const { return seats_[number - 1]; }
    const std::vector<LocalAddress>& local_addresses() const { return addresses_; }
    const std::string& local_address() const { return local_address_; }
    crest::win::Hwnd timer_window() const { return timer_window_; }
    const Cls_TcpServer* tcp_server() const { return m_clsTcpServer.get(); }
    const Cls_UdpServer* udp_server() const { return m_clsUdpServer.get(); }

  private:
    // The transports' notifications, each routed to the handler of its name.
    class TcpEvents final : public TcpServerEvents {
      public:
        explicit TcpEvents(Cls_EnetServer& engine) : engine_(engine) {}
        void TcpConnect(const std::string& ip) override { engine_.m_clsTcpServer_TCPConnect(ip); }
        void TcpDisConnect(const std::string& ip) override {
            engine_.m_clsTcpServer_TCPDisConnect(ip);
        }
        void TCPDisConnectSafe(const std::string& ip) override {
            engine_.m_clsTcpServer_TCPDisConnectSafe(ip);
        }
        void TCPMsgReceive(const std::string& message, const std::string& ip) override {
            engine_.m_clsTcpServer_TCPMsgReceive(message, ip);
        }
        void Error(const std::string& text) override { engine_.m_clsTcpServer_Error(text); }

      private:
        Cls_EnetServer& engine_;
    };
    class UdpEvents final : public UdpServerEvents {
      public:
        explicit UdpEvents(Cls_EnetServer& engine) : engine_(engine) {}
        void UDPMsgReceive(const std::string& message) override {
            engine_.m_clsUdpServer_UDPMsgReceive(message);
        }
        void Error(const std::string& text) override { engine_.m_clsUdpServer_Error(text); }

      private:
        Cls_EnetServer& engine_;
    };
    // The procedure installed in the TCP transport's window.
    class SocketWindowProc final : public crest::win::WindowProc {
      public:
        explicit SocketWindowProc(Cls_EnetServer& engine) : engine_(engine) {}
        crest::win::Lresult Handle(crest::win::Message& message) override;

      private:
        Cls_EnetServer& engine_;
    };

    void Init();
    // The UDP step of a start; a failure stops the TCP transport again.
    bool StartUdp(std::int16_t intRoomIndex);
    void m_clsTcpServer_TCPConnect(const std::string& strClientIp);
    void m_clsTcpServer_TCPDisConnect(const std::string& strClientIp);
    void m_clsTcpServer_TCPDisConnectSafe(const std::string& strClientIp);
    void m_clsTcpServer_TCPMsgReceive(const std::string& strMessage,
                                      const std::string& strClientIp);
    void m_clsTcpServer_Error(const std::string& strErrorMessage);
    void m_clsUdpServer_UDPMsgReceive(const std::string& strMessage);
    void m_clsUdpServer_Error(const std::string& strErrorMessage);
    void Disconnect(const std::string& name);
    void DealStudentDis(const std::string& strSeatID);
    void ListSeats(const char* label);
    void SetTimer(crest::win::TimerId id);

    // Seat numbers (1-based) of the first taken seat; 0 when none.
    int SeatOfName(const std::string& name) const;
    int SeatOfKey(const std::string& key) const;

    // Raising to the subscribers: each one still subscribed when its turn comes.
    void Raise(const std::function<void(EnetServerEvents&)>& call);
    void RaiseError(const std::string& text);
    void RaiseFormA(const char* procedure);  // inside a catch
    void RaiseFormB(const char* procedure);  // inside a catch
    void Trace(const std::string& text) const;

    EnetServerParts parts_;
    TcpEvents tcp_events_{*this};
    UdpEvents udp_events_{*this};
    SocketWindowProc socket_proc_{*this};
    std::vector<EnetServerEvents*> subscribers_;

    std::shared_ptr<Cls_TcpServer> m_clsTcpServer;
    std::shared_ptr<Cls_UdpServer> m_clsUdpServer;
    crest::win::Hwnd timer_window_ = 0;
    std::string local_address_;
    bool trace_ = false;
    std::vector<LocalAddress> addresses_;

    std::vector<ClientSeat> seats_ = std::vector<ClientSeat>(kMaxSeats);
    std::int32_t m_lngClientCount = 0;
    std::vector<std::string> history_;           // m_intConnectCount = its size
    std::vector<std::string> connect_messages_;  // m_lngClientConnMsgCount = its size
    bool connect_timer_running_ = false;
    bool receive_timer_running_ = false;
};

}  // namespace hubcast
