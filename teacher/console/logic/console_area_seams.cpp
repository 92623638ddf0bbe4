// The console's areas as the program runs them. The lesson area gathers the
// host and remote commands, the lecture switch, the lesson materials and the
// video booth.
#include "console/booth_messages.h"
#include "console/booth_start.h"
#include "console/cast_area.h"
#include "console/chat_area.h"
#include "console/console_areas.h"
#include "console/console_messages.h"
#include "console/exit_area.h"
#include "console/host_commands.h"
#include "console/lecture_switch.h"
#include "console/lesson_materials.h"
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

class LessonSeam final : public LessonArea {
  public:
    explicit LessonSeam(MainWndLogic& console)
        : console_(console), commands_(console), lecture_(console), materials_(console) {}
    void OnHostCommand(const std::string& text) override { commands_.OnHostCommand(text); }
    void DispatchRemoteCommand(const std::string& word) override {
        commands_.DispatchRemoteCommand(word);
    }
    void OpenResourceSource(const std::string& source) override {
        materials_.OpenResourceSource(source);
    }
    void StartMaterialDownload() override { materials_.StartMaterialDownload(); }
    void RecoverLastLesson() override { materials_.RecoverLastLesson(); }
    void OpenBooth() override { lectern::OpenBooth(console_); }
    void OnBoothImages() override { lectern::OnBoothImages(console_); }
    void OnBoothClosed() override { lectern::OnBoothClosed(console_); }
    void AddLessonFiles(crest::win::Hwnd owner, const std::string& shown_name,
                        std::vector<crest::FileItem>* files) override {
        materials_.AddLessonFiles(owner, shown_name, files);
    }
    void OpenLectureScreen() override { lecture_.OpenLectureScreen(); }
    void SelectBroadcastMode() override { lecture_.SelectBroadcastMode(); }
    void SelectGroupTeaching() override { lecture_.SelectGroupTeaching(); }
    void ShowResourcePending() override { lecture_.ShowResourcePending(); }

  private:
    MainWndLogic& console_;
    HostCommands commands_;
    LectureSwitch lecture_;
    LessonMaterials materials_;
};

}  // namespace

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
