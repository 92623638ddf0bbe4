#pragma once
// The control the board's picture is shown in ("BoardSurface"): it paints
// whatever its window hands it, over its whole rectangle.

#include <QRect>
#include <functional>
#include <string>

#include "platform/ui/control.h"

namespace crest::ink {

class BoardSurface : public ui::Control {
  public:
    static constexpr const char* kClassName = "BoardSurface";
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
