#pragma once
// Local accounts and groups of the server, as the set-up tools create and
// adjust them: a stand-in for the system's user and local-group calls, kept
// in the registry store's database.
//
// Names compare without regard to (ASCII) letter case. A password is never
// stored: only a salted, slow hash of it. The machine's real accounts (those
// the system's user database knows, "root" among them) count as existing
// accounts that the suite did not make; the layer never changes them. The
// local groups are "Users" and "Administrators".
//
// Results carry the numbers of the system calls' codes for the same outcome.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crest::iis {

enum class AccountStatus : std::int32_t {
    kOk = 0,
    kAccessDenied = 5,       // a machine account, which the layer leaves alone
    kInvalidParameter = 87,  // an empty or unusable name
    kAlreadyMember = 1378,   // the account is already in the group
    kStoreFailed = 1016,     // the store could not be read or written
    kGroupNotFound = 2220,   // no such local group
    kUserNotFound = 2221,    // no such account
    kUserExists = 2224,      // an account of that name exists
};

// Account flags, numbered as the system's.
inline constexpr std::uint32_t kFlagScript = 0x0001;
inline constexpr std::uint32_t kFlagDisabled = 0x0002;
inline constexpr std::uint32_t kFlagPasswordCantChange = 0x0040;
inline constexpr std::uint32_t kFlagDontExpirePassword = 0x10000;

enum class Privilege : std::uint32_t { kGuest = 0, kUser = 1, kAdmin = 2 };

inline constexpr const char* kUsersGroup = "Users";
inline constexpr const char* kAdministratorsGroup = "Administrators";

struct NewAccount {
    std::string name;
    std::string password;  // hashed at once; never kept
    std::string comment;
    std::uint32_t flags = kFlagScript;
    Privilege privilege = Privilege::kUser;
};

struct AccountInfo {
    std::string name;
    std::string comment;
    std::uint32_t flags = 0;
    Privilege privilege = Privilege::kUser;
    bool suite_made = false;  // made by the suite's tools
    bool machine = false;     // a real account of this machine
};

// Adds an account; kUserExists when the store or the machine has one of that
// name. `suite_made` marks the accounts that the suite's tools make.
AccountStatus AddAccount(const NewAccount& account, bool suite_made = true);
// Deletes a stored account with its group memberships.
AccountStatus DeleteAccount(std::string_view name);
// Replaces an account's flags.
AccountStatus SetAccountFlags(std::string_view name, std::uint32_t flags);
// Sets a stored account's password (hashed).
AccountStatus SetAccountPassword(std::string_view name, std::string_view password);
AccountStatus AddGroupMember(std::string_view group, std::string_view name);

std::optional<AccountInfo> FindAccount(std::string_view name);

// The anonymous web account of a host: "IUSR_" and the host name, in upper
// case. The second form names this machine's; nullopt when its name cannot
// be read.
std::string AnonymousAccountName(const std::string& host_name);
std::optional<std::string> LocalAnonymousAccountName();
// True when the stored account's hash matches `password`.
bool CheckAccountPassword(std::string_view name, std::string_view password);
// The members of a group, in the order they joined.
std::vector<std::string> GroupMembers(std::string_view group);
bool IsGroupMember(std::string_view group, std::string_view name);

}  // namespace crest::iis
