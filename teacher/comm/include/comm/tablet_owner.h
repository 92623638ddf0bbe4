#pragma once
// What the tablet handlers need from the main window: copies of the fields
// they put into their texts, and the few things only the window can do. The
// console implements it; the handlers call it on the server thread and on
// the messaging service's threads, so everything here may be called on any
// thread and what touches windows is carried out on the window's own.

#include <string>

namespace crest::comm {

struct TabletContext {
    bool logged_in = false;
    std::string user_id;
    std::string download_folder;  // the run's DownLoad folder (native)
    std::string download_link;    // the same as a link path ("CRFTP/...")
    std::string room_name;
    int screen_width = 0;
    int screen_height = 0;
    int screen_cast_port = 30000;
    bool screen_cast_shown = false;
    // A pairing window (the tablet window or the QR pop-up) is open: its QR
    // code can be scanned.
    bool pairing_window_open = false;
};

class TabletOwner {
  public:
    virtual ~TabletOwner() = default;
    virtual TabletContext Tablet() = 0;
    // Closes the pairing windows; while the lecture screen runs, also gives
    // its tablet button its first picture again.
    virtual void ClosePairingWindows() = 0;
    // The lecture screen's tablet button gets its first picture (while it runs).
    virtual void ResetTabletButton() = 0;
    // WM_SCREEN_CAST_MSG to the console: 1 prepare, 2 show, 3 hide.
    virtual void PostScreenCast(int code) = 0;
    // WM_HOST_COMMAND_MSG with a "T|" command text to the console.
    virtual void PostHostCommand(std::string command) = 0;
    // Keeps a new pairing of the logged-in user in the MAC list file.
    virtual void RememberTablet(const std::string& user_id, const std::string& mac) = 0;
    virtual void ClearScreenCastShown() = 0;
    // The pairing key was tried wrongly too often and is void: a new one is
    // made, kept and published, and the open pairing window shows it. An
    // owner that does not leaves key pairing off until a window makes a key.
    virtual void RenewPairingKey() {}
};

}  // namespace crest::comm
