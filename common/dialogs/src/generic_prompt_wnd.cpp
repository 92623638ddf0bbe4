/*
 * Fills the prompt from a computed layout and turns button clicks into its result.
 * SetPromptContent has the layout worked out for the current screen width and passes it to Apply,
 * which carries it out on the controls. Notify later closes the box with the pressed button's
 * result. The controls must exist before the filling, because Apply silently passes over those it
 * cannot find.
 */
#include "common/dialogs/generic_prompt_wnd.h"

#include "platform/ui/attribute_text.h"
#include "platform/ui/control.h"
#include "platform/win/screen.h"

namespace crest::dialogs {

CGenericPromptWnd::CGenericPromptWnd(PromptOptions options) : options_(std::move(options)) {}

void CGenericPromptWnd::SetPromptContent(const std::string& message, int icon_type,
                                         const std::string& confirm_text,
                                         const std::string& cancel_text, int button_style) {
    layout_ = LayOutPrompt({message, icon_type, confirm_text, cancel_text, button_style},
                           options_.flavour, win::ScreenSize().width);
    Apply(layout_);
}

void CGenericPromptWnd::Apply(const PromptLayout& layout) {
    for (const auto& change : layout.changes)
        if (ui::Control* c = FindControl(change.control))
            c->SetAttribute(change.name, change.value);
    for (const auto& name : layout.shown)
        if (ui::Control* c = FindControl(name)) c->SetVisible(true);
    for (const auto& name : layout.hidden)
        if (ui::Control* c = FindControl(name)) c->SetVisible(false);
    for (const auto& move : layout.moves) {
        ui::Control* c = FindControl(move.control);
        if (c == nullptr) continue;
        ui::Quad q = c->GetFixedPos();
        q.l += move.dx;
        q.t += move.dy;
        // A right or bottom edge of 0 stays 0 and the other edges shift: with dx 30, {100, 150, 0,
        // 0} becomes {130, 150, 0, 0}, while {100, 150, 220, 190} becomes {130, 150, 250, 190}.
        if (q.r != 0) q.r += move.dx;
        if (q.b != 0) q.b += move.dy;
        c->SetAttribute("pos", ui::FormatQuad(q));
    }
}

void CGenericPromptWnd::Notify(ui::NotifyMsg& msg) {
    if (msg.type != ui::kNotifyClick) return;
    const bool log = options_.flavour == PromptFlavour::kLectern;
    if (msg.senderName == "closeBtn") {
        if (log) WriteLog(options_.log, "关闭提示框（关闭）！");
        // Closing by the corner button counts as a cancel, so a caller that tests for the confirm
        // result needs no third case.
        Close(kPromptCancel);
    } else if (msg.senderName == "comfirmBtn") {
        if (log) WriteLog(options_.log, "关闭提示框（确定）！");
        Close(kPromptConfirm);
    } else if (msg.senderName == "cancelBtn") {
        if (log) WriteLog(options_.log, "关闭提示框（取消）！");
        Close(kPromptCancel);
    }
}

}  // namespace crest::dialogs
