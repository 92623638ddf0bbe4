#pragma once
// The answer collection window "AnswerWnd": a strip above everything while
// the students answer, one question at a time with its answered count, stop
// with its countdown, again, previous and next, the statistics and the
// export. The composing window owns it; the teacher program posts it the
// students' answers and the remote control's previous and next by its title.

#include <memory>
#include <string>

#include "kitbag/answer_collection.h"
#include "kitbag/ask_result_wnd.h"
#include "kitbag/question_list_ui.h"
#include "platform/ui/ui.h"

namespace kitbag {

// The countdown timer of the stop.
inline constexpr crest::win::TimerId kAnswerCountdownTimer = 1001;
// The export's end, posted by its worker with an ExportDone.
inline constexpr crest::win::MessageId kWmExportDone = crest::win::kWmUser + 302;

struct ExportDone final : crest::win::Payload {
    bool written = false;
    std::string path;
    std::string error;
};

class CAnswerWnd : public crest::ui::SkinnedWindow {
  public:
    // `chosen_id`: the student chosen in mode "3" ("" for none).
    explicit CAnswerWnd(std::string chosen_id = {});

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;

    // The answered count after the student list changed.
    void RefreshAnsweredCount();

    const AnswerCollection& collection() const { return collection_; }
    CAskResultWnd* ResultWindow() const { return result_.get(); }
    bool exporting() const { return exporting_; }

    // The upload of the question at `position` once collecting it ended
    // (after a wait when the teacher left it still open).
    void StartAnswerUpload(int position, bool wait);
    // Asks where to save, then writes the workbook behind the waiting box;
    // the end is reported as a prompt.
    void ExportAnswers();

  private:
    void OnWindowInit();
    void OnClose();
    void OnToggleDetail();
    void OnDetail();
    void OnAgain();
    void OnPrevious();
    void OnNext();
    void OnStop();
    void OnExport();
    void OnCountdown();
    void OnToolMessage(crest::win::Message& m);
    void OnResultClosed();
    void OnExportDone(crest::win::Message& m);
    // Shows the collection's strip (and the card, when its question changed).
    void Render();

    AnswerCollection collection_;
    CQuestionListUI* list_ = nullptr;
    crest::ui::Control* caption_ = nullptr;
    crest::ui::Control* count_ = nullptr;
    crest::ui::Control* progress_ = nullptr;
    crest::ui::Control* previous_ = nullptr;
    crest::ui::Control* next_ = nullptr;
    crest::ui::Control* stop_ = nullptr;
    crest::ui::Control* again_ = nullptr;
    crest::ui::Control* detail_ = nullptr;
    crest::ui::Control* container_detail_ = nullptr;
    crest::ui::Control* detail_up_ = nullptr;
    crest::ui::Control* detail_down_ = nullptr;
    bool expanded_ = false;
    bool exporting_ = false;
    int card_shown_ = 0;  // the collection's shown() the card was built for
    std::unique_ptr<crest::ui::Owned<CAskResultWnd>> result_;
};

}  // namespace kitbag
