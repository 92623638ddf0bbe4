#pragma once
// The statistics window "AskResultWnd" of one question at a time: its text,
// a bar chart of the answers (choices, yes/no, or answered / not answered
// for text answers) and behind each bar the students who gave that answer.
// It changes nothing in the questioning; closing it shows the answer window
// again.

#include <string>

#include "kitbag/answer_statistics.h"
#include "platform/ui/ui.h"

namespace kitbag {

// Posted to the answer window when the statistics window closes.
inline constexpr crest::win::MessageId kWmResultClosed = 2024;

class CAskResultWnd : public crest::ui::SkinnedWindow {
  public:
    // `current`: the question shown first (0-based in QuestionList).
    explicit CAskResultWnd(int current) : current_(current) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;

    void ShowQuestionPage(int position);
    int current() const { return current_; }

  private:
    using Msg = crest::ui::NotifyMsg;
    void OnWindowInit();
    void OnTab(Msg& msg, int position);
    void OnNameClick(Msg& msg);
    void OnClose();

    void DrawBar(const std::string& bar, const std::string& label, const std::string& column,
                 int count, int students);
    void ShowAllAnswerers();
    void ShowChoiceList(int option, bool highlight);
    void ShowJudgeList(int judge, bool highlight);
    void ShowTextList(bool answered, bool highlight);
    void ShowStudentText(const std::string& id);
    void ListStudents(const StudentRefs& students);
    void HighlightLabel(const std::string& name);
    void Show(const char* name, bool visible);
    void SetText(const char* name, const std::string& text);
    bool Race() const;

    int current_ = -1;
    crest::ui::Container* answers_ = nullptr;  // "tile_answer_list"
    std::string highlighted_;                  // the count label last highlighted
};

}  // namespace kitbag
