// The group-teaching view's stand-in: each export appends one record to
// $CRESTHALL_VIEWDECK_RECORD (recorder/record_line.h): its name, then its
// arguments as texts (the class module's handle as "handle" or "null").
// ShowViewdeck answers 1.

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "callprogram/viewdeck_exports.h"
#include "recorder/record_line.h"

namespace {

// Without a file named in the environment, or with an empty name, nothing is written, so the
// exports also work outside a recording run.
void Record(std::vector<std::string> fields) {
    const char* file = std::getenv("CRESTHALL_VIEWDECK_RECORD");
    if (file != nullptr && *file != '\0') crest::recorder::AppendRecord(file, fields);
}

}  // namespace

extern "C" {

// A null text is written as "(null)", since a std::string cannot be made from a null pointer. The
// handle's address may differ from run to run, so the record holds just whether there was one.
__attribute__((visibility("default"))) void InitViewdeck(const char* parameters, void* deskpanel) {
    Record({"InitViewdeck", parameters != nullptr ? parameters : "(null)",
            deskpanel != nullptr ? "handle" : "null"});
}

__attribute__((visibility("default"))) void UnInitViewdeck() { Record({"UnInitViewdeck"}); }

__attribute__((visibility("default"))) int ShowViewdeck() {
    Record({"ShowViewdeck"});
    return 1;
}

__attribute__((visibility("default"))) void HideViewdeck() { Record({"HideViewdeck"}); }

// A call with 5, 7 and no text is recorded as NotifyToViewdeck, 5, 7, (null).
__attribute__((visibility("default"))) void NotifyToViewdeck(std::uint32_t message,
                                                             std::uintptr_t wparam,
                                                             const char* text) {
    Record({"NotifyToViewdeck", std::to_string(message), std::to_string(wparam),
            text != nullptr ? text : "(null)"});
}

}  // extern "C"

// C linkage keeps no parameter types in the symbol names, so a loader could not notice a changed
// signature; these checks make it a compile error.
static_assert(std::is_same_v<decltype(InitViewdeck), lectern::viewdeck::InitViewdeckFn>);
static_assert(std::is_same_v<decltype(UnInitViewdeck), lectern::viewdeck::UnInitViewdeckFn>);
static_assert(std::is_same_v<decltype(ShowViewdeck), lectern::viewdeck::ShowViewdeckFn>);
static_assert(std::is_same_v<decltype(HideViewdeck), lectern::viewdeck::HideViewdeckFn>);
static_assert(std::is_same_v<decltype(NotifyToViewdeck), lectern::viewdeck::NotifyToViewdeckFn>);
