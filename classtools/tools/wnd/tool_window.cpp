#include "kitbag/tools/tool_window.h"

#include "platform/ui/attribute_text.h"
#include "platform/ui/skin_resources.h"
#include "platform/win/screen.h"

namespace kitbag::tools {

std::string ToolsSkinFolder() {
    return crest::ui::SkinResources::DefaultFolder() + "/" + kToolsSkinSubfolder;
}

bool ToolWindow::OnKeyDown(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Escape:
            Close(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return true;
        default:
            return false;
    }
}

bool ToolWindow::PlaceFloat(const std::string& name, const Box& box) {
    crest::ui::Control* c = FindControl(name);
    if (c == nullptr) return false;
    c->PlaceFloat(QRect(box.left, box.top, std::max(0, box.Width()), std::max(0, box.Height())));
    return true;
}

Box ToolWindow::PlaceOf(const std::string& name) const {
    crest::ui::Control* c = FindControl(name);
    if (c == nullptr) return {};
    const QRect r = c->GetPos();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void ToolWindow::SetCursorShape(CursorShape shape) {
    cursor_ = shape;
    switch (shape) {
        case CursorShape::kArrow:
            SetCursor(crest::ui::CursorShape::kArrow);
            break;
        case CursorShape::kCross:
            SetCursor(crest::ui::CursorShape::kCross);
            break;
        case CursorShape::kSizeAll:
            SetCursor(crest::ui::CursorShape::kSizeAll);
            break;
        case CursorShape::kSizeNwse:
            SetCursor(crest::ui::CursorShape::kSizeNwse);
            break;
        case CursorShape::kSizeNesw:
            SetCursor(crest::ui::CursorShape::kSizeNesw);
            break;
        case CursorShape::kSizeWe:
            SetCursor(crest::ui::CursorShape::kSizeWe);
            break;
        case CursorShape::kSizeNs:
            SetCursor(crest::ui::CursorShape::kSizeNs);
            break;
    }
}

int RunFullScreenModal(ToolWindow& window, crest::win::Hwnd owner, const std::string& name) {
    const crest::win::Size screen = crest::win::ScreenSize();
    crest::ui::WindowOptions options;
    options.rect = {0, 0, screen.width, screen.height};
    options.topmost = true;
    if (window.Create(owner, name, options) == 0) return -1;
    window.ShowWindow(true);
    window.CenterWindow();
    return window.ShowModal();
}

}  // namespace kitbag::tools
