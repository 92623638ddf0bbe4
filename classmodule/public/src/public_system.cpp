// Public's window class, process and desktop-folder helpers.
#include <QStandardPaths>

#include <cstdlib>

#include "deskpanel/public.h"
#include "deskpanel/routine_log.h"
#include "deskpanel/window_class.h"
#include "platform/proc/process_list.h"

namespace deskpanel {

int Public::RegisterWndClass(std::string className) {
    const RoutineLog log("注册窗口函数", "RegisterWndClass");
    log.Entry();
    if (!RegisterWindowClass(className)) {
        log.Text("注册窗口类失败！");
        return 0;
    }
    log.Text("注册窗口类成功！");
    log.Exit();
    return 1;
}

int Public::KillProcessByName(std::string imageName) {
    // Only the calling user's processes are seen, and only the oldest match ends.
    return crest::proc::TerminateProcessByName(imageName) ? 1 : 0;
}

void Public::GetDesktopPath(std::string& path) {
    const RoutineLog log("获取桌面路径函数", "GetDesktopPath");
    log.Entry();
    path = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    log.Exit();
}

}  // namespace deskpanel
