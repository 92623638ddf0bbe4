#include "quillpad/windows/normal_epen_wnd.h"

#include "quillpad/sketch_messages.h"
#include "quillpad/windows/sketch_skins.h"

namespace quillpad {

const ui::BindingTable& NormalEpenWnd::Table() {
    static const ui::BindingTable table =
        ui::Bindings<NormalEpenWnd>(kPenBarTitle, {"eboard_bottom_mid.xml"}).Folder(kSkinFolder);
    return table;
}
CREST_UI_REGISTER_WINDOW(NormalEpenWnd);

}  // namespace quillpad
