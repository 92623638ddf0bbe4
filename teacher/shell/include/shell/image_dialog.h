#pragma once
// The image viewer's input layer (CImageDialog): a child window over the
// picture that draws nothing and turns pinches and left-button drags into
// the viewer's zoom and moves (ImageSurfaceLogic). The viewer hosts it in
// its skin's "WndImageDorided" place.
//
//   CImageDialog surface(viewer);
//   host->Attach(surface.Create(viewerWindow, "ImageDialog", "ImageDialog"));

#include <optional>

#include "platform/ui/input_child_window.h"
#include "shell/image_surface.h"

namespace lectern {

class CImageDialog : public crest::ui::InputChildWindow {
  public:
    explicit CImageDialog(ZoomableViewer& viewer) : viewer_(viewer), logic_(viewer) {}

    const ImageSurfaceLogic& Logic() const { return logic_; }

  protected:
    bool OnMouse(const crest::ui::MouseInput& e) override;
    void OnTouch(const crest::ui::TouchEventInfo& e) override;
    void OnTimer(crest::win::TimerId id) override;

  private:
    ZoomableViewer& viewer_;
    ImageSurfaceLogic logic_;
    std::optional<double> last_distance_;  // of the two touch points
};

}  // namespace lectern
