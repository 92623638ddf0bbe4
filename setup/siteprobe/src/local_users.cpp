#include "siteprobe/local_users.h"

#include <cstdio>
#include <optional>

#include "platform/iis/accounts.h"

namespace siteprobe {
namespace {

namespace iis = crest::iis;

constexpr std::uint32_t kSetupFlags =
    iis::kFlagScript | iis::kFlagPasswordCantChange | iis::kFlagDontExpirePassword;

bool Member(iis::AccountStatus status) {
    return status == iis::AccountStatus::kOk || status == iis::AccountStatus::kAlreadyMember;
}

std::string Upper(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

bool SuiteOwn(const std::string& name) {
    const auto account = iis::FindAccount(name);
    return account && account->suite_made && !account->machine;
}

// Adds the account; an existing account of the suite of that name is
// replaced, any other is left alone (false).
bool AddAfresh(const iis::NewAccount& record) {
    const iis::AccountStatus status = iis::AddAccount(record);
    if (status == iis::AccountStatus::kOk) return true;
    if (status != iis::AccountStatus::kUserExists || !SuiteOwn(record.name)) return false;
    return iis::DeleteAccount(record.name) == iis::AccountStatus::kOk &&
           iis::AddAccount(record) == iis::AccountStatus::kOk;
}

}  // namespace

const char* const kAccountComment = "Corvel系统专用用户，请勿删除！";

int CreateLocalAccount(const std::string& name, const std::string& password,
                       const std::string& group, const ResultsFile* results) {
    std::string block = "已添加用户：\n";
    const iis::NewAccount record{name, password, kAccountComment, kSetupFlags,
                                 iis::Privilege::kUser};
    const std::string added = "用户名为：" + name + " \n";
    bool created = false;
    bool own = true;  // the name is free or names an account of the suite
    bool member = false;
    iis::AccountStatus status = iis::AddAccount(record);
    if (status == iis::AccountStatus::kOk) {
        created = true;
        block += added;
    } else if (status == iis::AccountStatus::kUserExists) {
        // Only an account that the suite made is replaced; any other keeps
        // its password and groups.
        own = SuiteOwn(name);
        if (own && iis::DeleteAccount(name) == iis::AccountStatus::kOk) {
            block += "删除用户" + name + "成功！ \n";
            if (iis::AddAccount(record) == iis::AccountStatus::kOk) {
                created = true;
                block += added;
            }
        }
    }
    if (own) {
        member = Member(iis::AddGroupMember(group, name));
        if (member) block += "所属组：" + group + " \n";
    }
    block += "\n\n";
    if (results != nullptr) results->Append(block);
    return created && member ? 1 : 0;
}

int ReplaceAccount(const std::string& old_name, const std::string& new_name,
                   const std::string& password) {
    if (!SuiteOwn(old_name)) {
        std::printf("删除旧用户失败！\n");
        return 0;
    }
    if (Upper(old_name) == Upper(new_name)) {
        const bool changed = iis::SetAccountPassword(old_name, password) == iis::AccountStatus::kOk;
        const bool member = Member(iis::AddGroupMember(iis::kAdministratorsGroup, old_name));
        return changed && member ? 1 : 0;
    }
    if (!AddAfresh({new_name, password, kAccountComment, kSetupFlags, iis::Privilege::kUser}))
        return 0;
    if (!Member(iis::AddGroupMember(iis::kAdministratorsGroup, new_name))) return 0;
    if (iis::DeleteAccount(old_name) != iis::AccountStatus::kOk) {
        std::printf("删除旧用户失败！\n");
        return 0;
    }
    return 1;
}

int SetAnonymousAccount() {
    const std::optional<std::string> name = iis::LocalAnonymousAccountName();
    if (!name) return 0;
    const bool flags_set = iis::SetAccountFlags(*name, kSetupFlags) == iis::AccountStatus::kOk;
    const bool member = Member(iis::AddGroupMember(iis::kUsersGroup, *name));
    return flags_set && member ? 1 : 0;
}

}  // namespace siteprobe
