#include "screencast/direct_rendering.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace crest::cast {
namespace {

bool HasExtension(xcb_connection_t* connection, const char* name) {
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection,
        xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const bool present = reply && reply->present;
    std::free(reply);
    return present;
}

}  // namespace

bool DisplayRendersDirect() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool direct = !xcb_connection_has_error(connection) &&
                        (HasExtension(connection, "DRI3") || HasExtension(connection, "DRI2"));
    xcb_disconnect(connection);
    return direct;
}

}  // namespace crest::cast
