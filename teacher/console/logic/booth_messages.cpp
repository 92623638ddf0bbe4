#include "console/booth_messages.h"

#include <glog/logging.h>

#include "base/text_helpers.h"
#include "comm/message_ids.h"
#include "comm/outside_names.h"
#include "console/cast_area.h"
#include "console/main_wnd_logic.h"
#include "console/tool_windows.h"
#include "platform/text/profile.h"
#include "platform/win/messaging.h"

namespace lectern {
namespace {

constexpr std::size_t kImagesLimit = 2080;

}  // namespace

void OnBoothImages(MainWndLogic& console) {
    GetToolWindowFactory()->ShowWaitingBox("正在加载资料，请稍候...");
    const std::string folder = console.Console().CopyPlatform().m_folders.PC;
    const std::string list =
        crest::text::ReadProfileString(folder + "/class.ini", "ClassSet", "Imgs", "", kImagesLimit);
    LOG(INFO) << "展台保存并显示的文件名：" << list;
    {
        crest::comm::ClassroomState& classroom = console.Classroom();
        std::lock_guard lock(classroom.materials_mutex);
        for (const std::string& name : SplitString(list, '|')) {
            if (name.empty()) continue;
            // The names join the PC folder only when they stay inside it.
            const std::string path = crest::comm::FileInFolder(folder, name);
            if (path.empty()) {
                LOG(ERROR) << "展台图片名无效，未加入：" << name;
                continue;
            }
            classroom.m_vecMaterials.push_back({name, "4", name, path, {}});
        }
    }
    crest::win::PostMessage(console.ConsoleWindow(), crest::comm::WM_BEGIN_CLASS_MSG);
}

void OnBoothClosed(MainWndLogic& console) {
    console.View().ShowConsole(true);
    const auto& servers = console.Console().platform.m_room.recordServerIp;
    if (servers.size() >= 4) SwitchConsolePremiumRecording(console, 2);
    console.Console().EditLesson([](LessonFields& l) { l.m_nPremiumState = 2; });
}

}  // namespace lectern
