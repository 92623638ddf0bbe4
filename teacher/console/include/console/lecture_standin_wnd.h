#pragma once
// The program's lecture screen until the lecture screen's own library is
// in: the recording stand-in (lecture_screen_standin.h) shown as a plain
// full-screen window titled "课堂讲解" with one button that ends the lecture,
// so a teacher who begins a lesson can come back to the console.

#include <memory>

#include "console/lecture_screen_standin.h"
#include "platform/ui/ui.h"

namespace lectern {

class CLectureStandInWnd : public crest::ui::SkinnedWindow {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

  private:
    void OnExit() { Close(1); }
};

class ShownLectureStandIn : public StandInLectureScreen {
  public:
    using StandInLectureScreen::StandInLectureScreen;
    ~ShownLectureStandIn() override;

  protected:
    crest::win::Hwnd MakeWindow() override;
    void EndWindow() override;

  private:
    std::unique_ptr<crest::ui::Owned<CLectureStandInWnd>> window_;
};

class ShownLectureStandInFactory : public StandInLectureFactory {
  public:
    std::unique_ptr<LectureScreen> CreateLectureScreen(ConsoleOwner& console) override;
};

}  // namespace lectern
