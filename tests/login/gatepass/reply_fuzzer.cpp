// Feeds outside bytes to the readers of the user service's replies and of
// the remembered login file. The first byte picks the reader.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gatepass/login_info_file.h"
#include "gatepass/service_codec.h"
#include "gatepass/user_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: {
            auto reply = gatepass::ParseServiceReply(bytes);
            if (reply) gatepass::ParseUserFields(reply->payload);
            break;
        }
        case 1: {
            auto decoded = gatepass::DecodeComponent(bytes);
            if (decoded) {
                auto again = gatepass::EncodeComponent(*decoded);
                if (!again || gatepass::DecodeComponent(*again) != decoded) std::abort();
            }
            break;
        }
        default: {
            gatepass::LoginInfoFields fields = gatepass::DecodeLoginInfo(bytes);
            if (fields.account_ansi.size() + fields.digest_field.size() > bytes.size())
                std::abort();
            break;
        }
    }
    return 0;
}
