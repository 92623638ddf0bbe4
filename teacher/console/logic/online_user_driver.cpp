#include "console/online_user_driver.h"

#include <glog/logging.h>

#include "platform/com/runtime.h"

namespace lectern {
namespace {

using crest::com::DispId;
using crest::com::InvokeKind;
using crest::com::Variant;

// The component's dispatch identifiers.
constexpr DispId kInitDLL = 0x60030016;
constexpr DispId kOnlineUserCheck = 0x60030018;
constexpr DispId kDoLogin = 0x60030019;
constexpr DispId kLogout = 0x6003001B;
constexpr DispId kUserID = 0x68030015;
constexpr DispId kUserName = 0x68030014;
constexpr DispId kGender = 0x68030013;
constexpr DispId kGradeID = 0x68030012;
constexpr DispId kGradeName = 0x68030011;
constexpr DispId kGroupID = 0x68030010;
constexpr DispId kGroupName = 0x6803000F;
constexpr DispId kUserType = 0x6803000E;
constexpr DispId kUserClass = 0x6803000D;
constexpr DispId kPhotoPath = 0x6803000C;
constexpr DispId kPreLoginTime = 0x6803000B;
constexpr DispId kPreLoginIP = 0x6803000A;
constexpr DispId kShortName = 0x68030009;
constexpr DispId kSign = 0x68030008;
constexpr DispId kSchoolID = 0x68030007;
constexpr DispId kUpdateTime = 0x68030006;
constexpr DispId kToken = 0x68030005;
constexpr DispId kSubjectIDs = 0x68030004;
constexpr DispId kSubjectNames = 0x68030003;
constexpr DispId kLoginInfo = 0x68030002;
constexpr DispId kLoginType = 0x68030001;
constexpr DispId kCardRandom = 0x68030000;

}  // namespace

bool COnlineUserDriver::CreateDispatch(const std::string& progid) {
    auto created = crest::com::CreateObject(progid);
    if (!created || !created.value()) {
        LOG(ERROR) << "The login component " << progid << " cannot be created: "
                   << (created ? std::string("no object") : created.error().text);
        object_.reset();
        return false;
    }
    object_ = std::move(created.value());
    return true;
}

bool COnlineUserDriver::Invoke(DispId id, InvokeKind kind, crest::com::Args args, Variant* result) {
    if (!object_) return false;
    crest::com::Error error;
    const crest::com::HResult hr = object_->Invoke(id, kind, args, result, &error);
    if (crest::com::Failed(hr)) {
        LOG(ERROR) << "Login component call 0x" << std::hex << id << std::dec
                   << " failed: " << crest::com::HResultName(hr) << " " << error.text;
        return false;
    }
    return true;
}

bool COnlineUserDriver::CallBool(DispId id, crest::com::Args args) {
    Variant result;
    return Invoke(id, InvokeKind::kMethod, std::move(args), &result) && result.ToBool();
}

std::string COnlineUserDriver::Text(DispId id) {
    Variant result;
    return Invoke(id, InvokeKind::kPropertyGet, {}, &result) ? result.ToString() : std::string();
}

std::int32_t COnlineUserDriver::Number(DispId id) {
    Variant result;
    return Invoke(id, InvokeKind::kPropertyGet, {}, &result) ? result.ToInt() : 0;
}

bool COnlineUserDriver::InitDLL(std::string& service_address, std::string& system_id,
                                std::string& title) {
    return CallBool(kInitDLL, {Variant::RefString(&service_address), Variant::RefString(&system_id),
                               Variant::RefString(&title)});
}

bool COnlineUserDriver::OnlineUserCheck() { return CallBool(kOnlineUserCheck); }

bool COnlineUserDriver::DoLogin(std::int16_t& login_type, std::string& extra_kinds) {
    // The component takes the type as a reference to an integer.
    std::int32_t type = login_type;
    const bool logged_in =
        CallBool(kDoLogin, {Variant::RefI4(&type), Variant::RefString(&extra_kinds)});
    login_type = static_cast<std::int16_t>(type);
    return logged_in;
}

bool COnlineUserDriver::Logout() { return CallBool(kLogout); }

std::string COnlineUserDriver::UserID() { return Text(kUserID); }
std::string COnlineUserDriver::UserName() { return Text(kUserName); }
std::string COnlineUserDriver::Gender() { return Text(kGender); }
std::string COnlineUserDriver::GradeID() { return Text(kGradeID); }
std::string COnlineUserDriver::GradeName() { return Text(kGradeName); }
std::string COnlineUserDriver::GroupID() { return Text(kGroupID); }
std::string COnlineUserDriver::GroupName() { return Text(kGroupName); }
std::int32_t COnlineUserDriver::UserType() { return Number(kUserType); }
std::int32_t COnlineUserDriver::UserClass() { return Number(kUserClass); }
std::string COnlineUserDriver::PhotoPath() { return Text(kPhotoPath); }
std::string COnlineUserDriver::PreLoginTime() { return Text(kPreLoginTime); }
std::string COnlineUserDriver::PreLoginIP() { return Text(kPreLoginIP); }
std::string COnlineUserDriver::ShortName() { return Text(kShortName); }
std::string COnlineUserDriver::Sign() { return Text(kSign); }
std::string COnlineUserDriver::SchoolID() { return Text(kSchoolID); }
std::string COnlineUserDriver::UpdateTime() { return Text(kUpdateTime); }
std::string COnlineUserDriver::Token() { return Text(kToken); }
std::string COnlineUserDriver::SubjectIDs() { return Text(kSubjectIDs); }
std::string COnlineUserDriver::SubjectNames() { return Text(kSubjectNames); }
std::string COnlineUserDriver::LoginInfo() { return Text(kLoginInfo); }
std::int16_t COnlineUserDriver::LoginType() {
    return static_cast<std::int16_t>(Number(kLoginType));
}
std::int16_t COnlineUserDriver::CardRandom() {
    return static_cast<std::int16_t>(Number(kCardRandom));
}

}  // namespace lectern
