/*
 * Keeps accounts and group memberships in two database tables, both keyed by the case-folded
 * account name. Changes to a stored account go through OnStored, which checks the name, finds the
 * row and runs the change in one write transaction. AddAccount runs its own transaction, because
 * there the row must be absent. The system's user database is only read, to tell a machine account
 * from an unknown name.
 */
#include "platform/iis/accounts.h"

#include <pwd.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "database.h"
#include "password_hash.h"

namespace crest::iis {
namespace {

using detail::Db;
using detail::Fold;

// The full set of groups: they have no table of their own, so a membership row is the only trace
// of a group in the store.
constexpr const char* kGroups[] = {kUsersGroup, kAdministratorsGroup};

// The machine's own account of that name (exactly, or in lower case, as
// account names are usually written here), if there is one.
std::optional<std::string> MachineAccount(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // For "Root" this asks for "Root" first and then for "root".
    for (const std::string& candidate : {std::string(name), lower}) {
        // sysconf gives -1 when the system sets no limit, hence the fallback size.
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // getpwnam_r also returns 0 when there is no such user and then leaves found null, so both
        // tests are needed. The name is copied because pw_name points into the local buffer.
        if (::getpwnam_r(candidate.c_str(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr)
            return std::string(found->pw_name);
    }
    return std::nullopt;
}

// Accepts 1 to 256 bytes without control characters or the punctuation listed here. Spaces and
// bytes from 0x80 up pass.
bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > 256) return false;
    for (char c : name) {
        // Where char is signed, a byte of a UTF-8 sequence would be negative and would wrongly
        // count as a control character without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '"' || c == '/' || c == '\\' || c == '[' || c == ']' || c == ':' ||
            c == ';' || c == '|' || c == '=' || c == ',' || c == '+' || c == '*' || c == '?' ||
            c == '<' || c == '>' || c == '@')
            return false;
    }
    return true;
}

// Gives the folded built-in name, which is the key in iis_members; "users" and "USERS" therefore
// reach the same rows. An unknown group gives nullopt.
std::optional<std::string> GroupFold(std::string_view group) {
    for (const char* g : kGroups)
        if (Fold(g) == Fold(group)) return Fold(g);
    return std::nullopt;
}

// The return value tells whether the query worked and `exists` holds the answer, so a broken store
// is not taken for a missing account.
bool StoredExists(Db& db, const std::string& fold, bool* exists) {
    auto q = db.Prepare("SELECT 1 FROM iis_accounts WHERE fold = ?1");
    q.Bind(1, fold);
    *exists = q.Next();
    return q.ok();
}

// Runs `work` on a stored account inside one write transaction. A name that
// is not stored gives kAccessDenied when it is a machine account (which the
// layer leaves alone), else kUserNotFound. kStoreFailed from `work` rolls back.
AccountStatus OnStored(std::string_view name,
                       const std::function<AccountStatus(Db&, const std::string&)>& work) {
    if (!ValidName(name)) return AccountStatus::kInvalidParameter;
    const std::string fold = Fold(name);
    AccountStatus status = AccountStatus::kStoreFailed;
    const bool ok = detail::Write([&](Db& db) {
        bool exists = false;
        if (!StoredExists(db, fold, &exists)) return false;
        if (!exists) {
            status =
                MachineAccount(name) ? AccountStatus::kAccessDenied : AccountStatus::kUserNotFound;
            // Nothing was written, but the transaction still ends normally, so that the status set
            // above reaches the caller instead of kStoreFailed.
            return true;
        }
        status = work(db, fold);
        return status != AccountStatus::kStoreFailed;
    });
    return ok ? status : AccountStatus::kStoreFailed;
}

AccountStatus Ran(bool ok) { return ok ? AccountStatus::kOk : AccountStatus::kStoreFailed; }

}  // namespace

