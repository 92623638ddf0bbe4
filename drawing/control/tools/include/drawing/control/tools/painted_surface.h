#pragma once
// A control ("PaintedSurface") that its window paints: it hands its
// rectangle to a painter the window sets.

#include <QRect>
#include <functional>
#include <string>

#include "platform/ui/control.h"

namespace crest::ink {

class PaintedSurface : public ui::Control {
  public:
    static constexpr const char* kClassName = "PaintedSurface";
    std::string GetClass() const override { return kClassName; }

    using Painter = std::function<void(QPainter& p, const QRect& where)>;
    void SetPainter(Painter painter) { painter_ = std::move(painter); }

  protected:
    void PaintBk(QPainter& p) override {
        if (painter_) painter_(p, GetPos());
    }

  private:
    Painter painter_;
};

}  // namespace crest::ink
