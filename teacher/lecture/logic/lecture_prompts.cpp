#include "lecture/lecture_prompts.h"

#include <glog/logging.h>

namespace lectern {
namespace {

constexpr int kTipIcon = 1;
constexpr int kQuestionIcon = 2;
constexpr int kFailureIcon = 4;
constexpr int kConfirmLit = 1;  // both buttons, the confirm button lit
constexpr int kCancelLit = 2;   // both buttons, the cancel button lit
constexpr int kOneButton = 3;   // one centred button
constexpr const char* kKnownText = "知道了";

}  // namespace

void LecturePrompts::Tip(crest::win::Hwnd owner, const std::string& text) const {
    if (show) show(owner, text, kTipIcon, kKnownText, kKnownText, kOneButton);
}

bool LecturePrompts::Question(crest::win::Hwnd owner, const std::string& text,
                              const std::string& confirm, const std::string& cancel) const {
    return show && show(owner, text, kQuestionIcon, confirm, cancel, kConfirmLit);
}

void LecturePrompts::Failure(crest::win::Hwnd owner, const std::string& text) const {
    if (show) show(owner, text, kFailureIcon, "取消操作", "重新操作", kCancelLit);
}

LecturePrompts ScriptedPrompts(std::shared_ptr<CallLog> log,
                               std::shared_ptr<std::vector<bool>> answers) {
    LecturePrompts prompts;
    prompts.show = [log, answers](crest::win::Hwnd, const std::string& text, int icon,
                                  const std::string&, const std::string&, int) {
        log->Add("prompt(" + std::to_string(icon) + ", " + text + ")");
        if (answers->empty()) return false;
        const bool answer = answers->front();
        answers->erase(answers->begin());
        return answer;
    };
    return prompts;
}

void RecordingWaitingBox::Show(crest::win::Hwnd, const std::string& text) {
    log_->Add("waiting.Show(" + text + ")");
}

void RecordingWaitingBox::Close() { log_->Add("waiting.Close"); }

}  // namespace lectern