AccountStatus AddAccount(const NewAccount& account, bool suite_made) {
    if (!ValidName(account.name)) return AccountStatus::kInvalidParameter;
    if (MachineAccount(account.name)) return AccountStatus::kUserExists;
    // The hash is slow on purpose, so it is computed before the write transaction opens and does
    // not hold up other writers.
    const auto hash = detail::HashPassword(account.password);
    if (!hash) return AccountStatus::kStoreFailed;
    AccountStatus status = AccountStatus::kStoreFailed;
    const bool ok = detail::Write([&](Db& db) {
        // The check runs in the same transaction as the insert, so another process cannot add the
        // name in between.
        bool exists = false;
        if (!StoredExists(db, Fold(account.name), &exists)) return false;
        if (exists) {
            status = AccountStatus::kUserExists;
            return true;
        }
        auto insert = db.Prepare(
            "INSERT INTO iis_accounts(fold, name, password_hash, comment, flags, privilege,"
            " suite_made) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        // The folded name is the key for lookups; the name as given is kept beside it for display.
        insert.Bind(1, Fold(account.name))
            .Bind(2, account.name)
            .Bind(3, *hash)
            .Bind(4, account.comment)
            .Bind(5, static_cast<std::int64_t>(account.flags))
            .Bind(6, static_cast<std::int64_t>(account.privilege))
            .Bind(7, suite_made ? 1 : 0);
        if (!insert.Run()) return false;
        status = AccountStatus::kOk;
        return true;
    });
    return ok ? status : AccountStatus::kStoreFailed;
}

AccountStatus DeleteAccount(std::string_view name) {
    return OnStored(name, [](Db& db, const std::string& fold) {
        // Memberships refer to the folded name, so rows left behind would pass to a later account
        // of the same name. Both deletes share one transaction, and the second runs only if the
        // first succeeds.
        auto members = db.Prepare("DELETE FROM iis_members WHERE account_fold = ?1");
        auto account = db.Prepare("DELETE FROM iis_accounts WHERE fold = ?1");
        return Ran(members.Bind(1, fold).Run() && account.Bind(1, fold).Run());
    });
}

AccountStatus SetAccountFlags(std::string_view name, std::uint32_t flags) {
    return OnStored(name, [flags](Db& db, const std::string& fold) {
        auto u = db.Prepare("UPDATE iis_accounts SET flags = ?2 WHERE fold = ?1");
        return Ran(u.Bind(1, fold).Bind(2, static_cast<std::int64_t>(flags)).Run());
    });
}

AccountStatus SetAccountPassword(std::string_view name, std::string_view password) {
    // Hashing comes before the name is looked at, so a hash failure gives kStoreFailed even for an
    // unknown account.
    const auto hash = detail::HashPassword(password);
    if (!hash) return AccountStatus::kStoreFailed;
    return OnStored(name, [&](Db& db, const std::string& fold) {
        auto u = db.Prepare("UPDATE iis_accounts SET password_hash = ?2 WHERE fold = ?1");
        return Ran(u.Bind(1, fold).Bind(2, *hash).Run());
    });
}

AccountStatus AddGroupMember(std::string_view group, std::string_view name) {
    const auto group_fold = GroupFold(group);
    if (!group_fold) return AccountStatus::kGroupNotFound;
    return OnStored(name, [&](Db& db, const std::string& fold) {
        auto q =
            db.Prepare("SELECT 1 FROM iis_members WHERE group_fold = ?1 AND account_fold = ?2");
        q.Bind(1, *group_fold).Bind(2, fold);
        // Next() is false both for no row and for a failed query; the ok() test below tells the
        // two apart before anything is inserted.
        if (q.Next()) return AccountStatus::kAlreadyMember;
        if (!q.ok()) return AccountStatus::kStoreFailed;
        auto insert =
            db.Prepare("INSERT INTO iis_members(group_fold, account_fold) VALUES(?1, ?2)");
        return Ran(insert.Bind(1, *group_fold).Bind(2, fold).Run());
    });
}

// Fold turns letters to upper case: the host "web01" gives "IUSR_WEB01".
std::string AnonymousAccountName(const std::string& host_name) { return Fold("IUSR_" + host_name); }

std::optional<std::string> LocalAnonymousAccountName() {
    char host[257] = {};
    // The last byte of the zeroed buffer is never offered to gethostname, so a cut-off name is
    // still terminated.
    if (::gethostname(host, sizeof(host) - 1) != 0) return std::nullopt;
    return AnonymousAccountName(host);
}

std::optional<AccountInfo> FindAccount(std::string_view name) {
    if (!ValidName(name)) return std::nullopt;
    std::optional<AccountInfo> info;
    detail::Read([&](Db& db) {
        auto q = db.Prepare(
            "SELECT name, comment, flags, privilege, suite_made FROM iis_accounts WHERE fold = ?1");
        q.Bind(1, Fold(name));
        if (q.Next()) {
            info = AccountInfo{q.Text(0),
                               q.Text(1),
                               static_cast<std::uint32_t>(q.Int(2)),
                               static_cast<Privilege>(q.Int(3)),
                               q.Int(4) != 0,
                               false};
        }
        return q.ok();
    });
    // A stored account wins over a machine account of the same name. A machine account carries no
    // comment or flags, and its empty privilege is the value 0, kGuest.
    if (!info) {
        if (auto machine = MachineAccount(name))
            info = AccountInfo{*machine, {}, 0, {}, false, true};
    }
    return info;
}

bool CheckAccountPassword(std::string_view name, std::string_view password) {
    std::string hash;
    detail::Read([&](Db& db) {
        auto q = db.Prepare("SELECT password_hash FROM iis_accounts WHERE fold = ?1");
        q.Bind(1, Fold(name));
        if (q.Next()) hash = q.Text(0);
        return q.ok();
    });
    // The hash stays empty for a name that is not stored, so a machine account never matches a
    // password here.
    return !hash.empty() && detail::VerifyPassword(password, hash);
}

std::vector<std::string> GroupMembers(std::string_view group) {
    std::vector<std::string> members;
    const auto group_fold = GroupFold(group);
    if (!group_fold) return members;
    detail::Read([&](Db& db) {
        // The join returns names as they were written at creation, and ordering by rowid lists
        // members as they were inserted.
        auto q = db.Prepare(
            "SELECT a.name FROM iis_members m JOIN iis_accounts a ON a.fold = m.account_fold"
            " WHERE m.group_fold = ?1 ORDER BY m.rowid");
        q.Bind(1, *group_fold);
        while (q.Next()) members.push_back(q.Text(0));
        return q.ok();
    });
    return members;
}

bool IsGroupMember(std::string_view group, std::string_view name) {
    // An unknown group has an empty member list, so the answer is false rather than an error.
    for (const std::string& member : GroupMembers(group))
        if (Fold(member) == Fold(name)) return true;
    return false;
}

}  // namespace crest::iis
