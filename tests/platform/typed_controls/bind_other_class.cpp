// Must not build: the skin's okBtn is a Button, which an Edit* cannot point at.
#include "probe_window.h"
#include "skin/probe/ProbeWnd.h"

namespace skin = crest::skin::probe::ProbeWnd;

void Table() {
    crest::ui::Bindings<ProbeWnd>("ProbeWnd", {"probe/ProbeWnd.xml"})
        .Bind(&ProbeWnd::edit, skin::okBtn);
}
