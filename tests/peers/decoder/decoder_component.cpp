// "CrMgrCenter.ClsCrMgrCenter": decodes the login server's address that the
// platform hands out. Its one method takes the encoded text (Base64 of
// "address|port|..."); a text that is not Base64 is an invalid argument.

#include "base64_text.h"
#include "platform/com/module.h"

namespace {

using crest::com::Args;
using crest::com::HResult;
using crest::com::Variant;

constexpr crest::com::DispId kDecodeServerText = 0x60030005;

class ServerTextDecoder : public crest::com::DispatchObject {
  public:
    ServerTextDecoder() {
        SetIdentity({"ClsCrMgrCenter", "{5C1E2A40-7B3D-4F61-9E2A-0D4C8B7F1A23}",
                     "{5C1E2A41-7B3D-4F61-9E2A-0D4C8B7F1A23}", ""});
        AddMethod(kDecodeServerText, "DecodeServerText", {{"sText"}}, [](Args& a, Variant* r) {
            const auto decoded = crest::peer::Base64Decode(a[0].ToString());
            if (!decoded) return HResult::kInvalidArg;
            *r = Variant::String(*decoded);
            return HResult::kOk;
        });
    }
};

crest::com::Module& TheModule() {
    static crest::com::Module module(
        {crest::com::ClassInfo{"{5C1E2A40-7B3D-4F61-9E2A-0D4C8B7F1A23}",
                               "CrMgrCenter.ClsCrMgrCenter",
                               "Login server address decoder",
                               "Apartment",
                               "",
                               "",
                               "",
                               [] { return std::make_shared<ServerTextDecoder>(); },
                               {}}});
    return module;
}

}  // namespace

CREST_COM_EXPORTS(TheModule)
