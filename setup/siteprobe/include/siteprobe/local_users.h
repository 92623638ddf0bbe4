#pragma once
// Local accounts that the set-up tools create: the built-in FTP account and
// others, put into "Users" or "Administrators", and the anonymous IIS account.
//
// An account of the same name that exists already is replaced (deleted and
// added again) only when the suite's tools made it; any other account of that
// name, a real account of the machine included, is left exactly as it is and
// the call fails. Passwords go only to the account store, which keeps a
// salted hash; they are never written anywhere else.

#include <string>

#include "siteprobe/results_file.h"

namespace siteprobe {

// "Corvel系统专用用户，请勿删除！"
extern const char* const kAccountComment;

// Creates the account afresh and makes it a member of `group`; 1 when both
// hold. With `results`, appends the block of the built-in account's check.
int CreateLocalAccount(const std::string& name, const std::string& password,
                       const std::string& group, const ResultsFile* results);

// Replaces the suite's account `old_name` by `new_name` (with `password`, a
// member of "Administrators"). The old account must be the suite's own; it is
// deleted only once the new one and its membership are made. The same name
// twice changes the password in place. 1 when all of it is done.
int ReplaceAccount(const std::string& old_name, const std::string& new_name,
                   const std::string& password);

// Enables the anonymous IIS account with the set-up flags and puts it in
// "Users"; 1 when both hold.
int SetAnonymousAccount();

}  // namespace siteprobe
