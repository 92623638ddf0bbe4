#pragma once
// The UDP transport: starts the outside multicast library Boardlink on the
// configured group and port, hands its received texts on as events and sends
// texts to the group.

#include <memory>
#include <string>

#include "hubcast/boardlink_api.h"
#include "hubcast/component_logs.h"

namespace hubcast {

class UdpServerEvents {
  public:
    virtual ~UdpServerEvents() = default;
    virtual void UDPMsgReceive(const std::string& message) = 0;
    virtual void Error(const std::string& error_message) = 0;
};

struct MulticastAddress {
    std::string group = "224.0.0.1";
    int port = 30018;
};

class Cls_UdpServer {
  public:
    // `callback` is what Boardlink calls with each text; it reaches
    // UdpHandleMessage through the engine.
    Cls_UdpServer(BoardlinkApi& boardlink, UdpServerEvents& events, BoardlinkCallback callback,
                  MulticastAddress address, std::shared_ptr<const ComponentLogs> logs);
    ~Cls_UdpServer();
    Cls_UdpServer(const Cls_UdpServer&) = delete;
    Cls_UdpServer& operator=(const Cls_UdpServer&) = delete;

    // The room index has no effect on the transport.
    bool StartUDPServer(std::int16_t intRoomIndex, bool blnCanWriteDebugMsg);
    void StopUDPServer();
    void SendUDPMsg(const std::string& strMsg);
    void UdpHandleMessage(const std::string& strMsg);

    bool started() const { return started_; }

  private:
    void RaiseError(const char* procedure);
    void Trace(const std::string& line) const;

    BoardlinkApi& boardlink_;
    UdpServerEvents& events_;
    BoardlinkCallback callback_;
    MulticastAddress address_;
    std::shared_ptr<const ComponentLogs> logs_;
    bool started_ = false;
    bool trace_ = false;
};

}  // namespace hubcast
