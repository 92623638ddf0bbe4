/*
 * Puts the lecture screen together with the services it runs on and hands both to the console
 * through a factory. MakeLectureScreenFactory passes ProgramLectureServices as a function, so the
 * services are made anew for each screen from its console, and another maker can be given to the
 * constructor instead. A record panel needs the context of a screen made here, which is found by
 * casting the screen back to its window class.
 */
#include "lecture/lecture_factory.h"

#include "common/dialogs/prompt_window.h"
#include "common/dialogs/waiting_window.h"
#include "console/lecture_screen_standin.h"
#include "lecture/class_wnd.h"
#include "lecture/content_screen.h"
#include "lecture/lecture_hub.h"
#include "lecture/lecture_reporter.h"
#include "lecture/record_wnd.h"
#include "lecture/window_viewers.h"
#include "platform/ui/window_owner.h"

namespace lectern {
namespace {

// The suite's waiting box, one at a time.
class DialogWaitingBox : public WaitingBox {
  public:
    void Show(crest::win::Hwnd owner, const std::string& text) override {
        // The ticket is kept because Close can reach the open box only through it.
        ticket_ = crest::dialogs::ShowWaitingWindow(owner, text);
    }
    void Close() override { ticket_.Close(); }

  private:
    crest::dialogs::WaitingTicket ticket_;
};

LecturePrompts DialogPrompts() {
    LecturePrompts prompts;
    prompts.show = [](crest::win::Hwnd owner, const std::string& text, int icon,
                      const std::string& confirm, const std::string& cancel, int mode) {
        return crest::dialogs::ShowPromptWindow(owner, text, icon, confirm, cancel, mode);
    };
    return prompts;
}

}  // namespace

ClassLectureFactory::ClassLectureFactory(LectureServicesMaker make_services)
    : make_services_(std::move(make_services)) {}

std::unique_ptr<LectureScreen> ClassLectureFactory::CreateLectureScreen(ConsoleOwner& console) {
    return std::make_unique<crest::ui::Owned<CClassWnd>>(console, make_services_(console));
}

std::unique_ptr<RecordPanel> ClassLectureFactory::CreateRecordPanel(ConsoleOwner&,
                                                                    LectureScreen& lecture,
                                                                    crest::win::Hwnd owner,
                                                                    const crest::win::Rect& rect) {
    auto* screen = dynamic_cast<CClassWnd*>(&lecture);
    if (screen == nullptr)
        return std::make_unique<StandInRecordPanel>(std::make_shared<LectureCallLog>());
    return OpenRecordPanelWindow(screen->Context(), owner, rect);
}

LectureServices ProgramLectureServices(ConsoleOwner& console) {
    LectureServices services;
    services.hub = MakeConsoleLectureHub(console);
    services.reporter = MakeBigDataReporter(console);
    services.waiting = std::make_shared<DialogWaitingBox>();
    services.screens =
        std::make_shared<ScreenControllerFactory>(std::make_shared<WindowViewerFactory>());
    services.prompts = DialogPrompts();
    return services;
}

std::shared_ptr<LectureScreenFactory> MakeLectureScreenFactory() {
    return std::make_shared<ClassLectureFactory>(&ProgramLectureServices);
}

}  // namespace lectern
