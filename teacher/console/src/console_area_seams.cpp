// The console's areas until each is built: every call is logged and does
// nothing, except what each interface's comment says its seam keeps doing.
#include <glog/logging.h>

#include "console/booth_messages.h"
#include "console/booth_start.h"
#include "console/cast_area.h"
#include "console/chat_area.h"
#include "console/console_areas.h"
#include "console/console_messages.h"
#include "console/exit_area.h"
#include "console/host_commands.h"
#include "console/lecture_switch.h"
#include "console/login_area.h"
#include "console/main_wnd_logic.h"
#include "console/messaging_area.h"
#include "console/tool_area.h"
#include "shell/comm_log.h"
#include "shell/keyboard_filter.h"
#include "shell/main_log.h"
#include "shell/registry_config.h"
#include "shell/teacher_folders.h"

namespace lectern {
namespace {

void Seam(const char* area, const std::string& call) {
    LOG(INFO) << area << ": " << call << " is not part of this build";
}

class LessonSeam final : public LessonArea {
  public:
    explicit LessonSeam(MainWndLogic& console)
        : console_(console), commands_(console), lecture_(console) {}
    void OnHostCommand(const std::string& text) override { commands_.OnHostCommand(text); }
    void DispatchRemoteCommand(const std::string& word) override {
        commands_.DispatchRemoteCommand(word);
    }
    void OpenResourceSource(const std::string& source) override {
        Seam("Materials", "OpenResourceSource " + source);
    }
    void RecoverLastLesson() override { Seam("Materials", "RecoverLastLesson"); }
    void OpenBooth() override { lectern::OpenBooth(console_); }
    void OnBoothImages() override { lectern::OnBoothImages(console_); }
    void OnBoothClosed() override { lectern::OnBoothClosed(console_); }
    void AddLessonFiles(crest::win::Hwnd, const std::string&,
                        std::vector<crest::FileItem>*) override {
        Seam("Materials", "AddLessonFiles");
    }
    void OpenLectureScreen() override { lecture_.OpenLectureScreen(); }
    void SelectBroadcastMode() override { lecture_.SelectBroadcastMode(); }
    void SelectGroupTeaching() override { lecture_.SelectGroupTeaching(); }
    void ShowResourcePending() override { lecture_.ShowResourcePending(); }

  private:
    MainWndLogic& console_;
    HostCommands commands_;
    LectureSwitch lecture_;
};

}  // namespace

// The areas stay in a local until the return, so a constructor run here cannot reach a sibling
// made in the same call through the console. Such calls have to wait until the caller has stored
// the result, as when ConsoleLogin uses console_.Areas().messaging in LoadCoursePanel. The caller
// owns every area through its unique_ptr.
ConsoleAreas MakeConsoleAreas(MainWndLogic& console) {
    ConsoleAreas areas;
    areas.login = std::make_unique<ConsoleLogin>(console);
    areas.messaging = std::make_unique<ConsoleMessaging>(console);
    areas.chat = std::make_unique<ConsoleChat>(console);
    areas.cast = std::make_unique<ConsoleCast>(console);
    areas.lesson = std::make_unique<LessonSeam>(console);
    areas.exit = std::make_unique<ConsoleExit>(console);
    areas.tools = std::make_unique<ConsoleTools>(console);
    return areas;
}

}  // namespace lectern
