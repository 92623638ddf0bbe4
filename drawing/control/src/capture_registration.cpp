/*
 * Supplies the registry keys, placeholder values and interface list that describe the control to
 * COM, and answers queries about its safety options. The two scripts hold %NAME% placeholders
 * instead of final values; InkboardReplacements gives the texts for APPID and OLEMISC, so a
 * renamed placeholder must change in both places. The CaptureEditSafety methods consult answers_
 * before they report or refuse options.
 */
#include "drawing/control/capture_registration.h"

#include "drawing/control/capture_identity.h"

namespace crest::ink {

using com::KeyRule;

// Parent keys come before their subkeys. CLSID is shared by the COM classes of the whole machine,
// so it carries kNoRemove, while the control's own key under it carries kForceRemove. MiscStatus\1
// holds the flags for the content aspect, and the plain MiscStatus value serves the other aspects.
// MODULE is not in InkboardReplacements, so whoever runs the script has to provide the module
// path.
const com::RegistryScript& CaptureEditScript() {
    static const com::RegistryScript script = [] {
        const std::string progid = kCaptureEditProgId;
        const std::string independent = kCaptureEditVersionIndependentProgId;
        const std::string clsid = std::string("CLSID\\") + kCaptureEditClsid;
        return com::RegistryScript{
            {progid, KeyRule::kPlain, {{"", kCaptureEditDescription}}},
            {progid + "\\CLSID", KeyRule::kPlain, {{"", kCaptureEditClsid}}},
            {independent, KeyRule::kPlain, {{"", kCaptureEditDescription}}},
            {independent + "\\CLSID", KeyRule::kPlain, {{"", kCaptureEditClsid}}},
            {independent + "\\CurVer", KeyRule::kPlain, {{"", progid}}},
            {"CLSID", KeyRule::kNoRemove, {}},
            {clsid, KeyRule::kForceRemove, {{"", kCaptureEditDescription}, {"AppID", "%APPID%"}}},
            {clsid + "\\ProgID", KeyRule::kPlain, {{"", progid}}},
            {clsid + "\\VersionIndependentProgID", KeyRule::kPlain, {{"", independent}}},
            {clsid + "\\Programmable", KeyRule::kForceRemove, {}},
            {clsid + "\\InprocServer32",
             KeyRule::kPlain,
             {{"", "%MODULE%"}, {"ThreadingModel", "Apartment"}}},
            {clsid + "\\Control", KeyRule::kForceRemove, {}},
            {clsid + "\\ToolboxBitmap32",
             KeyRule::kForceRemove,
             {{"", "%MODULE%, " + std::to_string(kCaptureEditToolboxBitmap)}}},
            {clsid + "\\MiscStatus", KeyRule::kPlain, {{"", "0"}}},
            {clsid + "\\MiscStatus\\1", KeyRule::kPlain, {{"", "%OLEMISC%"}}},
            {clsid + "\\TypeLib", KeyRule::kPlain, {{"", kInkboardLibId}}},
            {clsid + "\\Version", KeyRule::kPlain, {{"", kInkboardLibVersion}}},
        };
    }();
    return script;
}

const com::RegistryScript& InkboardAppIdScript() {
    // AppID is a shared root like CLSID, hence kNoRemove. The key named after the DLL leads from
    // the file name to the id.
    static const com::RegistryScript script = {
        {"AppID", KeyRule::kNoRemove, {}},
        {"AppID\\%APPID%", KeyRule::kPlain, {{"", "Inkboard"}}},
        {"AppID\\Inkboard.DLL", KeyRule::kPlain, {{"AppID", "%APPID%"}}},
    };
    return script;
}

com::Replacements InkboardReplacements() {
    // Names are given without the percent signs that surround them in the scripts. The status
    // flags become decimal text because the script values are strings.
    return {{"APPID", kInkboardAppId}, {"OLEMISC", std::to_string(kCaptureEditMiscStatus)}};
}

const std::vector<com::InterfaceName>& CaptureEditInterfaces() {
    // Base interfaces have rows of their own, such as IViewObject beside IViewObject2:
    // QueryInterface asks for one exact IID, so a derived interface does not imply its base.
    static const std::vector<com::InterfaceName> answered = {
        {"ICaptureEdit", kCaptureEditIid},
        {"IDispatch", com::kIidIDispatch},
        {"IViewObjectEx", "{3AF24292-0C96-11CE-A0CF-00AA00600AB8}"},
        {"IViewObject2", "{00000127-0000-0000-C000-000000000046}"},
        {"IViewObject", "{0000010D-0000-0000-C000-000000000046}"},
        {"IOleInPlaceObjectWindowless", "{1C2056CC-5EF4-101B-8BC8-00AA003E3B29}"},
        {"IOleInPlaceObject", "{00000113-0000-0000-C000-000000000046}"},
        {"IOleWindow", "{00000114-0000-0000-C000-000000000046}"},
        {"IOleInPlaceActiveObject", "{00000117-0000-0000-C000-000000000046}"},
        {"IOleControl", "{B196B288-BAB4-101A-B69C-00AA00341D07}"},
        {"IOleObject", "{00000112-0000-0000-C000-000000000046}"},
        {"IPersistStreamInit", "{7FD52380-4E07-101B-AE2D-08002B2EC713}"},
        {"IPersist", "{0000010C-0000-0000-C000-000000000046}"},
        {"ISupportErrorInfo", "{DF0B3D60-548F-101B-8E65-08002B2BD119}"},
        {"ISpecifyPropertyPages", "{B196B28B-BAB4-101A-B69C-00AA00341D07}"},
        {"IQuickActivate", "{CF51ED10-62FE-11CF-BF86-00A0C9034836}"},
        {"IPersistStorage", "{0000010A-0000-0000-C000-000000000046}"},
        {"IObjectSafety", com::kIidIObjectSafety},
        {"IObjectWithSite", "{FC4801A3-2BA9-11CF-A229-00AA003D7352}"},
        {"IDataObject", "{0000010E-0000-0000-C000-000000000046}"},
        {"IProvideClassInfo", "{B196B283-BAB4-101A-B69C-00AA00341D07}"},
        {"IProvideClassInfo2", "{A6BC3AC0-DBAA-11CE-9DE3-00AA004BB851}"},
    };
    return answered;
}

com::HResult CaptureEditSafety::Get(const std::string& iid, std::uint32_t* supported,
                                    std::uint32_t* enabled) const {
    // Tested before the interface, so a null pointer gives kFail even for an unknown iid. Both
    // outputs are written only on success.
    if (supported == nullptr || enabled == nullptr) return com::HResult::kFail;
    if (!answers_.Answers(iid)) return com::HResult::kNoInterface;
    *supported = 0;
    *enabled = enabled_;
    return com::HResult::kOk;
}

// A bit counts as a request to enable only if it is set in both arguments: mask 1 with enabled 1
// fails, while mask 3 with enabled 0 succeeds. Success leaves enabled_ as it was.
com::HResult CaptureEditSafety::Set(const std::string& iid, std::uint32_t mask,
                                    std::uint32_t enabled) {
    if (!answers_.Answers(iid)) return com::HResult::kNoInterface;
    // Nothing is supported, so asking to enable anything fails.
    if ((mask & enabled) != 0) return com::HResult::kFail;
    return com::HResult::kOk;
}

}  // namespace crest::ink
