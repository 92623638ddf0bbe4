/*
 * Sizes, places and opens the self-closing tip. ShowTipWindow makes sure that there is a GUI and
 * that OpenTip runs on its thread, directly or through the event queue. TipWidth and PlaceTip are
 * plain arithmetic that needs no window.
 */
#include "common/dialogs/tip_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>

#include "common/dialogs/generic_tip_wnd.h"
#include "platform/text/codepage.h"
#include "platform/ui/gui_thread.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace crest::dialogs {
namespace {

void OpenTip(win::Hwnd parent, const std::string& message, int icon_type, int display_ms,
             const TipOptions& options) {
    const int width = TipWidth(message);
    ui::CreateSpec spec{.owner = parent, .title = "GenericTipWnd"};
    spec.options.rect = {0, 0, width, kTipHeight};
    const win::Hwnd hwnd = ui::Open<CGenericTipWnd>(spec, options.skin_folder);
    CGenericTipWnd* tip = ui::FromHandle<CGenericTipWnd>(hwnd);
    if (tip == nullptr) {
        WriteLog(options.log, "GenericTipWnd：提示窗口创建失败");
        return;
    }
    // Content and display time go in before the window is shown, because the tip's timer takes its
    // length from the display time when it starts.
    tip->SetTipContent(message, icon_type, options.flavour);
    tip->SetDisplayTime(display_ms);
    tip->CenterWindow();
    const win::Size screen = win::ScreenSize();
    const PromptPlace place = PlaceTip(width, screen.width, screen.height);
    tip->SetTopmost(true);
    win::MoveWindow(hwnd, {place.x, place.y, width, kTipHeight});
    tip->ShowWindow(true);
}

}  // namespace

int TipWidth(std::string_view message) {
    const std::u16string units = text::Utf8ToUtf16(message);
    const auto wide = static_cast<int>(
        std::count_if(units.begin(), units.end(), [](char16_t c) { return c > 0xFF; }));
    const int narrow = static_cast<int>(units.size()) - wide;
    // The division drops a remainder: two narrow characters add nothing. "图片保存成功！" has 7 wide
    // units, so 7 * 17 + 110 = 229. A character outside the basic plane counts as two wide units,
    // one for each surrogate.
    return (narrow / 3 + wide) * 17 + 110;
}

PromptPlace PlaceTip(int width, int screen_width, int screen_height) {
    // A 229-pixel tip on a 1920 x 1080 screen goes to (845, 504); a tip wider than the screen
    // starts at 0.
    return {std::max(0, (screen_width - width) / 2), std::max(0, (screen_height - kTipHeight) / 2)};
}

void ShowTipWindow(win::Hwnd parent, const std::string& message, int icon_type, int display_ms,
                   const TipOptions& options) {
    // The cast also gives null for a plain QCoreApplication, which cannot show widgets, and when
    // no application exists.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        WriteLog(options.log, "GenericTipWnd：没有界面，提示未显示：" + message);
        return;
    }
    if (ui::IsGuiThread()) {
        OpenTip(parent, message, icon_type, display_ms, options);
        return;
    }
    // The capture copies the texts and options, because the call returns before the queued
    // function runs and the caller's own may be gone by then.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [=] { OpenTip(parent, message, icon_type, display_ms, options); }, Qt::QueuedConnection);
}

}  // namespace crest::dialogs
