#pragma once
// The texts start-up shows, and the already-running prompt's choice.

#include <string>

namespace lectern {

inline constexpr const char* kConnectingServerText = "正在连接服务器，请稍候...";
inline constexpr const char* kNoLocalAddressText = "获取本机的IP及MAC地址失败！";
inline constexpr const char* kNoPermissionText = "您当前身份没有权限使用本系统，请联系管理员！";
inline constexpr const char* kPromptOkText = "知道了";

inline constexpr const char* kBroadcastWorking = "广播教学";
inline constexpr const char* kGroupWorking = "分组教学";

// The prompt of a second start: `working` is the running copy's teaching
// mode (the Version key's "Working"), `has_argument` whether this start was
// given any command-line text.
std::string AlreadyRunningText(const std::string& working, bool has_argument);

// The notice of a settings store that could not be read: it lay at `path`,
// was moved to `moved_to` and made anew, so the settings are the defaults.
std::string StoreRenewedText(const std::string& path, const std::string& moved_to);

}  // namespace lectern
