#pragma once
// The four exports of librelaynet.so that the TCP transport calls. The
// library is loaded at the first call and stays loaded; each export is looked
// up by name at its first call. Texts are UTF-8 (the library converts them to
// the classroom's code page on the wire).

#include <cstdint>
#include <memory>
#include <string>

namespace hubcast {

class RelaynetApi {
  public:
    virtual ~RelaynetApi() = default;
    virtual int CR_StartMessage(const char* group_address, int udp_port, std::uintptr_t host_window,
                                int* tcp_port) = 0;
    virtual int CR_StopMessage() = 0;
    virtual int CR_SendMessage(const char* text, const char* client_name, int mode) = 0;
    virtual int CR_ServerEndHandleMessage() = 0;
};

// The mode of CR_SendMessage that sends to the client of one name.
inline constexpr int kSendToClient = -3;

// Binds `library` (a file name or path) by name. A missing file or export
// makes the call throw RunError (kErrFileNotFound, kErrEntryPoint).
std::unique_ptr<RelaynetApi> BindRelaynet(std::string library);

}  // namespace hubcast
