/*
 * Puts up the tool bar and the expand button at the window's first layout and records the booth
 * messages that reach the window. HandleCustomMessage acts on no message: it appends the id, the
 * parameters and any chosen list entry to received_, in order of arrival.
 */
#include "dorided/client_wnd.h"

#include "dorided/booth_log.h"
#include "dorided/booth_messages.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace crest::booth {
namespace {

constexpr win::MessageId kFirstBoothMessage = WM_BOOTH_TAKE_PHOTO;
constexpr win::MessageId kLastBoothMessage = WM_BOOTH_RATIO_LIST_CLOSED;

}  // namespace

const ui::BindingTable& ClientWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ClientWnd>("ClientWnd", {"ClientWnd.xml"})
            .On(ui::kNotifyWindowInit, "", &ClientWnd::OnFirstLayout);
    return table;
}
CREST_UI_REGISTER_WINDOW(ClientWnd);

ClientWnd::ClientWnd(BoothCommandLine command_line) : commandLine_(std::move(command_line)) {}

ClientWnd::~ClientWnd() = default;

void ClientWnd::OnFirstLayout() {
    BoothLog().Write("视频展台初始化 开始...");
    const win::Size screen = win::ScreenSize();

    toolbar_ = std::make_unique<ui::Owned<DoridedWnd>>(commandLine_);
    if (toolbar_->Create(GetHWND(), kToolbarTitle) != 0) {
        toolbar_->SetTopmost(true);
        // The bar takes the full width and the lowest 120 pixels: on a 1920 x 1080 screen it
        // starts at y = 960.
        win::MoveWindow(toolbar_->GetHWND(), {0, screen.height - 120, screen.width, 120});
        toolbar_->ShowWindow(true);
    }
    expand_ = std::make_unique<ui::Owned<ExpandWnd>>();
    if (expand_->Create(GetHWND(), kExpandTitle) != 0) {
        expand_->SetTopmost(true);
        win::MoveWindow(expand_->GetHWND(), {screen.width - 24, (screen.height - 112) / 2, 24, 62});
        expand_->ShowWindow(true);
    }
    Activate();
    BoothLog().Write("视频展台初始化 结束...");
}

win::Lresult ClientWnd::HandleCustomMessage(win::Message& m, bool& handled) {
    // Both ends of the id range count. An id outside it is left unhandled and is not recorded.
    handled = m.id >= kFirstBoothMessage && m.id <= kLastBoothMessage;
    if (!handled) return 0;
    // Position -1 and an empty text mark a message that carried no ChosenEntry.
    ReceivedMessage got{m.id, m.wparam, m.lparam, {}, -1};
    if (const ChosenEntry* entry = m.Data<ChosenEntry>()) {
        got.text = entry->text;
        got.position = entry->position;
    }
    received_.push_back(std::move(got));
    return 0;
}

}  // namespace crest::booth
