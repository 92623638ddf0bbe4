#pragma once
// Fakes of the two transport libraries, a recorder of the engine's
// notifications, and an engine built from them, for the component's tests.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hubcast/boardlink_api.h"
#include "hubcast/enet_server.h"
#include "hubcast/relaynet_api.h"
#include "platform/net/adapters.h"
#include "platform/win/types.h"

namespace hubcast::testing {

class FakeRelaynet final : public RelaynetApi {
  public:
    struct Sent {
        std::string text;
        std::string name;
        int mode = 0;
    };

    int CR_StartMessage(const char* group_address, int udp_port, std::uintptr_t host_window,
                        int* tcp_port) override;
    int CR_StopMessage() override;
    int CR_SendMessage(const char* text, const char* client_name, int mode) override;
    int CR_ServerEndHandleMessage() override {
        ++acknowledged;
        return 0;
    }

    // Delivers event message `id` with `text` from `sender` to the window of
    // the last start, as the library does (synchronously, the text borrowed
    // for the call).
    void Deliver(crest::win::MessageId id, const std::string& text,
                 const std::string& sender = {}) const;
    void Connect(const std::string& name) const;
    // A text from a client registered as `sender`; by default the address
    // the text itself begins with ("<address>S|..."), as an honest client's.
    void Text(const std::string& text) const;
    void Text(const std::string& text, const std::string& sender) const;
    void Disconnect(const std::string& name, bool normally = false) const;

    int start_result = 0;
    int port = 9521;
    int send_result = 0;
    int starts = 0;
    int stops = 0;
    int acknowledged = 0;
    std::string group;
    int udp_port = -1;
    std::uintptr_t window = 0;
    std::vector<Sent> sent;
};

class FakeBoardlink final : public BoardlinkApi {
  public:
    std::int16_t InitmyDll(const char* group_text, std::int32_t port_number, BoardlinkCallback cb,
                           std::int16_t* result) override;
    std::int16_t SendMyData(const char* text) override {
        sent.emplace_back(text);
        return send_result;
    }
    void EXITINIT() override { ++exits; }

    std::int16_t init_result = 0;
    std::int16_t send_result = 1;
    int inits = 0;
    int exits = 0;
    std::string group;
    int port = 0;
    BoardlinkCallback callback = nullptr;
    std::vector<std::string> sent;
};

// Every notification as one line: "EnetConnect(a)", "EnetTCPMsgReceive(text,a)", ...
class RecordingSubscriber final : public EnetServerEvents {
  public:
    void EnetClientOverFlow(const std::string& a) override { Add("EnetClientOverFlow(" + a + ")"); }
    void EnetConnect(const std::string& a) override { Add("EnetConnect(" + a + ")"); }
    void EnetConnectLater(const std::string& a) override { Add("EnetConnectLater(" + a + ")"); }
    void EnetDisconnect(const std::string& a) override { Add("EnetDisconnect(" + a + ")"); }
    void EnetDisConnectSafe(const std::string& a) override { Add("EnetDisConnectSafe(" + a + ")"); }
    void EnetTCPMsgReceive(const std::string& m, const std::string& a) override {
        Add("EnetTCPMsgReceive(" + m + "," + a + ")");
    }
    void EnetUDPMsgReceive(const std::string& m) override { Add("EnetUDPMsgReceive(" + m + ")"); }
    void Error(const std::string& text) override { errors.push_back(text); }
    void GetSafeLock(std::int32_t&, const std::string& a) override {
        Add("GetSafeLock(" + a + ")");
    }

    // The lines that begin with `prefix`.
    std::vector<std::string> Lines(const std::string& prefix) const;

    std::vector<std::string> events;
    std::vector<std::string> errors;
    std::function<void(const std::string&)> on_event;

  private:
    void Add(const std::string& line) {
        events.push_back(line);
        if (on_event) on_event(line);
    }
};

std::vector<crest::net::Adapter> OneAdapter(const std::string& ip, const std::string& mask);

// An engine over the fakes, logging into `folder`, with the adapter table given.
struct FakeEngine {
    explicit FakeEngine(const std::string& folder,
                        std::vector<crest::net::Adapter> adapters = OneAdapter("10.1.1.5",
                                                                               "255.0.0.0"));
    std::shared_ptr<FakeRelaynet> relaynet = std::make_shared<FakeRelaynet>();
    std::shared_ptr<FakeBoardlink> boardlink = std::make_shared<FakeBoardlink>();
    std::shared_ptr<Cls_EnetServer> engine;
};

// Delivers everything queued for this thread until `done` or the time-out.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Delivers what is queued now.
void Pump();

}  // namespace hubcast::testing
