/*
 * Binds the prompt's three buttons to their results and applies a computed layout to its controls.
 * SetPromptContent stores the layout and applies it at once, so Layout() then gives the size the
 * window is to be placed with. Each button handler goes through End, whose result ends the modal
 * loop and reaches the code that waits on it.
 */
#include "common/dialogs/generic_prompt_wnd.h"

#include "common/titles/window_titles.h"
#include "platform/ui/control.h"
#include "platform/win/screen.h"
#include "skin/GenericPromptWnd.h"

namespace crest::dialogs {

namespace skin = crest::skin::GenericPromptWnd;

CGenericPromptWnd::CGenericPromptWnd(PromptOptions options) : options_(std::move(options)) {}

const ui::BindingTable& CGenericPromptWnd::Table() {
    // Built once, on the first call, and shared by every prompt; the handlers therefore get their
    // window as an argument and capture nothing.
    static const ui::BindingTable table =
        ui::Bindings<CGenericPromptWnd>(titles::kGenericPrompt, {"GenericPromptWnd.xml"})
            .OnClick(skin::closeBtn,
                     [](CGenericPromptWnd& w) { w.End("关闭提示框（关闭）！", kPromptCancel); })
            .OnClick(skin::comfirmBtn,
                     [](CGenericPromptWnd& w) { w.End("关闭提示框（确定）！", kPromptConfirm); })
            .OnClick(skin::cancelBtn,
                     [](CGenericPromptWnd& w) { w.End("关闭提示框（取消）！", kPromptCancel); });
    return table;
}
CREST_UI_REGISTER_WINDOW(CGenericPromptWnd);

void CGenericPromptWnd::SetPromptContent(const std::string& message, int icon_type,
                                         const std::string& confirm_text,
                                         const std::string& cancel_text, int button_style) {
    // The layout depends on the screen's width at this moment and is not worked out again if the
    // screen changes while the prompt stands.
    layout_ = LayOutPrompt({message, icon_type, confirm_text, cancel_text, button_style},
                           options_.flavour, win::ScreenSize().width);
    Apply(layout_);
}

namespace {

const char* NameOf(PromptControl control) {
    switch (control) {
        case PromptControl::kIcon:
            return skin::ImageLabel.name;
        case PromptControl::kMessage:
            return skin::MessageText.name;
        case PromptControl::kSecondLine:
            return skin::MessageText2.name;
        case PromptControl::kConfirmLabel:
            return skin::comfirmLab.name;
        case PromptControl::kConfirm:
            return skin::comfirmBtn.name;
        case PromptControl::kCancelLabel:
            return skin::cancelLab.name;
        case PromptControl::kCancel:
            return skin::cancelBtn.name;
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above. A new
    // PromptControl needs its own case, or its changes go to a control with an empty name.
    return "";
}

}  // namespace

// Carries out the layout in a fixed order: attributes, shown, hidden, moves. A control in both
// visibility lists ends up hidden, and of two values for one attribute the later is set last. A
// control the skin lacks is skipped.
void CGenericPromptWnd::Apply(const PromptLayout& layout) {
    for (const auto& change : layout.changes)
        if (ui::Control* c = FindControl(NameOf(change.control)))
            c->SetAttribute(change.name, change.value);
    for (PromptControl shown : layout.shown)
        if (ui::Control* c = FindControl(NameOf(shown))) c->SetVisible(true);
    for (PromptControl hidden : layout.hidden)
        if (ui::Control* c = FindControl(NameOf(hidden))) c->SetVisible(false);
    for (const auto& move : layout.moves) {
        ui::Control* c = FindControl(NameOf(move.control));
        if (c == nullptr) continue;
        const ui::Quad q = c->GetFixedPos();
        // The move is added to the control's fixed position and the size is kept: a button at
        // (100, 150) with dx 30 and dy 22 goes to (130, 172).
        c->SetFloatPos(
            QRect(q.l + move.dx, q.t + move.dy, c->GetFixedWidth(), c->GetFixedHeight()));
    }
}

void CGenericPromptWnd::End(const char* line, int result) {
    // Only the kLectern flavour logs its clicks; the others just close with the result.
    if (options_.flavour == PromptFlavour::kLectern) WriteLog(options_.log, line);
    Close(result);
}

}  // namespace crest::dialogs
