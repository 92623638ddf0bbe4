// Builds: with the window's factory table the skin's header gives the
// factory's classes, also for a standard tag the factory makes itself, and
// leaves the other tags as they were.
#include <type_traits>

#include "platform/ui/wnd_ui.h"
#include "probe_window.h"
#include "skin/probe/ProbeWnd.h"

namespace ui = crest::ui;
namespace skin = crest::skin::probe::ProbeWnd;

template <auto& Name, class T>
constexpr bool kIs = std::is_same_v<typename std::remove_cvref_t<decltype(Name)>::Type, T>;

static_assert(kIs<skin::surface, ProbeSurface>);  // the factory's own class
static_assert(kIs<skin::host, ui::CWndUI>);       // a <Wnd> the factory makes
static_assert(kIs<skin::nameEdit, ui::Edit>);
static_assert(kIs<skin::twice, ui::Control>);

struct FactoryWnd : ProbeWnd {
    ProbeSurface* surface = nullptr;
    ui::CWndUI* host = nullptr;
};

const ui::BindingTable& Table() {
    static const ui::BindingTable table =
        ui::Bindings<FactoryWnd>("FactoryWnd", {"probe/ProbeWnd.xml"})
            .Bind(&FactoryWnd::surface, skin::surface)
            .Bind(&FactoryWnd::host, skin::host);
    return table;
}
