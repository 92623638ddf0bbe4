#pragma once
// The login state of the component: one record per thread, shared by every
// OnlineUser object on that thread. Header-only on purpose: a login window
// (or a test) built apart from the component reads and writes the same
// record through a reference the component hands it.

#include <cstdint>
#include <string>

namespace gatepass {

// The user's record as the user service's GetUserInfo returns it.
struct UserFields {
    std::string UserID;
    std::string UserName;
    std::string Gender;
    std::string GradeID;
    std::string GradeName;
    std::string GroupID;
    std::string GroupName;
    std::int32_t UserType = 0;
    std::int32_t UserClass = 0;
    std::string PhotoPath;
    std::string PreLoginTime;
    std::string PreLoginIP;
    std::string ShortName;
    std::string Sign;
    std::string SchoolID;
    std::string UpdateTime;
    std::string SubjectIDs;
    std::string SubjectNames;
    std::string LoginInfo;

    bool operator==(const UserFields&) const = default;
};

inline constexpr const char* kDefaultTitle = "Aulora教学系统登录";

class LoginBase {
  public:
    const UserFields& user() const { return user_; }
    void set_user(UserFields user) { user_ = std::move(user); }
    // Forgets the last user's identity (logout, failed token check).
    void ClearUser() { user_ = UserFields{}; }

    const std::string& Token() const { return token_; }
    void SetToken(std::string token) { token_ = std::move(token); }

    const std::string& ServerAddr() const { return server_addr_; }
    // Always ends in "/" once set to a non-empty text.
    void SetServerAddr(std::string addr) {
        if (!addr.empty() && addr.back() != '/') addr += '/';
        server_addr_ = std::move(addr);
    }

    const std::string& SysID() const { return sys_id_; }
    void SetSysID(std::string id) { sys_id_ = std::move(id); }

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    std::int16_t LoginType() const { return login_type_; }
    void SetLoginType(std::int16_t type) { login_type_ = type; }

    const std::string& OtherTypes() const { return other_types_; }
    void SetOtherTypes(std::string types) { other_types_ = std::move(types); }

    bool LoginSucceeded() const { return login_succeeded_; }
    void SetLoginSucceeded(bool succeeded) { login_succeeded_ = succeeded; }

  private:
    UserFields user_;
    std::string token_;
    std::string server_addr_;
    std::string sys_id_;
    std::string title_;
    std::int16_t login_type_ = 0;
    std::string other_types_;
    bool login_succeeded_ = false;
};

}  // namespace gatepass
