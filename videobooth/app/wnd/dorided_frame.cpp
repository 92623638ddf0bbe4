#include "dorided/dorided_frame.h"

#include <QApplication>

#include "dorided/booth_log.h"
#include "dorided/booth_messages.h"
#include "platform/proc/named_mutex.h"
#include "platform/proc/signals.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"

namespace crest::booth {

const ui::BindingTable& DoridedFrame::Table() {
    static const ui::BindingTable table =
        ui::Bindings<DoridedFrame>(kFrameTitle, {"DoridedFrame.xml"})
            .On(ui::kNotifyWindowInit, "", &DoridedFrame::OnFirstLayout);
    return table;
}
CREST_UI_REGISTER_WINDOW(DoridedFrame);

DoridedFrame::DoridedFrame(BoothCommandLine command_line) : commandLine_(std::move(command_line)) {}

DoridedFrame::~DoridedFrame() = default;

void DoridedFrame::OnFirstLayout() {
    ShowWindow(false);
    client_ = std::make_unique<ui::Owned<ClientWnd>>(commandLine_);
    if (client_->Create(GetHWND(), kClientTitle) == 0) {
        BoothLog().Write("客户端窗口创建失败");
        return;
    }
    const win::Size screen = win::ScreenSize();
    win::MoveWindow(client_->GetHWND(), {0, 0, screen.width, screen.height});
    client_->ShowWindow(true);
}

win::Hwnd DoridedFrame::CreateAndPlace() {
    if (Create(0, kFrameTitle) == 0) return 0;
    const win::Size screen = win::ScreenSize();
    win::MoveWindow(GetHWND(), {0, 0, screen.width, screen.height - 40});
    return GetHWND();
}

int RunBooth(int argc, char** argv) {
    // A peer that closes a socket must never end the booth.
    proc::IgnoreBrokenPipes();
    proc::NamedMutex::Result held;
    const std::unique_ptr<proc::NamedMutex> instance =
        proc::NamedMutex::TryAcquire("Dorided", &held);
    if (!instance) return 0;  // another copy runs (or none can be told apart): end quietly

    QApplication app(argc, argv);
    // The teacher program's window only receives the notices: windows are
    // not owned across processes.
    const BoothCommandLine command_line = BoothCommandLine::FromMain(argc, argv);
    ui::Owned<DoridedFrame> frame(command_line);
    if (frame.CreateAndPlace() == 0) {
        BoothLog().Write("主窗口创建失败");
        return 1;
    }
    // Showing it starts its first layout, which hides it again and opens the
    // client window; its loop then serves every booth window.
    frame.ShowModal();
    return 0;
}

}  // namespace crest::booth
