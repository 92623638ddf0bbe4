/*
 * Shows one slide picture and turns keys and left clicks into show commands. A picture set on the
 * window goes to its slide control, which stores it and invalidates itself; painting then fits it
 * into the control's rectangle. Input changes no picture here: it only calls the command callback,
 * which must hold a callable.
 */
#include "show_wnd.h"

#include <QPainter>

#include "platform/ui/window_owner.h"
#include "skin/office/show.h"

namespace crest::office {

void SlideView::SetPicture(QImage picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void SlideView::PaintStatus(QPainter& p) {
    if (picture_.isNull()) return;
    const QRect area = GetPos();
    // Fits by the tighter side, enlarging small pictures too: 1600x1200 in a 1920x1080 area
    // becomes 1440x1080, leaving 240 pixels on the left and right.
    const QSize size = picture_.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect target(area.x() + (area.width() - size.width()) / 2,
                       area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
    // A picture already drawn at the fitted size is painted pixel for pixel, without resampling.
    if (size == picture_.size())
        p.drawImage(target.topLeft(), picture_);
    else
        p.drawImage(target, picture_);
}

const ui::BindingTable& ShowWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<ShowWnd>("screenClass", {"show.xml"})
            .Folder("office")
            .Controls([](const std::string& cls) -> std::unique_ptr<ui::Control> {
                if (cls == "SlideView") return std::make_unique<SlideView>();
                return nullptr;
            })
            .Bind(&ShowWnd::slide_, crest::skin::office::show::slide);
    return table;
}
CREST_UI_REGISTER_WINDOW(ShowWnd);

bool ShowWnd::OnKey(const ui::KeyInput& e) {
    // Releases count as handled but send nothing, so a press and its release move one slide, not
    // two.
    if (!e.down) return true;
    switch (e.key) {
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Space:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_N:
            command_(ShowCommand::kNext);
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_PageUp:
        case Qt::Key_Backspace:
        case Qt::Key_P:
            command_(ShowCommand::kPrevious);
            break;
        case Qt::Key_Home:
            command_(ShowCommand::kFirst);
            break;
        case Qt::Key_End:
            command_(ShowCommand::kLast);
            break;
        case Qt::Key_Escape:
            command_(ShowCommand::kExit);
            break;
        default:
            break;
    }
    return true;
}

bool ShowWnd::OnMouse(const ui::MouseInput& e) {
    if (e.Is(ui::MouseAction::kDown, ui::MouseButton::kLeft)) command_(ShowCommand::kNext);
    return false;
}

}  // namespace crest::office
