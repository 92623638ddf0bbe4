#pragma once
// The login's tables: the edition's identifiers, the extra login kinds that
// "LoginKind" selects, and the user types the console treats apart.

#include <string>
#include <string_view>

namespace lectern {

struct Edition {
    const char* system_id;        // the platform's system id
    const char* login_title;      // the title the login component's window gets
    const char* identity_module;  // the module id of the identity check
    const char* console_title;    // the console window's title
};

// Group teaching (g_nGroupTeach 1) or broadcast teaching.
const Edition& CurrentEdition();

// The extra login kinds passed to the component for a "LoginKind" value:
// "0"/"1" none, "2"/"3" "3" (pass phrase), "4"/"5" "4" (any text), "6"/"7"
// "3,4"; anything else none.
std::string ExtraLoginKinds(std::string_view login_kind);

inline constexpr int kStudentUserType = 2;
inline bool IsAdministrator(int user_type) { return user_type == 0 || user_type == 6; }

}  // namespace lectern
