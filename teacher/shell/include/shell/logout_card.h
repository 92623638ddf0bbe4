#pragma once
// What the logout card shows for a login kind and a user, apart from how it
// is drawn.

#include <cstdint>
#include <optional>
#include <string>

namespace lectern {

struct LogoutCard {
    // Kinds 1 and 2: the photo, the three captions and the three values.
    bool show_user = false;
    // Kinds 3 and 4: the layout's own message.
    bool show_message = false;
    std::string photo;
    std::string staff_number;
    std::string name;
    // Empty for a user type that leaves the role label as it is.
    std::optional<std::string> role;
};

// The role text of a user type: 0 and 6 "管理员", 1 the subject followed by
// "教师", 2 "学生", nothing for the others.
std::optional<std::string> RoleText(int user_type, const std::string& subject);

LogoutCard MakeLogoutCard(std::uint16_t kind, const std::string& photo,
                          const std::string& staff_number, const std::string& name,
                          const std::string& subject, int user_type);

}  // namespace lectern
