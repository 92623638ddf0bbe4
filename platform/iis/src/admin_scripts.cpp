// The IIS administration scripts run through cscript: iisext.vbs enabling a
// web service extension file, and adsutil.vbs setting one property of a
// metabase object.

#include <optional>
#include <string>

#include "admin_forms.h"
#include "database.h"
#include "platform/iis/metabase.h"

namespace crest::iis::detail {
namespace {

// The restriction list holds "1,FILE" for an allowed file and "0,FILE" for a
// refused one.
std::optional<AdminOutcome> EnableExtensionFile(const Args& a) {
    // ApplyScriptHost has already matched a[0]; a vector of another shape gives nullopt and is
    // left for SetProperty.
    if (a.size() != 4 || !IsTool(a[1], "iisext") || !IsWord(a[2], "/enfile")) return std::nullopt;
    auto service = MetaObject::Open("W3SVC");
    if (!service) return Failed("Error: the web service is not installed");
    TextList list;
    if (auto value = service->Get("WebSvcExtRestrictionList");
        value && std::holds_alternative<TextList>(*value))
        list = std::get<TextList>(*value);
    bool found = false;
    for (std::string& entry : list) {
        // Splits at the first comma, so a file name that itself holds commas is compared whole. An
        // entry with no comma stays as it is.
        const std::size_t comma = entry.find(',');
        if (comma != std::string::npos && IsWord(entry.substr(comma + 1), a[3])) {
            // Turns "0,FILE" into "1,FILE" in place, with the command's spelling of the name, so
            // enabling a listed file adds no second entry.
            entry = "1," + a[3];
            found = true;
        }
    }
    if (!found) list.push_back("1," + a[3]);
    service->Put("WebSvcExtRestrictionList", list);
    if (service->SetInfo() != MetaStatus::kOk) return Failed("Error: cannot store the list");
    return Done("File enabled successfully.");
}

// set SERVICE/PATH/PROPERTY VALUE
std::optional<AdminOutcome> SetProperty(const Args& a) {
    if (a.size() != 5 || !IsTool(a[1], "adsutil") || !IsWord(a[2], "set")) return std::nullopt;
    const std::size_t slash = a[3].rfind('/');
    // The last slash parts the object from its property: "W3SVC/1/ServerComment" gives "W3SVC/1"
    // and "ServerComment". If either side would be empty, the vector is not this form.
    if (slash == std::string::npos || slash == 0 || slash + 1 == a[3].size()) return std::nullopt;
    auto object = MetaObject::Open(a[3].substr(0, slash));
    if (!object)
        return Failed("ErrNumber: -2147024893 (0x80070003) The path requested could not be found.");
    const std::string property = a[3].substr(slash + 1);
    // Put converts the text to the property's type and fails if it cannot; the value reaches the
    // store with SetInfo.
    if (object->Put(property, a[4]) != MetaStatus::kOk || object->SetInfo() != MetaStatus::kOk)
        return Failed("ErrNumber: -2147463155 (0x8000500D) cannot set " + property);
    return Done(property + " : (STRING) \"" + a[4] + "\"");
}

}  // namespace

std::optional<AdminOutcome> ApplyScriptHost(const Args& arguments) {
    if (arguments.size() < 2 || !IsTool(arguments[0], "cscript")) return std::nullopt;
    // A failure is an outcome too and ends the search; nullopt alone passes the arguments on.
    if (auto outcome = EnableExtensionFile(arguments)) return outcome;
    return SetProperty(arguments);
}

}  // namespace crest::iis::detail
