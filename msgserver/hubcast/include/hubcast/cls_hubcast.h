#pragma once
// The public class "Hubcast.Cls_Hubcast": five methods and nine events over
// the process's one server engine, and the hidden window that owns the
// engine's timers.

#include <memory>

#include "hubcast/enet_server.h"
#include "platform/com/dispatch.h"
#include "platform/com/module.h"

namespace hubcast {

inline constexpr const char* kHubcastClsid = "{FF7576D2-3F6C-43A8-87D0-A8DC518896F2}";
inline constexpr const char* kHubcastProgId = "Hubcast.Cls_Hubcast";
inline constexpr const char* kHubcastInterfaceIid = "{4943148A-11BD-4C6B-882B-92EB0E48FAA7}";
inline constexpr const char* kHubcastEventsIid = "{DD6694C1-90DE-4C07-96FC-06118124FAC3}";
inline constexpr const char* kHubcastTypeLib = "{BC77F99D-A540-4285-BDA0-069C7B3DB363}";

// Method DISPIDs of _Cls_Hubcast.
inline constexpr crest::com::DispId kDispSendTCPMsg = 0x60030001;
inline constexpr crest::com::DispId kDispSendUDPMsg = 0x60030002;
inline constexpr crest::com::DispId kDispStartServer = 0x60030003;
inline constexpr crest::com::DispId kDispStopServer = 0x60030004;
inline constexpr crest::com::DispId kDispGetTcpPort = 0x60030005;

// Event DISPIDs of __Cls_Hubcast.
enum HubcastEvent : crest::com::DispId {
    kEvEnetClientOverFlow = 1,
    kEvEnetConnect = 2,
    kEvEnetConnectLater = 3,
    kEvEnetDisconnect = 4,
    kEvEnetDisConnectSafe = 5,
    kEvEnetTCPMsgReceive = 6,
    kEvEnetUDPMsgReceive = 7,
    kEvError = 8,
    kEvGetSafeLock = 9,
};

class Cls_Hubcast final : public crest::com::DispatchObject, private EnetServerEvents {
  public:
    explicit Cls_Hubcast(std::shared_ptr<Cls_EnetServer> engine);
    ~Cls_Hubcast() override;

  private:
    void EnetClientOverFlow(const std::string& client_ip_and_seat_id) override;
    void EnetConnect(const std::string& seat_id) override;
    void EnetConnectLater(const std::string& seat_id) override;
    void EnetDisconnect(const std::string& seat_id) override;
    void EnetDisConnectSafe(const std::string& seat_id) override;
    void EnetTCPMsgReceive(const std::string& message, const std::string& seat_id) override;
    void EnetUDPMsgReceive(const std::string& message) override;
    void Error(const std::string& error_message) override;
    void GetSafeLock(std::int32_t& lng_return, const std::string& seat_id) override;

    std::shared_ptr<Cls_EnetServer> m_clsEnetServer;
};

// The hidden window "frmMessageRec" shared by every object: made by the first
// object (or a start that finds none), destroyed when the last object goes.
crest::win::Hwnd MessageRecWindow();

// The class as the component registers it; objects use the process engine.
crest::com::ClassInfo HubcastClassInfo();

}  // namespace hubcast
