#pragma once
// The booth's tool bar "DoridedWnd" along the bottom of the screen: the
// photo, pen, zoom, turn, settings and close buttons and the zoom
// percentage. Each click becomes a message to the client window
// ("ClientWnd"); the close button closes the booth and, in the hand-off
// form, tells the teacher program's window (3082).

#include <string>

#include "dorided/booth_command_line.h"
#include "dorided/zoom_percent.h"
#include "platform/ui/ui.h"

namespace crest::booth {

class DoridedWnd : public ui::SkinnedWindow {
  public:
    explicit DoridedWnd(BoothCommandLine command_line = {});

    static const ui::BindingTable& Table();
    const ui::BindingTable* GetBindings() const override { return &Table(); }

    // Stores the percentage and shows it as "%d%%" in "showSize".
    void SetZoomPercent(int percent);
    int ZoomPercentValue() const { return zoom_.value(); }
    // The photo button alone.
    void EnablePhotoButton(bool enable);
    // The nine picture buttons (photo, move, pen, eraser, undo, zoom in and
    // out, turns); the settings and close buttons stay as they are.
    void EnableButtons(bool enable);

    // The last photo taken, as the client window names it.
    void SetLastPhoto(std::string name, std::string path);
    const std::string& LastPhotoName() const { return photoName_; }
    const std::string& LastPhotoPath() const { return photoPath_; }

  private:
    void OnShown();
    void OnEraser();
    void OnZoom(bool in);
    void OnCloseBooth();

    BoothCommandLine commandLine_;
    ZoomPercent zoom_;
    std::string photoName_;
    std::string photoPath_;
    ui::Label* showSize_ = nullptr;
    ui::Option* eraser_ = nullptr;
};

}  // namespace crest::booth
