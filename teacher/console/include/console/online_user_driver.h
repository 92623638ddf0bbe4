#pragma once
// COnlineUserDriver: the typed wrapper of one "Gatepass.OnlineUser" object
// of the login component. Every operation is one dispatch call by the
// component's fixed identifier; a call that fails answers false, an empty
// text or 0, and is logged. The object is apartment-threaded: use it on the
// thread that created it (the console's).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/com/dispatch.h"

namespace lectern {

inline constexpr const char* kOnlineUserProgId = "Gatepass.OnlineUser";

class COnlineUserDriver {
  public:
    COnlineUserDriver() = default;
    ~COnlineUserDriver() { ReleaseDispatch(); }
    COnlineUserDriver(const COnlineUserDriver&) = delete;
    COnlineUserDriver& operator=(const COnlineUserDriver&) = delete;

    // Creates the object by ProgID; false (logged with the reason) when it
    // cannot be made.
    bool CreateDispatch(const std::string& progid = kOnlineUserProgId);
    void ReleaseDispatch() { object_.reset(); }
    bool IsCreated() const { return object_ != nullptr; }

    // ---- methods (the component may change the texts it is given) ----
    bool InitDLL(std::string& service_address, std::string& system_id, std::string& title);
    bool OnlineUserCheck();
    // Runs the component's login window until it closes; true when a user logged in.
    bool DoLogin(std::int16_t& login_type, std::string& extra_kinds);
    bool Logout();

    // ---- the logged-in user ----
    std::string UserID();
    std::string UserName();
    std::string Gender();
    std::string GradeID();
    std::string GradeName();
    std::string GroupID();
    std::string GroupName();
    std::int32_t UserType();
    std::int32_t UserClass();
    std::string PhotoPath();
    std::string PreLoginTime();
    std::string PreLoginIP();
    std::string ShortName();
    std::string Sign();
    std::string SchoolID();
    std::string UpdateTime();
    std::string Token();
    std::string SubjectIDs();
    std::string SubjectNames();
    std::string LoginInfo();
    std::int16_t LoginType();
    std::int16_t CardRandom();

  private:
    bool Invoke(crest::com::DispId id, crest::com::InvokeKind kind, crest::com::Args args,
                crest::com::Variant* result);
    bool CallBool(crest::com::DispId id, crest::com::Args args = {});
    std::string Text(crest::com::DispId id);
    std::int32_t Number(crest::com::DispId id);

    std::shared_ptr<crest::com::DispatchObject> object_;
};

}  // namespace lectern
