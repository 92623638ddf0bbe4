#pragma once
// The calls of the outside multicast library Boardlink (libboardlink.so) that
// the UDP transport makes. Texts are single-byte, in the classroom's ANSI code
// page. The library is loaded at the first call and stays loaded; each
// function is looked up by name at its first call.

#include <cstdint>
#include <memory>
#include <string>

namespace hubcast {

// Called by Boardlink once per received text, on the thread that started it.
using BoardlinkCallback = void (*)(const char* text);

class BoardlinkApi {
  public:
    virtual ~BoardlinkApi() = default;
    // *result 0: started; any other value: failure. The return value is not used.
    virtual std::int16_t InitmyDll(const char* group, std::int32_t port, BoardlinkCallback callback,
                                   std::int16_t* result) = 0;
    // Non-zero when the text was sent.
    virtual std::int16_t SendMyData(const char* text) = 0;
    virtual void EXITINIT() = 0;
};

// Binds `library` by name; a missing file or function throws RunError.
std::unique_ptr<BoardlinkApi> BindBoardlink(std::string library);

}  // namespace hubcast
