#pragma once
// The decoder of the login server's address. The platform hands the address
// out encoded; the decoder component "CrMgrCenter.ClsCrMgrCenter" turns it
// into a '|'-separated text that starts with the address and the port.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace crest::com {
class DispatchObject;
}

namespace lectern {

inline constexpr char kLoginServerDecoderProgId[] = "CrMgrCenter.ClsCrMgrCenter";
inline constexpr std::int32_t kDecodeLoginServerDispId = 0x60030005;

class LoginServerDecoder {
  public:
    virtual ~LoginServerDecoder() = default;
    // The decoded text; nullopt when the decoder failed.
    virtual std::optional<std::string> Decode(const std::string& encoded) = 0;
};

// Makes a decoder; null when none can be made.
using LoginServerDecoderFactory = std::function<std::unique_ptr<LoginServerDecoder>()>;

// The decoder component, created by its ProgID on the calling thread; null
// when it is not registered or cannot be created.
std::unique_ptr<LoginServerDecoder> CreateLoginServerDecoder();

// Calls the decoding method of a decoder object with the encoded text;
// nullopt when the call fails.
std::optional<std::string> DecodeLoginServer(crest::com::DispatchObject& driver,
                                             const std::string& encoded);

}  // namespace lectern
