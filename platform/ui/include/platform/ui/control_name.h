#pragma once
// A control's name with the class its skin gives it. The build writes one
// per named control of each skin (namespace crest::skin::<skin>, header
// "skin/<skin>.h"); the binding rows that take one (bindings.h) accept only
// a name the skin has, bound as its class or a base of it.

namespace crest::ui {

template <class T>
struct ControlName {
    using Type = T;
    const char* name;
};

}  // namespace crest::ui
