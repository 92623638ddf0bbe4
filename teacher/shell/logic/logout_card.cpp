#include "shell/logout_card.h"

namespace lectern {

std::optional<std::string> RoleText(int user_type, const std::string& subject) {
    switch (user_type) {
        case 0:
        case 6:
            return "管理员";
        case 1:
            return subject + "教师";
        case 2:
            return "学生";
        default:
            return std::nullopt;
    }
}

LogoutCard MakeLogoutCard(std::uint16_t kind, const std::string& photo,
                          const std::string& staff_number, const std::string& name,
                          const std::string& subject, int user_type) {
    LogoutCard card;
    if (kind == 1 || kind == 2) {
        card.show_user = true;
        card.photo = photo;
        card.staff_number = staff_number;
        card.name = name;
        card.role = RoleText(user_type, subject);
    } else if (kind == 3 || kind == 4) {
        card.show_message = true;
    }
    return card;
}

}  // namespace lectern
