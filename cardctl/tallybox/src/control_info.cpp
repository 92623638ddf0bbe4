/*
 * Supplies the fixed facts about the control: its captions, verb, property page and about text for
 * a container, and the two classes to register with their registry entries. The class list also
 * carries the factory through which a CTallyboxCtrl is created.
 */
#include "tallybox/control_info.h"

#include "tallybox/tallybox_ctrl.h"

namespace tallybox {

const ControlInfo& TallyboxControlInfo() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for its callers.
    static const ControlInfo info{
        "Tallybox Control",
        1,
        kMiscStatus,
        {{-7, "属性(&P)..."}},
        {{kPropPageClsid, "Tallybox Property Page", "常规"}},
        {"关于 Tallybox Control", "Tallybox Control 1.0 版", "确定"},
    };
    return info;
}

std::vector<crest::com::ClassInfo> TallyboxClasses() {
    const std::string clsid_key = std::string("CLSID\\") + kControlClsid;
    std::vector<crest::com::RegistryEntry> control_entries = {
        {clsid_key + "\\MiscStatus", "", "0", true},
        {clsid_key + "\\MiscStatus\\1", "", std::to_string(kMiscStatus), true},
        {clsid_key + "\\ToolboxBitmap32", "", "libtallybox.so, 1", true},
        {clsid_key + "\\Control", "", "", true},
        {clsid_key + "\\Verb\\0", "", "属性(&P)...,0,2", true},
    };
    // The factory reads PollInterval() each time it runs, so a changed setting reaches controls
    // created afterwards, not those already polling.
    crest::com::ClassInfo control{
        kControlClsid,      kControlProgId,
        "Tallybox Control", "Apartment",
        kTypeLibId,         kTypeLibVersion,
        "TallyboxLib",      [] { return std::make_shared<CTallyboxCtrl>(PollInterval()); },
        control_entries};
    // The property page is a class of its own with nothing to create here:
    // a container shows it from TallyboxControlInfo().
    crest::com::ClassInfo page{kPropPageClsid,
                               kPropPageProgId,
                               "Tallybox Property Page",
                               "Apartment",
                               "",
                               "",
                               "",
                               nullptr,
                               {}};
    return {control, page};
}

}  // namespace tallybox
