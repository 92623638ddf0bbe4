#pragma once
// Names and addresses that come from students and the cloud, before they
// are joined to one of the run's folders or fetched.

#include <string>
#include <string_view>

namespace crest::comm {

// A plain file name: not empty, not "." or "..", and without a path
// separator ('/' or '\') or a NUL, so joined to a folder it stays inside it.
bool IsPlainFileName(std::string_view name);

// `folder` + '/' + `name` when the folder is set and the name is plain;
// otherwise empty (no file).
std::string FileInFolder(std::string_view folder, std::string_view name);

// An address that is fetched over the web: "http://" or "https://" (any case).
bool IsWebAddress(std::string_view url);

// The part after the last '/'; the whole text without one.
std::string LastUrlPart(std::string_view url);

}  // namespace crest::comm
