/*
 * Checks how a user type and a logout kind become the role text and the two visibility flags of a
 * card, without opening a window. Kinds 1 and 2 fill in the user's details; 3 and 4 leave them out
 * and raise the message flag instead.
 */
#include "shell/logout_card.h"

#include <gtest/gtest.h>

namespace lectern {
namespace {

TEST(LogoutCard, RoleByUserType) {
    const struct {
        int type;
        std::optional<std::string> role;
    } cases[] = {{0, "管理员"}, {6, "管理员"},     {1, "数学教师"},
                 {2, "学生"},   {3, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(RoleText(c.type, "数学"), c.role);
    }
    EXPECT_EQ(RoleText(1, ""), "教师");
}

TEST(LogoutCard, KindsChooseUserDetailsOrTheMessage) {
    for (std::uint16_t kind : {1, 2}) {
        const LogoutCard card = MakeLogoutCard(kind, "/p/a.png", "T001", "王芳", "语文", 1);
        EXPECT_TRUE(card.show_user);
        EXPECT_FALSE(card.show_message);
        EXPECT_EQ(card.photo, "/p/a.png");
        EXPECT_EQ(card.staff_number, "T001");
        EXPECT_EQ(card.name, "王芳");
        EXPECT_EQ(card.role, "语文教师");
    }
    for (std::uint16_t kind : {3, 4}) {
        const LogoutCard card = MakeLogoutCard(kind, "/p/a.png", "T001", "王芳", "语文", 1);
        EXPECT_FALSE(card.show_user);
        EXPECT_TRUE(card.show_message);
        EXPECT_EQ(card.name, "");
    }
    // Kinds outside 1 to 4, tried here on both sides and at the 16-bit maximum, raise neither
    // flag.
    for (std::uint16_t kind : {0, 5, 0xFFFF}) {
        const LogoutCard card = MakeLogoutCard(kind, "/p/a.png", "T001", "王芳", "语文", 1);
        EXPECT_FALSE(card.show_user);
        EXPECT_FALSE(card.show_message);
    }
}

}  // namespace
}  // namespace lectern
