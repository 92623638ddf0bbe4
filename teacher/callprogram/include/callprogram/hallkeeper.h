#pragma once
// Opening the classroom device-management program: it is started with one
// argument, the URL "hallkeep://" + token + "$" + address + ":" + port +
// suffix, which it reads; the token is masked in every log line. Its path is
// the value "Hallkeeper" of HKLM "...\App Paths\Hallkeeper".
//
// The caller has opened the waiting box ("GenericWaitingWnd"); each refusal
// closes it before its prompt, so the prompt is not hidden behind it, and
// returns false. On success the box is left to the caller.

#include <functional>
#include <string>

#include "platform/win/types.h"

namespace lectern {

inline constexpr const char* kHallkeeperKey =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Hallkeeper";
inline constexpr const char* kHallkeeperValue = "Hallkeeper";

// Shows a refusal's notice over `owner` (the window house's prompt: tip
// icon, one button "知道了"); without one the refusal is only logged.
using RefusalPrompt = std::function<void(crest::win::Hwnd owner, const std::string& text)>;

// `user_type` 2 (student) and login kinds 3 and 4 lack the right, 1
// (teacher) needs an administrator; the token is checked with the platform
// only for the others.
bool OpenHallkeeper(int user_type, int login_kind, const std::string& token,
                    const std::string& suffix, const std::string& platform_ip,
                    const std::string& platform_port, crest::win::Hwnd owner,
                    const RefusalPrompt& prompt);

}  // namespace lectern
