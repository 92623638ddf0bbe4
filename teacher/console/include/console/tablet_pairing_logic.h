#pragma once
// The logic of the two pairing windows (CTabletWnd, CTabletQRCodeWnd):
// what they show when they open, a new key, the key field's filter, and
// what a click outside the pop-up does to the lecture screen's right tool
// strip that opened it.
//
// The QR code holds "CRQRCODE|<local IPv4 address>|<classroom TCP port>"; its
// picture is written to the run's Temp folder as "QRcode.bmp". The key is a
// number from 1000 to 9999 drawn from the system's random source; the
// console keeps it (m_strTabletKey) until another window opens, the key is
// renewed, or the start-up or the logout clears it.

#include <functional>
#include <optional>
#include <string>

#include "platform/win/types.h"

namespace lectern {

class ConsoleOwner;

// Sent to an open pairing window when its key was tried wrongly too often:
// it makes, keeps and shows a new one (TabletPairingLogic::Refresh).
inline constexpr crest::win::MessageId kRenewPairingKeyMsg = crest::win::kWmUser + 0x51;

// The right tool strip's image of its tablet button when no pop-up is open.
inline constexpr const char* kTabletButtonFirstImage =
    "file='Class/Right2/平板教学-初始.png' source='0,0,48,48' dest='4,0,52,48' ";

std::string TabletQrText(const std::string& local_ip, int tcp_port);
// A pairing key from the system's random source.
int RandomPairingKey();
// The text without its characters of code 128 and above.
std::string KeepAscii(const std::string& text);

// What a pairing window shows when it opens.
struct PairingWindowShown {
    std::string qr_picture;  // the picture's path; empty when it could not be written
    std::string key;
};

class TabletPairingLogic {
  public:
    using KeySource = std::function<int()>;
    // `keys` empty: RandomPairingKey.
    explicit TabletPairingLogic(ConsoleOwner& console, KeySource keys = {});

    // Writes the QR picture, makes and keeps a new key, and has the in-class
    // information (which carries the key) published again.
    PairingWindowShown Open();
    // "RefreshBtn": a new key, kept and published; the key to show.
    std::string Refresh();

  private:
    std::string NewKey();

    ConsoleOwner& console_;
    KeySource keys_;
};

// What the right tool strip that opened the pop-up offers it.
class TabletQRCodeStrip {
  public:
    virtual ~TabletQRCodeStrip() = default;
    virtual void SetTabletButtonImage(const std::string& normal_image) = 0;
    // The strip is expanded because the pointer hovers over it.
    virtual bool IsHoverExpanded() const = 0;
    virtual void ClearHoverExpanded() = 0;
};

// A press outside the pop-up, before it closes: the strip's tablet button
// gets its first picture; a hover-expanded strip leaves that state and the
// slide show (when the lecture shows one) comes to the front. Returns the x
// the pointer is moved to (the screen edge of the strip's side, its height
// kept) for a hover-expanded strip, else nullopt.
std::optional<int> OnTabletQRCodeOutsideClick(ConsoleOwner& console, TabletQRCodeStrip& strip,
                                              int screen_width);

}  // namespace lectern
