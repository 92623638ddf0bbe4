#include "gatepass/online_user.h"

#include <stdexcept>

#include "gatepass/login_session.h"

namespace gatepass {
namespace {

using crest::com::Args;
using crest::com::DispId;
using crest::com::HResult;
using crest::com::Variant;

// The typelib marshaller, through which the dual interface is marshalled.
constexpr const char* kTypeLibMarshaller = "{00020424-0000-0000-C000-000000000046}";

struct TextProperty {
    DispId id;
    const char* name;
    std::string UserFields::*field;
};

constexpr TextProperty kTextProperties[] = {
    {0x68030015, "UserID", &UserFields::UserID},
    {0x68030014, "UserName", &UserFields::UserName},
    {0x68030013, "Gender", &UserFields::Gender},
    {0x68030012, "GradeID", &UserFields::GradeID},
    {0x68030011, "GradeName", &UserFields::GradeName},
    {0x68030010, "GroupID", &UserFields::GroupID},
    {0x6803000F, "GroupName", &UserFields::GroupName},
    {0x6803000C, "PhotoPath", &UserFields::PhotoPath},
    {0x6803000B, "PreLoginTime", &UserFields::PreLoginTime},
    {0x6803000A, "PreLoginIP", &UserFields::PreLoginIP},
    {0x68030009, "ShortName", &UserFields::ShortName},
    {0x68030008, "Sign", &UserFields::Sign},
    {0x68030007, "SchoolID", &UserFields::SchoolID},
    {0x68030006, "UpdateTime", &UserFields::UpdateTime},
    {0x68030004, "SubjectIDs", &UserFields::SubjectIDs},
    {0x68030003, "SubjectNames", &UserFields::SubjectNames},
    {0x68030002, "LoginInfo", &UserFields::LoginInfo},
};

// The text of an argument passed by value or by reference; `fallback` when
// it was left out.
std::string TextOf(const Variant& v, const char* fallback = "") {
    if (v.is_missing()) return fallback;
    return v.ToString();
}

HResult Result(Variant* r, bool value) {
    *r = Variant::Bool(value);
    return HResult::kOk;
}

}  // namespace

OnlineUser::OnlineUser() {
    SetIdentity({"OnlineUser", kOnlineUserClsid, kOnlineUserIid, ""});

    AddMethod(0x60030016, "InitDLL",
              {{"WsServerAddr"}, {"SysID"}, {"strTitle", Variant::String(kDefaultTitle)}},
              [](Args& a, Variant* r) {
                  std::string address = a[0].ToString();
                  bool ok = ThisThreadSession().InitDLL(&address, a[1].ToString(),
                                                        TextOf(a[2], kDefaultTitle));
                  a[0].SetRefString(address);
                  return Result(r, ok);
              });
    AddMethod(0x60030018, "OnlineUserCheck", {},
              [](Args&, Variant* r) { return Result(r, ThisThreadSession().OnlineUserCheck()); });
    AddMethod(0x60030019, "DoLogin", {{"LoginType"}, {"OtherTypes"}}, [](Args& a, Variant* r) {
        std::string error;
        std::optional<bool> ok = ThisThreadSession().DoLogin(
            static_cast<std::int16_t>(a[0].ToInt()), a[1].ToString(), &error);
        // The one failure that reaches the caller as a failed call.
        if (!ok) throw std::runtime_error(error);
        return Result(r, *ok);
    });
    AddMethod(0x6003001A, "ReLogin", {},
              [](Args&, Variant* r) { return Result(r, ThisThreadSession().ReLogin()); });
    AddMethod(0x6003001B, "Logout", {},
              [](Args&, Variant* r) { return Result(r, ThisThreadSession().Logout()); });

    for (const TextProperty& p : kTextProperties) {
        auto field = p.field;
        AddPropertyGet(p.id, p.name, [field](Args&, Variant* r) {
            *r = Variant::String(ThisThreadSession().state().user().*field);
            return HResult::kOk;
        });
    }
    AddPropertyGet(0x6803000E, "UserType", [](Args&, Variant* r) {
        *r = Variant::I4(ThisThreadSession().state().user().UserType);
        return HResult::kOk;
    });
    AddPropertyGet(0x6803000D, "UserClass", [](Args&, Variant* r) {
        *r = Variant::I4(ThisThreadSession().state().user().UserClass);
        return HResult::kOk;
    });
    AddPropertyGet(0x68030005, "Token", [](Args&, Variant* r) {
        *r = Variant::String(ThisThreadSession().state().Token());
        return HResult::kOk;
    });
    AddPropertyGet(0x68030001, "LoginType", [](Args&, Variant* r) {
        *r = Variant::I2(ThisThreadSession().state().LoginType());
        return HResult::kOk;
    });
    AddPropertyGet(0x68030000, "CardRandom", [](Args&, Variant* r) {
        *r = Variant::I2(ThisThreadSession().CardRandom());
        return HResult::kOk;
    });
}

crest::com::ClassInfo OnlineUserClassInfo() {
    crest::com::ClassInfo info;
    info.clsid = kOnlineUserClsid;
    info.progid = kOnlineUserProgId;
    info.description = "OnlineUser";
    info.threading_model = "Apartment";
    info.typelib_id = kLibraryId;
    info.typelib_version = kLibraryVersion;
    info.typelib_name = "Gatepass";
    info.create = [] { return std::make_shared<OnlineUser>(); };
    const std::string interface_key = std::string("Interface\\") + kOnlineUserIid;
    info.extra_entries = {
        {interface_key, "", "_OnlineUser", true},
        {interface_key + "\\ProxyStubClsid32", "", kTypeLibMarshaller, true},
        {interface_key + "\\TypeLib", "", kLibraryId, true},
        {interface_key + "\\TypeLib", "Version", kLibraryVersion, true},
    };
    return info;
}

}  // namespace gatepass
