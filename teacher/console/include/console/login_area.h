#pragma once
// The console's login area: the login through the login component
// (Gatepass.OnlineUser, driven by COnlineUserDriver), the user's identity
// check, and the course, class and schedule panel that a login fills: the
// timetable lesson and live course found on the server's clock, "ClassCombo"
// and the class choice, the user card, the teacher's set-up, the previous
// lesson's panel and the textbook links.
//
// Everything runs on the UI thread; the component's login window runs its
// modal loop inside LoginTeacher.

#include <memory>
#include <string>

#include "console/console_areas.h"
#include "console/online_user_driver.h"

namespace lectern {

class MainWndLogic;
struct UserInfo;

class ConsoleLogin final : public LoginArea {
  public:
    explicit ConsoleLogin(MainWndLogic& console);
    ~ConsoleLogin() override;

    // ---- LoginArea ----
    void LoginTeacher() override;
    bool CheckLoggedIn() override;
    void ResetCourseState() override;
    void OnClassChosen(const std::string& class_name) override;
    bool ReleaseLoginObject(int mode) override;

    // ---- the steps of a login ----
    void AfterLogin();
    // True unless the identity was refused (the program is then ended). A
    // start from the web page is not asked again: the start-up checked it.
    bool CheckUserIdentity();
    void LoadCoursePanel();
    void LoadUserCard();
    void GetLastCourseInfo() override;
    void SetTextbookLinks();

    // The component's object of the current login (tests).
    COnlineUserDriver* OnlineUser() const { return online_user_.get(); }

  private:
    // The user record as the component gives it, in the component's field order.
    void FillUserFromComponent(UserInfo& user);
    // The class now chosen goes to the hub's copy.
    void SetCurrentClass(const std::string& id, const std::string& name, const std::string& no,
                         const std::string& course, const std::string& subject_id,
                         const std::string& subject_name);

    MainWndLogic& console_;
    std::unique_ptr<COnlineUserDriver> online_user_;  // m_pOnlineUser
};

}  // namespace lectern
