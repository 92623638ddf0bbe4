/*
 * Drives the real logout window: SetUserInfo fills and reveals its controls, and a button click
 * ends ShowModal with a result code. The tests read controls back by their skin names, so a
 * control renamed in the skin fails here. User details may be given before or after Create, and
 * both orders are covered.
 */
#include "shell/logout_wnd.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/test_driver.h"
#include "shell_windows_app.h"

namespace lectern {
namespace {

namespace t = crest::ui::testing;

// The picture, the three captions and the three values appear and disappear together, so the tests
// loop over this one list.
const char* const kUserControls[] = {"touxiang", "gonghaoText", "xingmingText", "shenfenText",
                                     "gonghao",  "xingming",    "shenfen"};

class LogoutWindow : public ::testing::Test {
  protected:
    void SetUp() override { test::EnsureApp(); }
    static std::string Photo() {
        const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
        // getenv returns null for an unset variable, and building a std::string from null is
        // undefined, hence the fallback to the current directory.
        return std::string(dir ? dir : ".") + "/skin/Logout/默认头像.png";
    }
    static bool Shown(CLogoutWnd& w, const char* name) { return w.FindControl(name)->IsVisible(); }
};

TEST_F(LogoutWindow, TeacherCardShowsPhotoNumberNameAndRole) {
    CLogoutWnd w;
    ASSERT_NE(w.Create(0, "LogoutWnd"), 0u);
    // Until a kind is known, the user details stay hidden.
    for (const char* name : kUserControls) EXPECT_FALSE(Shown(w, name)) << name;
    w.SetUserInfo(1, Photo(), "T20230017", "李明", "数学", 1);
    for (const char* name : kUserControls) EXPECT_TRUE(Shown(w, name)) << name;
    EXPECT_FALSE(Shown(w, "MessageText"));
    EXPECT_EQ(w.FindControl("touxiang")->BkImage(), Photo());
    EXPECT_EQ(w.FindControl("gonghao")->GetText(), "T20230017");
    EXPECT_EQ(w.FindControl("xingming")->GetText(), "李明");
    EXPECT_EQ(w.FindControl("shenfen")->GetText(), "数学教师");

    // The photo is drawn where the skin puts it (a grey avatar disc at 30,70).
    const QImage img = t::Grab(w);
    // Samples the point 70,110, which lies within the disc; a non-zero alpha there proves that
    // something was painted, not just that the path was set.
    EXPECT_GT(qAlpha(img.pixel(30 + 40, 70 + 40)), 0);

    // Filling the same window again replaces the earlier values; type 6 gives its fixed role even
    // with an empty subject.
    w.SetUserInfo(2, Photo(), "A1", "管理员甲", "", 6);
    EXPECT_EQ(w.FindControl("shenfen")->GetText(), "管理员");
    w.SetUserInfo(2, Photo(), "A1", "某人", "", 9);  // an unknown type keeps the role
    EXPECT_EQ(w.FindControl("shenfen")->GetText(), "管理员");
    EXPECT_EQ(w.FindControl("xingming")->GetText(), "某人");
}

TEST_F(LogoutWindow, CardFilledBeforeTheWindowIsMadeAndTheMessageKinds) {
    CLogoutWnd early;
    // No controls exist yet, so the window has to keep these values and apply them during Create.
    early.SetUserInfo(1, Photo(), "T1", "周老师", "英语", 1);
    ASSERT_NE(early.Create(0, "LogoutWnd"), 0u);
    EXPECT_EQ(early.FindControl("shenfen")->GetText(), "英语教师");

    CLogoutWnd offline;
    ASSERT_NE(offline.Create(0, "LogoutWnd"), 0u);
    // Kind 3 ignores the user details although they are passed in full.
    offline.SetUserInfo(3, Photo(), "T1", "周老师", "英语", 1);
    EXPECT_TRUE(Shown(offline, "MessageText"));
    EXPECT_FALSE(Shown(offline, "touxiang"));
    EXPECT_FALSE(offline.FindControl("MessageText")->GetText().empty());
}

TEST_F(LogoutWindow, ModalResults) {
    const std::pair<const char*, int> cases[] = {{"zhuxiaoBtn", kLogoutConfirmed},
                                                 {"guanbiBtn", kLogoutClosed},
                                                 {"CloseBtn", kLogoutClosed}};
    for (const auto& [button, result] : cases) {
        SCOPED_TRACE(button);
        CLogoutWnd w;
        ASSERT_NE(w.Create(0, "LogoutWnd"), 0u);
        w.SetUserInfo(1, Photo(), "T1", "周老师", "英语", 1);
        // Queued before ShowModal because that call blocks until the window ends; the click then
        // runs inside the modal loop. The lambda owns a copy of the button name.
        test::WhenShown("LogoutWnd", [b = std::string(button)](crest::ui::SkinnedWindow& s) {
            EXPECT_TRUE(t::Click(s, b));
        });
        EXPECT_EQ(w.ShowModal(), result);
    }
}

}  // namespace
}  // namespace lectern
