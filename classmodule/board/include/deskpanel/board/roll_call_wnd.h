#pragma once
// RollCallWnd: the full-screen roll call (skin "rollcall.xml"). One card per
// pupil of the class ("singleStudent.xml"); a pupil who signs in turns
// present, the teacher sets states on a card's ring or in the attendance
// table, and may switch to another administrative class. Every change
// rewrites "student.xml" in the photo folder; the pupils are told when a
// class is loaded and when the teacher leaves ("quit" only hides it).

#include <string>
#include <vector>

#include "common/records/roll_call_reply.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/roll_call_logic.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinned_window.h"

namespace deskpanel {

// What the attendance table reads and edits on its roll call.
class AttendanceBook {
  public:
    virtual ~AttendanceBook() = default;
    virtual const std::vector<RollCallStudent>& Pupils() const = 0;
    virtual void SetPupilState(int index, const std::string& state) = 0;
};

// UM_WND_COMMAND codes of the roll call: 1 ends the roll call (hides it and
// tells the pupils); any other redraws the cards and rewrites the list.
inline constexpr int kRollCallQuit = 1;
inline constexpr int kRollCallRedraw = 0;

class RollCallWnd : public crest::ui::SkinnedWindow, public RollCallView, public AttendanceBook {
  public:
    // texts: (1) base address, (2) token, (3) course ID, (5) course-class ID,
    // (6) class name, (8) photo folder; (4) and (7) are kept unread.
    RollCallWnd(LecternInterface& module, RollCallTexts texts, crest::win::ThreadId hostThread,
                bool allowClassChange);

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    bool OnMouseMove(QPoint pt) override;
    bool OnKey(const crest::ui::KeyInput&) override { return true; }  // only the buttons act

    // RollCallView
    void AllowClassChange(bool allow) override;
    void Reload(const RollCallTexts& texts) override;
    // AttendanceBook
    const std::vector<RollCallStudent>& Pupils() const override { return board_.pupils(); }
    void SetPupilState(int index, const std::string& state) override;

    const RollCallBoard& board() const { return board_; }
    const AdminClassInfo& currentClass() const { return currentClass_; }
    const crest::RollCallReply& lastReply() const { return lastReply_; }
    // The chooser's and the table's windows while they are open (else 0).
    crest::win::Hwnd chooser() const { return chooser_; }
    crest::win::Hwnd table() const { return table_; }

  private:
    void LoadStudents();
    // Sends the list to the pupils and shows it; false when the post failed.
    bool ShowPupils(const std::string& className, bool withTooltips);
    bool SendStudentList(const std::string& className);
    void ShowHeader(const std::string& className, bool withCount);
    void ClearCards();
    void BuildCards(bool withTooltips);
    void ApplyCard(const CardChange& change);
    void WriteList();

    void OnQuit();
    void OnRecall();
    void OnList();
    void OnRingClick(crest::ui::NotifyMsg& msg);
    void OnSignIn(crest::win::Message& m);
    void OnCommand(crest::win::Message& m);
    void OnChangeClass(crest::win::Message& m);

    LecternInterface& module_;
    RollCallTexts texts_;
    crest::win::ThreadId hostThread_;
    bool allowClassChange_;
    AdminClassInfo currentClass_;
    crest::RollCallReply lastReply_;
    RollCallBoard board_;
    int perRow_;
    // One entry per card, in pupil order.
    std::vector<crest::ui::Control*> cards_, rings_, photos_, names_;
    // The chooser and the attendance table, each over a mask of its own.
    crest::win::Hwnd chooserMask_ = 0, chooser_ = 0;
    crest::win::Hwnd tableMask_ = 0, table_ = 0;

    crest::ui::Label* className_ = nullptr;
    crest::ui::Label* count_ = nullptr;
    crest::ui::Container* list_ = nullptr;
    crest::ui::Button* recall_ = nullptr;
};

// GradeListWnd: the class chooser (skin "gradelist.xml"), owned by its mask.
// "ensure" with a class picked tells the roll call (UM_CHANGE_CLASS).
class GradeListWnd : public crest::ui::SkinnedWindow {
  public:
    GradeListWnd(LecternInterface& module, std::string base, std::string token,
                 crest::win::Hwnd mask, crest::win::Hwnd rollCall)
        : module_(module),
          base_(std::move(base)),
          token_(std::move(token)),
          mask_(mask),
          rollCall_(rollCall) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    bool OnKey(const crest::ui::KeyInput&) override { return true; }

    const std::vector<AdminClassInfo>& classes() const { return classes_; }
    const AdminClassInfo& chosen() const { return chosen_; }

  private:
    void OnClose();
    void OnEnsure();
    void OnOption(crest::ui::NotifyMsg& msg);
    void EndOverRollCall();

    LecternInterface& module_;
    std::string base_, token_;
    crest::win::Hwnd mask_, rollCall_;
    std::vector<AdminClassInfo> classes_;
    std::vector<crest::ui::Option*> options_;
    AdminClassInfo chosen_;
    crest::ui::Container* client_ = nullptr;
};

// AttenderWnd: the attendance table (skin "attender.xml"), one row per pupil
// of its roll call, owned by its mask.
class AttenderWnd : public crest::ui::SkinnedWindow {
  public:
    AttenderWnd(crest::win::Hwnd rollCall, crest::win::Hwnd mask)
        : rollCall_(rollCall), mask_(mask) {}

    static const crest::ui::BindingTable& Table();
    const crest::ui::BindingTable* GetBindings() const override { return &Table(); }

    void InitWindow() override;
    bool OnKey(const crest::ui::KeyInput&) override { return true; }

    int rows() const { return static_cast<int>(states_.size()); }
    crest::ui::Label* stateLabel(int row) const {
        return states_.at(static_cast<std::size_t>(row));
    }
    crest::ui::Option* rowOption(int row) const {
        return options_.at(static_cast<std::size_t>(row));
    }

  private:
    AttendanceBook* Book() const;
    void ShowState(int row, const std::string& state);
    void OnClose();
    void SetSelected(const char* state);
    void OnOption(crest::ui::NotifyMsg& msg);
    void OnSignedIn(crest::win::Message& m);

    crest::win::Hwnd rollCall_, mask_;
    std::vector<crest::ui::Option*> options_;
    std::vector<crest::ui::Label*> states_;
    crest::ui::Container* client_ = nullptr;
};

// Makes the roll call as ShowRollCallWnd asks (the window layer holds it).
crest::win::Hwnd OpenRollCall(const RollCallRequest& request, LecternInterface& module);

}  // namespace deskpanel
