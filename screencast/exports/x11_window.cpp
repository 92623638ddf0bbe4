/*
 * Measures and repaints a window by its id over an XCB connection that lasts as long as the
 * object. Both operations hold the mutex through request and answer, and give up early without a
 * connection or a usable id.
 */
#include "x11_window.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace crest::cast {

X11Window::X11Window(std::uint64_t id) : id_(id) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, and that too must be disconnected;
    // connection_ then stays null.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    connection_ = connection;
}

X11Window::~X11Window() {
    if (connection_) xcb_disconnect(connection_);
}

bool X11Window::Size(int& width, int& height) const {
    std::lock_guard lock(mutex_);
    // X ids have 32 bits: without this check 0x100000001 would be cast to 1, another window's id.
    if (!connection_ || id_ == 0 || id_ > 0xffffffffu) return false;
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
        connection_, xcb_get_geometry(connection_, static_cast<xcb_drawable_t>(id_)), &error);
    std::free(error);
    if (!reply) return false;
    width = reply->width;
    height = reply->height;
    std::free(reply);
    return true;
}

void X11Window::Repaint() {
    std::lock_guard lock(mutex_);
    if (!connection_ || id_ == 0 || id_ > 0xffffffffu) return;
    // Checked, so an error for a window that has gone is read and freed here.
    const xcb_void_cookie_t cookie =
        xcb_clear_area_checked(connection_, 1, static_cast<xcb_window_t>(id_), 0, 0, 0, 0);
    std::free(xcb_request_check(connection_, cookie));
}

}  // namespace crest::cast
