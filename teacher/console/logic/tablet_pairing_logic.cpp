#include "console/tablet_pairing_logic.h"

#include <glog/logging.h>

#include <random>

#include "console/console_owner.h"
#include "console/lecture_screen.h"
#include "console/shell_bindings.h"
#include "shell/startup_globals.h"

namespace lectern {

std::string TabletQrText(const std::string& local_ip, int tcp_port) {
    return "CRQRCODE|" + local_ip + "|" + std::to_string(tcp_port);
}

int RandomPairingKey() {
    // The system's random source: keys cannot be guessed from the clock, and
    // two windows opened in the same second get keys of their own.
    std::random_device source;
    std::uniform_int_distribution<int> keys(1000, 9999);
    return keys(source);
}

std::string KeepAscii(const std::string& text) {
    std::string kept;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x80) kept += c;
    return kept;
}

TabletPairingLogic::TabletPairingLogic(ConsoleOwner& console, KeySource keys)
    : console_(console), keys_(keys ? std::move(keys) : KeySource(&RandomPairingKey)) {}

PairingWindowShown TabletPairingLogic::Open() {
    PairingWindowShown shown;
    const std::string text = TabletQrText(g_strLocalIP, console_.Classroom().m_nTcpPort);
    const std::string picture = console_.Console().platform.m_folders.Temp + "//QRcode.bmp";
    if (console_.Bindings().GenerateQRCodeBmp(text, picture)) {
        shown.qr_picture = picture;
    } else {
        LOG(ERROR) << "平板连接：二维码图片生成失败：" << picture;
    }
    shown.key = NewKey();
    return shown;
}

std::string TabletPairingLogic::Refresh() { return NewKey(); }

std::string TabletPairingLogic::NewKey() {
    const std::string key = std::to_string(keys_());
    console_.Classroom().SetTabletKey(key);
    // The platform learns the new key with the in-class information.
    console_.StartInClassInfoThread();
    return key;
}

std::optional<int> OnTabletQRCodeOutsideClick(ConsoleOwner& console, TabletQRCodeStrip& strip,
                                              int screen_width) {
    strip.SetTabletButtonImage(kTabletButtonFirstImage);
    if (!strip.IsHoverExpanded()) return std::nullopt;
    const int x = console.Console().login.m_strLayoutSide == "2" ? screen_width - 8 : 8;
    strip.ClearHoverExpanded();
    if (LectureScreen* lecture = console.ClassWnd(); lecture && lecture->HasPresentation())
        lecture->ActivatePresentation();
    return x;
}

}  // namespace lectern
