#pragma once
// A control's name with the class its skin gives it. The build writes one
// per named control of each skin (namespace crest::skin::<skin>, header
// "skin/<skin>.h"); the binding rows that take one (bindings.h) accept only
// a name the skin has, bound as its class or a base of it.

#include <type_traits>

namespace crest::ui {

template <class T>
struct ControlName {
    using Type = T;
    const char* name;
};

// The name of a control of a window that loads one of several skins: each
// skin's header must name it (the same identifier in each), with one class.
template <class T, class... Others>
constexpr ControlName<T> InEvery(ControlName<T> first, ControlName<Others>...) {
    static_assert((std::is_same_v<T, Others> && ...),
                  "the window's skins give the control different classes");
    return first;
}

}  // namespace crest::ui
