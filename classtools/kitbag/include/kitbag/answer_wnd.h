#pragma once
// The answer collection window "AnswerWnd", owned by the composing window
// while the students answer.

#include "platform/ui/ui.h"

namespace kitbag {

class CAnswerWnd : public crest::ui::SkinnedWindow {
  public:
    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;

    // The answered count after the student list changed.
    void RefreshAnsweredCount() {}

  private:
    void OnClose();
};

}  // namespace kitbag
