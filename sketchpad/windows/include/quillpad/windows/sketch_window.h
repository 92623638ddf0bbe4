#pragma once
// What the sketchpad's windows share: their skins come from one zip archive
// carried inside the library (the skin check reads the same files from the
// program's skin folder), and the small ones are made alike.

#include <QByteArray>
#include <memory>

#include "platform/ui/ui.h"
#include "platform/win/types.h"

namespace quillpad {

// The folder of the same skins below the program's skin folder.
inline constexpr const char* kSkinFolder = "quillpad";

// The archive's bytes, as the library holds them.
std::shared_ptr<const QByteArray> SkinArchive();

// A window of the sketchpad: its skin comes from the archive.
class SketchWindow : public crest::ui::SkinnedWindow {
  public:
    std::shared_ptr<const QByteArray> GetZipBytes() override { return SkinArchive(); }
};

// The pen bar, its pop-ups and the eraser cursor: topmost, per-pixel
// alpha, no task-bar button.
crest::ui::WindowOptions PopupOptions(crest::win::Rect rect, bool visible);

}  // namespace quillpad
