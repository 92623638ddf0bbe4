// Relaynet's exports, bound by name at their first call.

#include "bound_library.h"
#include "hubcast/relaynet_api.h"

namespace hubcast {
namespace {

// Each override names its export and spells out the signature once more. The two must agree with
// the library, because the compiler cannot check a function found by name.
class BoundRelaynet final : public RelaynetApi {
  public:
    explicit BoundRelaynet(std::string library) : library_(std::move(library)) {}

    int CR_StartMessage(const char* group_address, int udp_port, std::uintptr_t host_window,
                        int* tcp_port) override {
        // The library writes the port through tcp_port, so the pointer must be valid for the call.
        // Cls_TcpServer takes a result of 0 as success.
        return library_.As<int(const char*, int, std::uintptr_t, int*)>("CR_StartMessage")(
            group_address, udp_port, host_window, tcp_port);
    }
    int CR_StopMessage() override { return library_.As<int()>("CR_StopMessage")(); }
    int CR_SendMessage(const char* text, const char* client_name, int mode) override {
        return library_.As<int(const char*, const char*, int)>("CR_SendMessage")(text, client_name,
                                                                                 mode);
    }
    int CR_ServerEndHandleMessage() override {
        return library_.As<int()>("CR_ServerEndHandleMessage")();
    }

  private:
    BoundLibrary library_;
};

}  // namespace

// The caller owns the result and must keep it while transports refer to it.
std::unique_ptr<RelaynetApi> BindRelaynet(std::string library) {
    return std::make_unique<BoundRelaynet>(std::move(library));
}

}  // namespace hubcast
