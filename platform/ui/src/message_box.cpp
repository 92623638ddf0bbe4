/*
 * A modal box that shows a title and a text and has one outcome, kMessageBoxOk, however the user
 * dismisses it. The button bindings and OnKeyDown both end it through Close, and ShowMessageBox
 * runs it.
 */
#include "platform/ui/message_box.h"

#include <spdlog/spdlog.h>

#include "platform/ui/gui_thread.h"
#include "platform/ui/window_owner.h"
#include "skin/MessageBox.h"

namespace crest::ui {
namespace skin = crest::skin::MessageBox;

const BindingTable& MessageBoxWnd::Table() {
    static const BindingTable table =
        Bindings<MessageBoxWnd>("MessageBoxWnd", {"MessageBox.xml"})
            .OnClick(skin::okBtn, [](MessageBoxWnd& w) { w.Close(kMessageBoxOk); })
            .OnClick(skin::closeBtn, [](MessageBoxWnd& w) { w.Close(kMessageBoxOk); });
    return table;
}
CREST_UI_REGISTER_WINDOW(MessageBoxWnd);

void MessageBoxWnd::InitWindow() {
    // A skin may lack either control; that part is then skipped.
    if (Control* title = FindControl(skin::title.name)) title->SetText(GetTitle());
    if (Control* text = FindControl(skin::text.name)) text->SetText(text_);
    CenterWindow();
}

bool MessageBoxWnd::OnKeyDown(int qtKey) {
    if (qtKey != Qt::Key_Return && qtKey != Qt::Key_Enter && qtKey != Qt::Key_Escape) return false;
    Close(kMessageBoxOk);
    return true;
}

int ShowMessageBox(win::Hwnd owner, const std::string& title, const std::string& text) {
    if (!IsGuiThread()) {
        spdlog::error("message box \"{}\" asked off the GUI thread: not shown", text);
        return -1;
    }
    CreateSpec spec;
    spec.owner = owner;
    spec.title = title;
    spec.options.topmost = true;
    const int result = ShowModal<MessageBoxWnd>(spec, text);
    // Callers see two values: -1 for any negative result, as for a call off the GUI thread, and
    // kMessageBoxOk for the rest.
    return result < 0 ? -1 : kMessageBoxOk;
}

}  // namespace crest::ui
