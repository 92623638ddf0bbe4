// Must not build: the skin has no control of that name.
#include "probe_window.h"
#include "skin/probe/ProbeWnd.h"

namespace skin = crest::skin::probe::ProbeWnd;

void Table() {
    crest::ui::Bindings<ProbeWnd>("ProbeWnd", {"probe/ProbeWnd.xml"})
        .Bind(&ProbeWnd::edit, skin::inComment);
}
