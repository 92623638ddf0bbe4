/*
 * Puts an icon in the system tray and turns what the user does with it into messages posted to one
 * window. A click posts the message chosen at construction, with id_ as wparam and the mouse
 * message as lparam; a menu choice posts kWmCommand with the item's command. Qt's signals run
 * through Click and ChooseMenuItem, which can also be called directly, without a real tray.
 */
#include "platform/ui/tray_icon.h"

#include <spdlog/spdlog.h>

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "platform/ui/gui_thread.h"
#include "platform/ui/skin_resources.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"

namespace crest::ui {

struct TrayIcon::Impl {
    QSystemTrayIcon icon;
    QMenu menu;
};

TrayIcon::TrayIcon(win::Hwnd window, win::MessageId message, win::Wparam id)
    : window_(window), message_(message), id_(id), impl_(std::make_unique<Impl>()) {
    CheckGuiThread("TrayIcon");
    // Capturing this works because the connection ends with the icon, which this object owns.
    QObject::connect(&impl_->icon, &QSystemTrayIcon::activated,
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         switch (reason) {
                             // Qt reports finished clicks, so they are passed on as button-up
                             // messages; no button-down is ever posted.
                             case QSystemTrayIcon::Trigger:
                                 Click(win::kWmLButtonUp);
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 Click(win::kWmLButtonDblClk);
                                 break;
                             case QSystemTrayIcon::Context:
                                 Click(win::kWmRButtonUp);
                                 break;
                             case QSystemTrayIcon::MiddleClick:
                                 Click(win::kWmMButtonUp);
                                 break;
                             default:
                                 break;
                         }
                     });
}

TrayIcon::~TrayIcon() { impl_->icon.hide(); }

bool TrayIcon::Available() { return QSystemTrayIcon::isSystemTrayAvailable(); }

bool TrayIcon::SetIcon(const std::string& skinImage) {
    SkinResources resources;
    QByteArray bytes;
    std::string error;
    QImage image;
    // Either step can fail. Read fills error, while undecodable data leaves it empty, which the
    // warning reports as "not a picture". The icon set earlier stays in place.
    if (!resources.Read(skinImage, &bytes, &error) || !image.loadFromData(bytes)) {
        spdlog::warn("tray icon: picture {} not read: {}", skinImage,
                     error.empty() ? "not a picture" : error);
        return false;
    }
    impl_->icon.setIcon(QIcon(QPixmap::fromImage(image)));
    return true;
}

void TrayIcon::SetToolTip(const std::string& text) {
    impl_->icon.setToolTip(QString::fromStdString(text));
}

void TrayIcon::SetMenu(std::vector<TrayMenuItem> items) {
    items_ = std::move(items);
    impl_->menu.clear();
    for (const TrayMenuItem& item : items_) {
        // Copied for the lambda, since item refers into items_, which the next SetMenu replaces.
        const win::Wparam command = item.command;
        QObject::connect(impl_->menu.addAction(QString::fromStdString(item.text)),
                         &QAction::triggered, [this, command] { ChooseMenuItem(command); });
    }
}

void TrayIcon::Show() {
    // The wish to be shown is recorded even when there is no tray to show it in.
    shown_ = true;
    if (Available()) impl_->icon.show();
}

void TrayIcon::Hide() {
    shown_ = false;
    impl_->icon.hide();
}

void TrayIcon::PopupMenu() {
    if (!Available() || items_.empty()) return;
    // popup returns at once; the choice arrives later through the triggered signal.
    impl_->menu.popup(QCursor::pos());
}

bool TrayIcon::IsMenuOpen() const { return impl_->menu.isVisible(); }

bool TrayIcon::Click(win::MessageId mouseMessage) {
    return win::PostMessage(window_, message_, id_, static_cast<win::Lparam>(mouseMessage)).ok;
}

// Only commands in the current menu are posted; an unknown one returns false.
bool TrayIcon::ChooseMenuItem(win::Wparam command) {
    for (const TrayMenuItem& item : items_)
        if (item.command == command) return win::PostMessage(window_, win::kWmCommand, command).ok;
    return false;
}

}  // namespace crest::ui
