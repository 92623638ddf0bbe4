/*
 * Paints a control turned by an angle about a centre point: first the background colour, then the
 * background image, then the image named by the foreimage attribute. PaintBk loads the pictures
 * when it first needs them, and FillRotated draws each layer with the same transform, so they stay
 * aligned.
 */
#include "kitbag/rotatable_ui.h"

#include <QBrush>
#include <QPainter>
#include <QString>

#include "platform/ui/attribute_text.h"
#include "platform/ui/container.h"
#include "platform/ui/control_host.h"

namespace kitbag {

// QTransform applies the step added last first: the centre moves to the origin, the turn happens
// there, and the centre moves back. With 90 degrees about (10, 10), the point (20, 10) lands on
// (10, 20), which is clockwise on a screen whose y grows downwards.
QTransform RotationAbout(float angle, float centre_x, float centre_y) {
    QTransform t;
    t.translate(centre_x, centre_y);
    t.rotate(angle);
    t.translate(-centre_x, -centre_y);
    return t;
}

void CRotatableUI::LoadImages() {
    if (host_ == nullptr) return;
    auto load = [this](const std::string& text) -> std::unique_ptr<QImage> {
        if (text.empty()) return nullptr;
        // The control keeps a QImage of its own, so it does not depend on the host's pointer
        // staying valid. A picture that is missing or null becomes a null pointer.
        const QImage* img = host_->GetImage(crest::ui::ParseImage(text).file);
        return img == nullptr || img->isNull() ? nullptr : std::make_unique<QImage>(*img);
    };
    bk_image_ = load(BkImage());
    fore_image_ = load(GetAttribute("foreimage"));
    loaded_ = bk_image_ != nullptr || fore_image_ != nullptr;
}

void CRotatableUI::FillRotated(QPainter& p, const QBrush& brush) {
    p.save();
    // The turned picture may reach outside the control: it is clipped by the
    // parent only, not by the control's own rectangle.
    if (parent_ != nullptr) p.setClipRect(parent_->GetPos(), Qt::ReplaceClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The turn is combined with the transform already on the painter instead of replacing it. The
    // clip was set before it, so the clip rectangle itself is not turned.
    p.setWorldTransform(RotationAbout(angle_, centre_x_, centre_y_), true);
    p.fillRect(rect_, brush);
    p.restore();
}

void CRotatableUI::PaintBk(QPainter& p) {
    if (bkColour_.isValid() && bkColour_.alpha() > 0) FillRotated(p, QBrush(bkColour_));
    // Loading is tried again at each paint while a named picture is still missing, so one that
    // becomes available later does appear.
    if (!loaded_ || (bk_image_ == nullptr && !BkImage().empty()) ||
        (fore_image_ == nullptr && !GetAttribute("foreimage").empty()))
        LoadImages();
    // Each picture is tiled from the control's corner over its unturned
    // rectangle, and the whole is turned.
    for (const QImage* img : {bk_image_.get(), fore_image_.get()}) {
        if (img == nullptr) continue;
        QBrush brush(*img);
        brush.setTransform(QTransform::fromTranslate(rect_.left(), rect_.top()));
        FillRotated(p, brush);
    }
}

std::unique_ptr<crest::ui::Control> CreateRotatableControl(const std::string& class_name,
                                                           float angle) {
    if (QString::fromStdString(class_name).compare("RotatableUI", Qt::CaseInsensitive) != 0)
        return nullptr;
    return std::make_unique<CRotatableUI>(angle);
}

}  // namespace kitbag
