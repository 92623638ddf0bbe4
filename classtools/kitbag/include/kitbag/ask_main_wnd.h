#pragma once
// The question composing window "AskQuestionWnd": up to five questions as
// cards, the answer mode, the student chosen in mode "3", and the start
// command that sends the questions to the students and hands over to the
// answer window. One object per process (Instance); each opening of the
// questioning makes a new window on it. The teacher program reports students
// who join and leave to it by its title.

#include <QPoint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kitbag/answer_wnd.h"
#include "kitbag/photo_fetcher.h"
#include "kitbag/question_list_ui.h"
#include "platform/ui/ui.h"

namespace kitbag {

// The photo thread's post: a PhotoReady.
inline constexpr crest::win::MessageId kWmPhotoReady = crest::win::kWmUser + 301;

class CAskMainWnd : public crest::ui::SkinnedWindow {
  public:
    static CAskMainWnd& Instance();

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }
    std::string GetSkinFolder() override;
    crest::win::Lresult HandleMessage(crest::win::Message& m) override;
    void OnDestroy() override;
    bool OnLButtonDown(QPoint pt) override;
    bool OnMouseMove(QPoint pt) override;
    void OnTouch(const crest::ui::TouchEventInfo& e) override;

    CQuestionListUI* CardList() const { return list_; }
    CAnswerWnd* AnswerWindow() const { return answer_.get(); }
    // The student chosen in mode "3", nullptr for none.
    StudentRecord* SelectedStudent() const;

  private:
    using Msg = crest::ui::NotifyMsg;
    CAskMainWnd() = default;

    void OnWindowInit();
    void OnItemClick(Msg& msg);
    void OnAddQuestion();
    void OnDeleteQuestion(Msg& msg);
    void OnType(Msg& msg);
    void OnToggleText(Msg& msg);
    void OnAddOption(Msg& msg);
    void OnExtraOption(Msg& msg);
    void OnModeAll();
    void OnModeRace();
    void OnModeSelect();
    void OnStart();
    void OnClose();
    void OnLast();
    void OnSelectStudent(Msg& msg);
    void OnToolMessage(crest::win::Message& m);
    void OnPhotoReady(crest::win::Message& m);

    // Cards
    void RebuildCards();
    void UpdateFirstDeleteButton();
    // Copies every card's text into its question (line breaks as the
    // students get them when `for_students`).
    void TakeCardTexts(bool for_students);
    std::optional<std::size_t> CardPosition(const Msg& msg) const;
    void Prompt(const std::string& message);
    void SaveLastQuestionsIfKept();

    // Student panel
    void StudentArrived(const std::string& text);
    void StudentLeft(const std::string& text);
    void RebuildStudentItems();
    void AddStudentItem(const StudentRecord& record);
    void SetStudentOnline(const StudentRecord& record, bool online);
    void ShowSelectedStudent();
    void ColourTile(crest::ui::Control& tile, bool selected);
    crest::ui::Control* FindTile(const std::string& id) const;
    void StartPhotos();

    CQuestionListUI* list_ = nullptr;
    crest::ui::Container* stu_list_ = nullptr;
    crest::ui::Control* layout_select_ = nullptr;
    crest::ui::Control* layout_select_stu_ = nullptr;
    crest::ui::Button* start_ = nullptr;
    crest::ui::Button* last_ = nullptr;
    std::unique_ptr<crest::ui::Owned<CAnswerWnd>> answer_;
    std::vector<std::unique_ptr<crest::ui::Owned<CAnswerWnd>>> retired_;
    std::optional<std::string> selected_;  // StudentID of the chosen student
    bool touch_ = false;                   // a touch came before the next press
    QPoint last_press_;                    // where the last left press was
    PhotoFetcher photos_;
};

}  // namespace kitbag
