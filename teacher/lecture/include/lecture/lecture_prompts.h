#pragma once
// The prompt forms of the lecture screen and its waiting box, behind seams:
// the program shows the suite's prompt window and waiting box; logic tests
// answer the prompts and record the box.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/call_log.h"
#include "platform/win/types.h"

namespace lectern {

inline constexpr const char* kConfirmActionText = "确定操作";
inline constexpr const char* kThinkAgainText = "再想想";

// Shows a prompt (owner, text, icon, confirm text, cancel text, button mode);
// true only when the teacher confirmed.
using PromptFn =
    std::function<bool(crest::win::Hwnd owner, const std::string& text, int icon,
                       const std::string& confirm, const std::string& cancel, int mode)>;

struct LecturePrompts {
    PromptFn show;

    // The tip icon and one centred "知道了" button.
    void Tip(crest::win::Hwnd owner, const std::string& text) const;
    // The question icon, both buttons, the confirm button lit; true when confirmed.
    bool Question(crest::win::Hwnd owner, const std::string& text,
                  const std::string& confirm = kConfirmActionText,
                  const std::string& cancel = kThinkAgainText) const;
    // The failure icon, "取消操作" and the lit "重新操作".
    void Failure(crest::win::Hwnd owner, const std::string& text) const;
};

// Prompts answered in order from `answers` (true confirms; none left:
// false), each recorded in `log` as "prompt(<icon>, <text>)".
LecturePrompts ScriptedPrompts(std::shared_ptr<CallLog> log,
                               std::shared_ptr<std::vector<bool>> answers);

// The waiting box in front of slow work. At most one stands at a time.
class WaitingBox {
  public:
    virtual ~WaitingBox() = default;
    // Shows the box with `text` over `owner`, closing one that stands.
    virtual void Show(crest::win::Hwnd owner, const std::string& text) = 0;
    // Closes it; nothing when none stands.
    virtual void Close() = 0;
};

// Records "waiting.Show(<text>)" and "waiting.Close".
class RecordingWaitingBox : public WaitingBox {
  public:
    explicit RecordingWaitingBox(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void Show(crest::win::Hwnd owner, const std::string& text) override;
    void Close() override;

  private:
    std::shared_ptr<CallLog> log_;
};

}  // namespace lectern
