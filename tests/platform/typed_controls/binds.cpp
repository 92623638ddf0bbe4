// Builds: each control bound as its class or a base of it, rows by typed
// name, and the classes and names the skin's header gives.
#include <type_traits>

#include "probe_window.h"
#include "skin/probe/ProbeOther.h"
#include "skin/probe/ProbeWnd.h"

namespace ui = crest::ui;
namespace skin = crest::skin::probe::ProbeWnd;
namespace other = crest::skin::probe::ProbeOther;

template <auto& Name, class T>
constexpr bool kIs = std::is_same_v<typename std::remove_cvref_t<decltype(Name)>::Type, T>;

static_assert(kIs<skin::nameEdit, ui::Edit>);
static_assert(kIs<skin::host, ui::WndHost>);      // <Wnd> is a WndHost
static_assert(kIs<skin::surface, ui::Control>);   // a class of the window's own factory
static_assert(kIs<skin::twice, ui::Control>);     // a Label and a Button
static_assert(kIs<skin::rowOption, ui::Option>);  // from the included file
static_assert(kIs<skin::delete_, ui::Label>);     // a keyword
static_assert(kIs<skin::ok_label, ui::Label>);    // no identifier as it stands
static_assert(kIs<skin::_2nd, ui::Label>);
constexpr bool kSameText(const char* a, const char* b) {
    for (; *a != '\0' && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}
static_assert(kSameText(skin::ok_label.name, "ok-label"));  // the skin's name, as it is

const ui::BindingTable& Table() {
    static const ui::BindingTable table =
        ui::Bindings<ProbeWnd>("ProbeWnd", {"probe/ProbeWnd.xml"})
            .Bind(&ProbeWnd::edit, skin::nameEdit)
            .Bind(&ProbeWnd::label, skin::okBtn)
            .BindOptional(&ProbeWnd::control, skin::twice)
            .Bind(&ProbeWnd::button, skin::okBtn)
            .OnClick(skin::okBtn, &ProbeWnd::OnOk)
            .OnText(skin::nameEdit, &ProbeWnd::OnOk)
            .On("windowinit", skin::root, &ProbeWnd::OnOk)
            .Bind(&ProbeWnd::edit, ui::InEvery(skin::nameEdit, other::nameEdit));
    return table;
}
