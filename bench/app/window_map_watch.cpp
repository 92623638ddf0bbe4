/*
 * Opens an XCB connection, asks the root window for events about its children, and matches the
 * windows that get mapped against a title. A failed connection leaves the stored pointer null,
 * which ok() reports and which Drain and WaitForMap check before they touch XCB. The bench drains
 * just before it starts a program, so that a map event still queued from an earlier one is not
 * taken for the new window.
 */
#include "window_map_watch.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace startup_bench {

struct WindowMapWatch::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_atom_t net_wm_name = XCB_ATOM_NONE;
    xcb_atom_t utf8 = XCB_ATOM_NONE;
};

namespace {

// The 0 has the server create a missing atom, so the id is valid even before any client has used
// the name.
xcb_atom_t Atom(xcb_connection_t* xcb, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        xcb, xcb_intern_atom(xcb, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Reads at most 256 four-byte units, 1024 bytes. A window already destroyed, or a property that is
// missing or of another type, gives an empty string.
std::string Property(xcb_connection_t* xcb, xcb_window_t window, xcb_atom_t property,
                     xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        xcb, xcb_get_property(xcb, 0, window, property, type, 0, 256), nullptr);
    if (reply == nullptr) return {};
    std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return text;
}

}  // namespace

WindowMapWatch::WindowMapWatch(const std::string& display)
    : connection_(std::make_unique<Connection>()) {
    int screen_number = 0;
    xcb_connection_t* xcb = xcb_connect(display.c_str(), &screen_number);
    if (xcb_connection_has_error(xcb) != 0) {
        // xcb_connect returns an object even when it fails, and that object must still be
        // released.
        xcb_disconnect(xcb);
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(xcb));
    // For a display such as ":5.1" screen_number is 1, so one step reaches the second screen's
    // root.
    for (int i = 0; i < screen_number && screens.rem > 0; ++i) xcb_screen_next(&screens);
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(xcb, screens.data->root, XCB_CW_EVENT_MASK, &mask);
    connection_->xcb = xcb;
    connection_->net_wm_name = Atom(xcb, "_NET_WM_NAME");
    connection_->utf8 = Atom(xcb, "UTF8_STRING");
    xcb_flush(xcb);
}

WindowMapWatch::~WindowMapWatch() {
    if (connection_->xcb != nullptr) xcb_disconnect(connection_->xcb);
}

bool WindowMapWatch::ok() const { return connection_->xcb != nullptr; }

void WindowMapWatch::Drain() {
    if (!ok()) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->xcb)) std::free(event);
}

bool WindowMapWatch::WaitForMap(const std::string& title,
                                std::chrono::steady_clock::time_point deadline,
                                std::chrono::steady_clock::time_point* when) {
    if (!ok()) return false;
    xcb_connection_t* xcb = connection_->xcb;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(xcb)) {
            // Taken before the title is read, so the round trips to the server do not count in the
            // measured time.
            const auto now = std::chrono::steady_clock::now();
            bool found = false;
            // The top bit only marks an event sent by another client; masking it leaves the event
            // type.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const xcb_window_t window =
                    reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                // Either name may match, so a window that sets only the older WM_NAME is found
                // too.
                found =
                    Property(xcb, window, connection_->net_wm_name, connection_->utf8) == title ||
                    Property(xcb, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title;
            }
            std::free(event);
            if (found) {
                *when = now;
                return true;
            }
        }
        // Checked before sleeping, since a dead connection will bring no more events.
        if (xcb_connection_has_error(xcb) != 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // An arriving event ends the wait early. With 250 ms left and no events, the waits are
        // about 100, 100 and 50 ms.
        pollfd fd{xcb_get_file_descriptor(xcb), POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(std::min<long>(left.count(), 100)));
    }
}

}  // namespace startup_bench
