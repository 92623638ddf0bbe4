#pragma once
// The lecture screen the console opens: CClassWnd with the services made
// for its console. The program registers MakeLectureScreenFactory() with
// the console; tests give their own services.

#include <functional>
#include <memory>

#include "console/lecture_screen.h"
#include "lecture/lecture_services.h"

namespace lectern {

using LectureServicesMaker = std::function<LectureServices(ConsoleOwner& console)>;

class ClassLectureFactory : public LectureScreenFactory {
  public:
    explicit ClassLectureFactory(LectureServicesMaker make_services);

    std::unique_ptr<LectureScreen> CreateLectureScreen(ConsoleOwner& console) override;
    // The class recording panel (CRecordWnd) over a lecture screen of this
    // factory, on its dimmer owned by `owner` (OpenRecordPanelWindow); a
    // stand-in that logs its calls for any other.
    std::unique_ptr<RecordPanel> CreateRecordPanel(ConsoleOwner& console, LectureScreen& lecture,
                                                   crest::win::Hwnd owner,
                                                   const crest::win::Rect& rect) override;

  private:
    LectureServicesMaker make_services_;
};

// The program's services: the console's hub and reporter, the suite's
// prompt window and waiting box, and the content controller with the
// program's viewers.
LectureServices ProgramLectureServices(ConsoleOwner& console);

// The program's factory.
std::shared_ptr<LectureScreenFactory> MakeLectureScreenFactory();

}  // namespace lectern
