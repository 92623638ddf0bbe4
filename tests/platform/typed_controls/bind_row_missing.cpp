// Must not build: a click row of a control the skin lacks (a name in a
// string literal would only be found when the window is made).
#include "probe_window.h"
#include "skin/probe/ProbeWnd.h"

namespace skin = crest::skin::probe::ProbeWnd;

void Table() {
    crest::ui::Bindings<ProbeWnd>("ProbeWnd", {"probe/ProbeWnd.xml"})
        .OnClick(skin::cancelBtn, &ProbeWnd::OnOk);
}
