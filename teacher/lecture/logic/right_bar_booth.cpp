// The right tool bar's video booth: the booth program is started for the
// lecture window with the PC folder (callprogram/booth_launcher.h) behind
// the waiting box; once it runs, the strips go below it and the premium
// recording starts. Not installed, or a start that failed, gives its prompt
// and the strips stay up.
#include <glog/logging.h>

#include "callprogram/booth_launcher.h"
#include "console/console_owner.h"
#include "lecture/lecture_context.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_services.h"
#include "lecture/right_bar_logic.h"

namespace lectern {

void RightBarLogic::OpenBooth() {
    if (IsBoothStarting()) {
        LOG(INFO) << "展台正在打开，不再重复打开";
        return;
    }
    LectureServices& services = lecture_.Services();
    const std::string program = BoothProgramPath();
    if (program.empty()) {
        services.prompts.Tip(view_.Window(), "请先安装视频展台！");
        return;
    }
    const std::string folder = lecture_.Console().Console().platform.m_folders.PC;
    LOG(INFO) << "打开展台";
    services.waiting->Close();
    services.waiting->Show(lecture_.Window(), "正在打开展台，请稍候...");
    if (!StartBooth(program, lecture_.Window(), folder)) {
        services.waiting->Close();
        services.prompts.Failure(0, "打开失败，请检查是否已安装展台！");
        return;
    }
    lecture_.LowerToolStrips();
    services.waiting->Close();
    services.hub->SwitchPremiumRecording(1);
}

}  // namespace lectern
