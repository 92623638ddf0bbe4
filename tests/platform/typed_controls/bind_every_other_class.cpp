// Must not build: the window's two skins give okBtn two classes.
#include "probe_window.h"
#include "skin/probe/ProbeOther.h"
#include "skin/probe/ProbeWnd.h"

namespace skin = crest::skin::probe::ProbeWnd;
namespace other = crest::skin::probe::ProbeOther;

void Table() {
    crest::ui::Bindings<ProbeWnd>("ProbeWnd", {"probe/ProbeWnd.xml", "probe/ProbeOther.xml"})
        .Bind(&ProbeWnd::button, crest::ui::InEvery(skin::okBtn, other::okBtn));
}
