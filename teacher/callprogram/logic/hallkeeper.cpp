#include "callprogram/hallkeeper.h"

#include <glog/logging.h>

#include "callprogram/user_process.h"
#include "common/titles/window_titles.h"
#include "shell/processes.h"
#include "shell/registry_config.h"
#include "webservices/basic_server.h"

namespace lectern {
namespace {

// Closes the caller's waiting box first, so the notice is not hidden behind it.
bool Refuse(crest::win::Hwnd owner, const char* text, const RefusalPrompt& prompt) {
    CloseWindowByName(crest::titles::kGenericWaiting);
    if (prompt) {
        prompt(owner, text);
    } else {
        LOG(WARNING) << "Hallkeeper: " << text;
    }
    return false;
}

}  // namespace

bool OpenHallkeeper(int user_type, int login_kind, const std::string& token,
                    const std::string& suffix, const std::string& platform_ip,
                    const std::string& platform_port, crest::win::Hwnd owner,
                    const RefusalPrompt& prompt) {
    if (user_type == 2 || login_kind == 3 || login_kind == 4)
        return Refuse(owner, "权限不够，请联系管理员！", prompt);
    if (user_type == 1) return Refuse(owner, "此功能需要管理员权限！", prompt);
    if (const TokenState state = CheckToken(platform_ip, platform_port, token);
        state != TokenState::kValid)
        return Refuse(owner, TokenRefusalText(state), prompt);
    const std::string program =
        ReadRegString(crest::registry::Root::kLocalMachine, 0, kHallkeeperKey, kHallkeeperValue);
    if (program.empty()) return Refuse(owner, "请先安装物联网设备管控中心！", prompt);
    const std::string url =
        "hallkeep://" + token + "$" + platform_ip + ":" + platform_port + suffix;
    const int result = StartUserProcess(program, {url}, 0, {token});
    // Not found, and any other start that failed, are a missing installation.
    if (result <= 32) return Refuse(owner, "请先安装物联网设备管控中心！", prompt);
    return true;
}

}  // namespace lectern
