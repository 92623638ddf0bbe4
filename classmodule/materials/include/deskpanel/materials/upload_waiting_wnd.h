#pragma once
// UploadWaitingWnd: the box of the save-lesson export ("正在保存课堂，请稍候...";
// the waiting box's class name and skin, title "UploadWaitingWnd"). Every
// 100 ms it looks at the upload slots; on the first tick that finds them
// idle it saves the lesson and closes. It has no button and no time-out.

#include <string>

#include "deskpanel/materials/upload_waiting_logic.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

inline constexpr const char* kSavingText = "正在保存课堂，请稍候...";

class UploadWaitingWnd : public crest::ui::SkinnedWindow {
  public:
    UploadWaitingWnd(std::string text, LessonSave lesson)
        : text_(std::move(text)), lesson_(std::move(lesson)) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    // True once the lesson was saved (the list written, uploaded and recorded).
    bool saved() const { return saved_; }

  private:
    void OnWindowInit();
    void OnTick(crest::win::TimerId id);

    std::string text_;
    LessonSave lesson_;
    UploadWaitingLogic logic_;
    bool saved_ = false;
    crest::ui::Label* content_ = nullptr;
};

}  // namespace deskpanel
