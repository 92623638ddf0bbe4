// The component "Squeezer.ClsMain": two methods, no state, no events.

#include "platform/com/module.h"
#include "squeezer/squeezer.h"

namespace {

using crest::com::Args;
using crest::com::HResult;
using crest::com::Variant;

class ClsMain : public crest::com::DispatchObject {
  public:
    ClsMain() {
        SetIdentity({"ClsMain", "{C38E11DB-C960-4E27-AF41-FBBE8DE1C2CE}",
                     "{B5439D17-3F9E-4A55-9EE4-68D0F654358D}", ""});
        AddMethod(0x60030000, "ZipAndBase64", {{"sStr"}}, [](Args& a, Variant* r) {
            *r = Variant::String(squeezer::ZipAndBase64(a[0].ToString()));
            return HResult::kOk;
        });
        AddMethod(0x60030001, "UNZipAndBase64", {{"sStr"}}, [](Args& a, Variant* r) {
            *r = Variant::String(
                squeezer::UnzipAndBase64(a[0].ToString(), squeezer::MaxOutputBytes()));
            return HResult::kOk;
        });
    }
};

crest::com::Module& TheModule() {
    static crest::com::Module module(
        {crest::com::ClassInfo{"{C38E11DB-C960-4E27-AF41-FBBE8DE1C2CE}",
                               "Squeezer.ClsMain",
                               "Squeezer.ClsMain",
                               "Apartment",
                               "{9DD5B0F8-878A-43DC-ADBE-0199A4F985F8}",
                               "2.0",
                               "Squeezer",
                               [] { return std::make_shared<ClsMain>(); },
                               {}}});
    return module;
}

}  // namespace

CREST_COM_EXPORTS(TheModule)
