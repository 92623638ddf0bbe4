// Start-up: LogFilePath, the host's first call, and CloseBlackBoard.
#include <filesystem>
#include <mutex>

#include "deskpanel/board/fail_wnd.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/lectern/openers.h"
#include "deskpanel/module_logger.h"
#include "deskpanel/public.h"
#include "export_support.h"

DESKPANEL_EXPORT void LogFilePath(const char* logFolder) {
    using namespace deskpanel;
    GuardedVoid("LogFilePath", [&] {
        SetLogFolder(Text(logFolder));
        InitLogger();
        const RoutineLog log = ExportLog("日志路径设置函数", "LogFilePath");
        if (LoggerReady()) log.Text("spdlog初始化成功！");
        log.Entry();
        log.Value("日志目录:", Text(logFolder));
        // What a second call would only repeat: the window class and the
        // document types are the process's.
        static std::once_flag once;
        std::call_once(once, [] {
            Public::RegisterWndClass("QKX");
            Public::FileTypeJude();
            InstallConversionFailureNotice();
            Openers();
        });
        std::error_code ec;
        std::filesystem::create_directories(WorkFolder(), ec);
        if (ec) log.Text("创建工作目录" + WorkFolder() + "失败！");
        log.Exit();
    });
}

DESKPANEL_EXPORT void CloseBlackBoard() {}
