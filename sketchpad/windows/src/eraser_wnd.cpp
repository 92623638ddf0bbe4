#include "quillpad/windows/eraser_wnd.h"

#include "quillpad/sketch_messages.h"
#include "quillpad/windows/sketch_skins.h"

namespace quillpad {

const ui::BindingTable& EraserWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<EraserWnd>(kEraserCursorTitle, {"eraser.xml"}).Folder(kSkinFolder);
    return table;
}
CREST_UI_REGISTER_WINDOW(EraserWnd);

}  // namespace quillpad
