#pragma once
// The command forms of the administration program, one group per tool.
// Private to crest_iis.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/iis/admin.h"

namespace crest::iis::detail {

using Args = std::vector<std::string>;

// Words of a form compare without regard to (ASCII) letter case.
bool IsWord(std::string_view word, std::string_view wanted);

inline AdminOutcome Done(std::string message) { return {0, std::move(message)}; }
inline AdminOutcome Failed(std::string message) { return {2, std::move(message)}; }

// True when `word` names the tool `tool` ("appcmd" matches
// "C:/Windows/system32/inetsrv/appcmd.exe"), regardless of letter case.
bool IsTool(const std::string& word, std::string_view tool);

// appcmd's forms; nullopt when the vector is none of them.
std::optional<AdminOutcome> ApplyAppcmd(const Args& arguments);
// cscript with iisext.vbs or adsutil.vbs; nullopt when none of their forms.
std::optional<AdminOutcome> ApplyScriptHost(const Args& arguments);

}  // namespace crest::iis::detail
