#include "console/booth_start.h"

#include <glog/logging.h>

#include "callprogram/booth_launcher.h"
#include "common/titles/window_titles.h"
#include "console/cast_area.h"
#include "console/console_messages.h"
#include "console/main_wnd_logic.h"
#include "console/tool_windows.h"
#include "shell/processes.h"

namespace lectern {
namespace {

constexpr int kFailureIcon = 4;
constexpr int kCancelLitButtons = 2;

}  // namespace

void OpenBooth(MainWndLogic& console) {
    if (IsBoothStarting()) {
        LOG(INFO) << "展台正在打开，不再重复打开";
        return;
    }
    const std::string program = BoothProgramPath();
    if (program.empty()) {
        console.View().ShowPrompt(console.ConsoleWindow(), "请先安装视频展台！", kTipIcon,
                                  kKnownText, kKnownText, kSingleCentredButton);
        return;
    }
    LOG(INFO) << "打开展台";
    CloseWindowByName(crest::titles::kGenericWaiting);
    GetToolWindowFactory()->ShowOwnedWaitingBox(console.ConsoleWindow(), "正在打开展台，请稍候...");
    const bool started =
        StartBooth(program, console.ConsoleWindow(), console.Console().CopyPlatform().m_folders.PC);
    CloseWindowByName(crest::titles::kGenericWaiting);
    if (started) {
        SwitchConsolePremiumRecording(console, 1);
        return;
    }
    console.View().ShowPrompt(console.ConsoleWindow(), "打开失败，请检查是否已安装展台！",
                              kFailureIcon, "取消操作", "重新操作", kCancelLitButtons);
}

}  // namespace lectern
