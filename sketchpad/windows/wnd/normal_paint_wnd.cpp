#include "quillpad/windows/normal_paint_wnd.h"

#include <QPainter>

#include "platform/win/screen.h"
#include "quillpad/background.h"
#include "quillpad/sketch_messages.h"
#include "quillpad/touch_feedback.h"
#include "quillpad/windows/sketch_window.h"
#include "skin/quillpad/paint.h"

namespace quillpad {

void SketchSurface::PaintBk(QPainter& p) {
    if (canvas_ == nullptr) return;
    const QImage& img = canvas_->Surface().Image();
    const QRect area = p.clipBoundingRect().toAlignedRect() & rect_ & img.rect();
    if (area.isEmpty()) return;
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(area.topLeft(), img, area);
}

const ui::BindingTable& NormalPaintWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<NormalPaintWnd>(kCanvasWindowTitle, {"paint.xml"})
            .Folder(kSkinFolder)
            .Controls([](const std::string& cls) -> std::unique_ptr<ui::Control> {
                if (cls == "SketchSurface") return std::make_unique<SketchSurface>();
                return nullptr;
            })
            .Bind(&NormalPaintWnd::surface_, crest::skin::quillpad::paint::surface);
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalPaintWnd);

crest::win::Hwnd NormalPaintWnd::CreateOver(crest::win::Hwnd owner) {
    const crest::win::Size screen = crest::win::ScreenSize();
    ui::WindowOptions o;
    o.rect = {0, 0, screen.width, screen.height};
    o.visible = true;
    o.layered = true;
    o.inputTransparent = true;
    o.tool = true;
    return Create(owner, kCanvasWindowTitle, o);
}

void NormalPaintWnd::InitWindow() {
    surface_->SetCanvas(&canvas_);
    PrepareBackground(canvas_);
    canvas_.TakeDamage();  // the first paint shows all of it
    ApplyTouchFeedbackOff(GetHWND());
}

void NormalPaintWnd::Present() {
    const QRect changed = canvas_.TakeDamage();
    if (changed.isEmpty()) return;
    InvalidateRect(changed);
    Repaint();
}

}  // namespace quillpad
