#include "quillpad/windows/sketch_window.h"

#include <cstddef>

namespace quillpad {

// Made by the build (embed_bytes.cmake) from the zip of skin/quillpad.
extern const unsigned char kSkinArchive[];
extern const std::size_t kSkinArchiveSize;

std::shared_ptr<const QByteArray> SkinArchive() {
    // The bytes stay where the library holds them: nothing is copied.
    static const auto archive = std::make_shared<const QByteArray>(QByteArray::fromRawData(
        reinterpret_cast<const char*>(kSkinArchive), static_cast<qsizetype>(kSkinArchiveSize)));
    return archive;
}

crest::ui::WindowOptions PopupOptions(crest::win::Rect rect, bool visible) {
    crest::ui::WindowOptions o;
    o.rect = rect;
    o.visible = visible;
    o.topmost = true;
    o.layered = true;
    o.tool = true;
    return o;
}

}  // namespace quillpad
