/*
 * Builds the steps of a teacher's lesson, from login to closing the program, and appends them to a
 * LessonScript. The builders themselves click nothing: their checks and acts run later from the
 * GUI loop, so they look windows up by title or class each time and keep no window pointer between
 * steps. Order matters, because a builder starts from the windows that earlier ones left open.
 * What must last from one step to another, such as the blackboard page, travels in a Board that
 * the caller owns.
 */
#include "lesson_steps.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "console/main_wnd.h"
#include "harness/ui_test.h"
#include "lecture/class_wnd.h"
#include "platform/ui/container.h"
#include "platform/ui/list.h"
#include "platform/ui/skinned_window.h"
#include "platform/ui/window_stack.h"
#include "platform/win/input.h"
#include "platform/win/messaging.h"
#include "platform/win/screen.h"
#include "platform/win/window.h"
#include "shell/startup_globals.h"

namespace lesson {

namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::FindShown;

// Serves where the class name identifies the window, as with the login form. Hidden windows are
// skipped, and among several visible ones the first in z-order wins.
ui::SkinnedWindow* ShownByClass(const std::string& class_name) {
    for (ui::SkinnedWindow* w : ui::WindowsInZOrder())
        if (w->GetWindowClassName() == class_name && w->IsVisible()) return w;
    return nullptr;
}

ui::SkinnedWindow* Shown(const std::string& title) { return FindShown(title); }

lectern::CMainWnd* MainWindow() { return FindShown<lectern::CMainWnd>(lectern::ProductTitle()); }

// A missing window or control gives an empty text, so checks can compare without testing for null.
// A check that asks for a text to differ from something must therefore rule out the empty one
// itself, as the stopwatch step does.
std::string ControlText(ui::SkinnedWindow* w, const std::string& name) {
    ui::Control* c = w != nullptr ? w->FindControl(name) : nullptr;
    return c != nullptr ? c->GetText() : std::string();
}

namespace {

// The first control at or below `c` whose text holds `text` (or is it, when `whole`).
ui::Control* WithText(ui::Control* c, const std::string& text, bool whole) {
    if (c == nullptr) return nullptr;
    // A control is tested before its children, so the search is depth first and an outer match
    // hides an inner one.
    if (whole ? c->GetText() == text : c->GetText().find(text) != std::string::npos) return c;
    if (auto* box = dynamic_cast<ui::Container*>(c)) {
        for (int i = 0; i < box->GetCount(); ++i)
            if (ui::Control* found = WithText(box->GetItemAt(i), text, whole)) return found;
    }
    return nullptr;
}

}  // namespace

// Matches a part of a control's text, so "a.ppt" is also found in "a.pptx". ControlWithText wants
// the whole text, which is why the steps that click an entry use that one.
bool ShowsText(ui::SkinnedWindow* w, const std::string& text) {
    return w != nullptr && WithText(w->Root(), text, false) != nullptr;
}

ui::Control* ControlWithText(ui::SkinnedWindow* w, const std::string& text) {
    return w != nullptr ? WithText(w->Root(), text, true) : nullptr;
}

// A missing window or control is recorded as a test failure but does not stop the script. The next
// step is still polled, and if it depended on this click it will run into its deadline.
void ClickIn(const std::string& title, const std::string& control) {
    ui::SkinnedWindow* w = FindShown(title);
    if (w == nullptr) {
        ADD_FAILURE() << "no window " << title << " to click " << control << " in";
        return;
    }
    EXPECT_TRUE(drive::Click(*w, control)) << title << ": no control " << control;
}

// The title is captured by value, since the check runs long after the builder that passed it has
// returned.
LessonScript::Check ShownCheck(const std::string& title) {
    return [title] { return FindShown(title) != nullptr; };
}

LessonScript::Act ClickAct(const std::string& title, const std::string& control) {
    return [title, control] { ClickIn(title, control); };
}

QImage ScreenPicture() {
    const win::Size size = win::ScreenSize();
    QImage screen(size.width, size.height, QImage::Format_ARGB32);
    screen.fill(Qt::black);
    QPainter painter(&screen);
    std::vector<ui::SkinnedWindow*> windows = ui::WindowsInZOrder();
    // Painting has to go from the bottom window to the top one, so that upper windows cover lower
    // ones as on the screen.
    std::reverse(windows.begin(), windows.end());
    for (ui::SkinnedWindow* w : windows) {
        if (!w->IsVisible()) continue;
        const win::Rect r = w->GetRect();
        painter.drawImage(QPoint(r.x, r.y), w->Render());
    }
    return screen;
}

namespace {

// Gives the index of the entry whose text contains the class name, or -1 while the main window,
// the combo or the entry is absent. The check in ChooseTheClass can thus poll it before the list
// is filled.
int ClassEntry() {
    lectern::CMainWnd* main = MainWindow();
    auto* combo = main != nullptr ? main->Find<ui::Combo>("ClassCombo") : nullptr;
    if (combo == nullptr) return -1;
    for (int i = 0; i < combo->GetCount(); ++i)
        if (combo->GetItemAt(i)->GetText().find(kClassName) != std::string::npos) return i;
    return -1;
}

lectern::CClassWnd* LectureScreen() { return FindShown<lectern::CClassWnd>(kLectureTitle); }

// A wave across a page, as the pen draws it: the height at x.
int WaveY(int x) { return 300 + static_cast<int>(std::lround(60 * std::sin((x - 300) / 50.0))); }

// The messages are posted, not sent, so the page handles them after this returns to the loop, and
// the ink has to be awaited in a step of its own. The pen goes down at x = 300, moves 60 times in
// steps of 10 up to 900 and is released there, with no button flag left in the last message.
void Stroke(win::Hwnd page) {
    win::PostMessage(page, win::kWmLButtonDown, win::kMkLButton, win::PointLparam(300, WaveY(300)));
    for (int x = 310; x <= 900; x += 10)
        win::PostMessage(page, win::kWmMouseMove, win::kMkLButton, win::PointLparam(x, WaveY(x)));
    win::PostMessage(page, win::kWmLButtonUp, 0, win::PointLparam(900, WaveY(900)));
}

// The ink shows where the stroke went and not below it.
bool Inked(win::Hwnd page) {
    ui::SkinnedWindow* w = ui::WindowFromHandle(page);
    if (w == nullptr) return false;
    const QImage shown = w->Render();
    // The size test keeps both pixels inside the picture. The pixel on the wave at (600, 283) is
    // compared with one at (600, 700), far below the wave's lowest point at 360, so no ink or
    // paper colour needs to be known.
    return shown.width() > 900 && shown.height() > 700 &&
           shown.pixel(600, WaveY(600)) != shown.pixel(600, 700);
}

}  // namespace

void LogInThroughTheWindow(LessonScript& script) {
    script.Then(
        "the login window shows", [] { return ShownByClass("LoginForm") != nullptr; },
        [] {
            // The window can be dereferenced because Poll calls the act straight after the check
            // has found it.
            ui::SkinnedWindow& w = *ShownByClass("LoginForm");
            // The account may already stand in the field; it is then left alone and only the
            // password is typed.
            if (ControlText(&w, "txtUserID") != kTeacherAccount) {
                EXPECT_TRUE(drive::Click(w, "lbUserTip"));
                EXPECT_TRUE(drive::Type(w, "txtUserID", kTeacherAccount));
            }
            EXPECT_TRUE(drive::Click(w, "lbPwdTip"));
            EXPECT_TRUE(drive::Type(w, "txtPwd", kTeacherPassword));
            EXPECT_TRUE(drive::Click(w, "btnLogin"));
        });
}

void ChooseTheClass(LessonScript& script) {
    script
        .Then("the main window shows the teacher logged in",
              [] {
                  // Both conditions count: the login window must be gone and the name shown. While
                  // there is no main window the text is empty and the check just fails.
                  return ShownByClass("LoginForm") == nullptr &&
                         ControlText(MainWindow(), "LoginNameBtn").find(kTeacherName) !=
                             std::string::npos;
              })
        .Then(
            "the course panel lists the teacher's class", [] { return ClassEntry() >= 0; },
            [] {
                auto* combo = MainWindow()->Find<ui::Combo>("ClassCombo");
                EXPECT_TRUE(combo->SelectItem(ClassEntry(), true));
            })
        .Then("the class is chosen", [] {
            crest::comm::ClassroomState& classroom = MainWindow()->Logic().Classroom();
            // The course is read under its mutex, as it is shared state. This step has no act: it
            // holds the script until the selection has reached the classroom state, so that a
            // lesson does not begin without its class.
            std::lock_guard lock(classroom.course_mutex);
            return classroom.course.m_strClassName == kClassName;
        });
}

// Begins without chosen files. The tool bar is awaited along with the lecture screen because later
// steps click in it.
void BeginTheLesson(LessonScript& script) {
    script
        .Then(
            "the lesson begins from the main window", [] { return MainWindow() != nullptr; },
            [] { EXPECT_TRUE(drive::Click(*MainWindow(), "NoCourseBtn")); })
        .Then("the lecture screen shows with its tool bar",
              [] { return LectureScreen() != nullptr && Shown("ClassRightMiddleWnd") != nullptr; });
}

void BeginTheLessonWith(LessonScript& script, const std::vector<std::string>& files) {
    script
        .Then(
            "the local picker opens from the main window", [] { return MainWindow() != nullptr; },
            [] { EXPECT_TRUE(drive::Click(*MainWindow(), "LocalComputerBtn")); })
        .Then(
            "the local picker lists the desktop",
            [] { return ControlWithText(Shown("LocalComputerWnd"), "桌面") != nullptr; },
            [] {
                ui::SkinnedWindow* w = Shown("LocalComputerWnd");
                // The entry is known by its text, while drive::Click takes a control name, so the
                // click is sent to the window as a notification.
                w->SendNotify(ControlWithText(w, "桌面"), "click");
            });
    // Each file gets its own step, so a file that is not listed fails under its own name. The loop
    // runs while the script is being built, hence the name is captured by value. An empty list
    // adds no step here.
    for (const std::string& file : files) {
        script.Then(
            "the desktop lists " + file,
            [file] { return ControlWithText(Shown("LocalComputerWnd"), file) != nullptr; },
            [file] {
                ui::SkinnedWindow* w = Shown("LocalComputerWnd");
                w->SendNotify(ControlWithText(w, file), "click");
            });
    }
    script
        .Then(
            "the class begins with the chosen files",
            [] {
                ui::Control* begin = Shown("LocalComputerWnd") != nullptr
                                         ? Shown("LocalComputerWnd")->FindControl("beginclass")
                                         : nullptr;
                // The button must be enabled, not just present, before it is clicked.
                return begin != nullptr && begin->IsEnabled();
            },
            ClickAct("LocalComputerWnd", "beginclass"))
        .Then("the lecture screen shows with its tool bar", [] {
            // The picker must be gone as well, so a lecture screen that shows while it is still
            // open does not end the wait.
            return Shown("LocalComputerWnd") == nullptr && LectureScreen() != nullptr &&
                   Shown("ClassRightMiddleWnd") != nullptr;
        });
}

// The steps hold the board by reference, so it must outlive the script's run. The first step waits
// for nothing and counts on the tool bar that the lesson's beginning has awaited.
void WriteOnTheBoard(LessonScript& script, Board& board) {
    script
        .Then(
            "the blackboard opens from the tool bar", [] { return true; },
            [&board] {
                // The pages that exist already are noted before the click; afterwards a handle
                // missing from this list is the new page.
                board.pages_before = win::FindWindowsByTitle("PaintDlg");
                ClickIn("ClassRightMiddleWnd", "BlackBoardBtn");
            })
        .Then(
            "the blackboard shows its first page",
            [&board] {
                if (Shown("EboardWnd") == nullptr ||
                    ControlText(Shown("EboardWnd_Mid_RightWnd"), "totaltpage") != "1")
                    return false;
                // Several windows may bear this title, so the page taken must be visible and
                // absent from the earlier list. If none qualifies yet, the check is polled again.
                for (win::Hwnd page : win::FindWindowsByTitle("PaintDlg")) {
                    const auto& before = board.pages_before;
                    if (win::IsWindowVisible(page) &&
                        std::find(before.begin(), before.end(), page) == before.end()) {
                        // The check itself stores the handle, for its own act to draw on and for
                        // the next step to inspect.
                        board.page = page;
                        return true;
                    }
                }
                return false;
            },
            [&board] { Stroke(board.page); })
        .Then("the stroke shows on the page", [&board] { return Inked(board.page); });
}

// Expects a board that is open with exactly one page, as WriteOnTheBoard leaves it, since the
// total awaited is 2. The current page must be 2 as well, which shows that the board turned to the
// new page.
void AddABoardPage(LessonScript& script) {
    script
        .Then(
            "a page is added from the board's file bar", [] { return true; },
            ClickAct("EboardWnd_Bottom_RightWnd", "add"))
        .Then("the board turns to its second page", [] {
            ui::SkinnedWindow* bar = Shown("EboardWnd_Mid_RightWnd");
            return ControlText(bar, "totaltpage") == "2" && ControlText(bar, "currentpage") == "2";
        });
}

// The palette is opened twice, once for the ruler and once for the timer. Between the two, the
// check waits until both ruler and palette are gone; otherwise the first palette could pass for
// the second.
void UseTheRulerAndTheTimer(LessonScript& script) {
    script
        .Then(
            "the tool palette opens from the board", [] { return true; },
            ClickAct("EboardWnd_Bottom_MidWnd", "tool"))
        .Then("the palette shows", ShownCheck("KitbagWnd"), ClickAct("KitbagWnd", "Rulerbtn"))
        .Then("the ruler shows", ShownCheck("RulerMainWnd"), ClickAct("RulerMainWnd", "btn_close"))
        .Then(
            "the ruler closes",
            [] { return Shown("RulerMainWnd") == nullptr && Shown("KitbagWnd") == nullptr; },
            ClickAct("EboardWnd_Bottom_MidWnd", "tool"))
        .Then("the palette shows again", ShownCheck("KitbagWnd"),
              ClickAct("KitbagWnd", "TimerWndbtn"))
        .Then(
            "the timer shows at zero",
            [] { return ControlText(Shown("TimerWnd"), "label_timer1_sec") == "00"; },
            ClickAct("TimerWnd", "btn_start"))
        .Then(
            "the stopwatch counts",
            [] {
                const std::string seconds = ControlText(Shown("TimerWnd"), "label_timer1_sec");
                // An empty text means that the window or label is missing, which would otherwise
                // pass as a count other than "00".
                return !seconds.empty() && seconds != "00";
            },
            ClickAct("TimerWnd", "btn_close"))
        .Then("the timer closes", [] { return Shown("TimerWnd") == nullptr; });
}

void CloseTheBoard(LessonScript& script) {
    script
        .Then("the board closes", ShownCheck("EboardWnd_Bottom_RightWnd"),
              ClickAct("EboardWnd_Bottom_RightWnd", "close"))
        .Then("the lecture screen is back",
              [] { return Shown("EboardWnd") == nullptr && LectureScreen() != nullptr; });
}

void AskAQuestion(LessonScript& script, int class_size) {
    // The count is compared as a whole, with full-width brackets: a class of 6 must show "（6/6）",
    // and "（5/6）" keeps waiting. The size passed must therefore equal the number of students who
    // answer, or the step runs into its deadline.
    const std::string all =
        "（" + std::to_string(class_size) + "/" + std::to_string(class_size) + "）";
    script
        .Then("the question window opens from the tool bar", ShownCheck("ClassRightMiddleWnd"),
              ClickAct("ClassRightMiddleWnd", "QuestionBtn"))
        .Then("the question window shows", ShownCheck("AskQuestionWnd"),
              ClickAct("AskQuestionWnd", "btn_answer_start"))
        .Then("the answer window counts the class's answers",
              [all] { return ControlText(Shown("AnswerWnd"), "text_count") == all; });
}

void ExportTheAnswers(LessonScript& script, const std::string& workbook) {
    script
        .Then(
            "the answers are exported from the answer window", [] { return true; },
            ClickAct("AnswerWnd", "btnExport"))
        .Then(
            "the export is reported done",
            [workbook] {
                // The prompt alone is not enough: the workbook must exist too, so the caller can
                // open it after this step. Confirming the prompt clears the way for
                // CloseTheQuestion, which waits until it is gone.
                return Shown("GenericPromptWnd") != nullptr && std::filesystem::exists(workbook);
            },
            ClickAct("GenericPromptWnd", "comfirmBtn"));
}

void CloseTheQuestion(LessonScript& script) {
    script
        .Then(
            "the answer window closes", [] { return Shown("GenericPromptWnd") == nullptr; },
            ClickAct("AnswerWnd", "closebtn"))
        .Then("the lecture screen is back after the question", [] {
            // The question window must have gone along with the answer window, so the next steps
            // start from the bare lecture screen.
            return Shown("AnswerWnd") == nullptr && Shown("AskQuestionWnd") == nullptr &&
                   LectureScreen() != nullptr;
        });
}

// Needs a student's question to arrive during the lesson: the mark on the tool bar is awaited
// first, and no step here causes it.
void ReadTheStudentsQuestion(LessonScript& script, const std::string& question, bool with_picture) {
    script
        .Then(
            "the tool bar marks a new message",
            [] {
                ui::SkinnedWindow* bar = Shown("ClassRightMiddleWnd");
                ui::Control* mark = bar != nullptr ? bar->FindControl("MoreMessageLab") : nullptr;
                return mark != nullptr && mark->IsVisible();
            },
            ClickAct("ClassRightMiddleWnd", "MoreBtn"))
        .Then("the more pop-up shows", ShownCheck("ClassMoreFuncWnd"),
              ClickAct("ClassMoreFuncWnd", "StuQuestionBtn"))
        .Then(
            "the students' questions window lists the question",
            [question, with_picture] {
                ui::SkinnedWindow* w = Shown("StudentQuestionWnd");
                // ShowsText is false for a missing window, so the lookup below it never meets a
                // null pointer.
                if (!ShowsText(w, question)) return false;
                ui::Control* thumb = w->FindControl("button_1");
                // Without a picture the question's text is enough; with one, its thumbnail must
                // also be visible, which may come later than the text.
                return !with_picture || (thumb != nullptr && thumb->IsVisible());
            },
            ClickAct("StudentQuestionWnd", "close"))
        .Then("the students' questions window closes",
              [] { return Shown("StudentQuestionWnd") == nullptr; });
}

// The file's name is matched as a part of a text, so an entry that shows more than the name is
// found too. The window's closing is taken as the sign that the sharing was accepted.
void ShareAFile(LessonScript& script, const std::string& name) {
    script
        .Then("the more pop-up opens for the material sharing", ShownCheck("ClassRightMiddleWnd"),
              ClickAct("ClassRightMiddleWnd", "MoreBtn"))
        .Then("the more pop-up shows its material sharing", ShownCheck("ClassMoreFuncWnd"),
              ClickAct("ClassMoreFuncWnd", "DataShareBtn"))
        .Then("the material sharing window shows", ShownCheck("MaterialShareWnd"),
              ClickAct("MaterialShareWnd", "add"))
        .Then(
            "the added file is listed for sharing",
            [name] { return ShowsText(Shown("MaterialShareWnd"), name); },
            ClickAct("MaterialShareWnd", "share"))
        .Then("the material sharing window closes once shared",
              [] { return Shown("MaterialShareWnd") == nullptr; });
}

// The name must be an entry's whole text here, unlike in ShareAFile.
void SwitchToMaterial(LessonScript& script, const std::string& name) {
    script
        .Then("the material switcher opens", ShownCheck("ClassLowerRightWnd"),
              ClickAct("ClassLowerRightWnd", "SwitchResBtn"))
        .Then(
            "the material switcher lists " + name,
            [name] { return ControlWithText(Shown("SwitchResWnd"), name) != nullptr; },
            [name] {
                ui::SkinnedWindow* w = Shown("SwitchResWnd");
                w->SendNotify(ControlWithText(w, name), "click");
            })
        .Then("the material switcher closes", [] { return Shown("SwitchResWnd") == nullptr; });
}

// The confirmation has the same window title as the export's prompt, so an earlier prompt must be
// closed before these steps, or it would be taken for this one.
void EndTheLesson(LessonScript& script) {
    script
        .Then("the lesson ends from the lecture screen", ShownCheck("ClassLowerLeftWnd"),
              ClickAct("ClassLowerLeftWnd", "MainWndBtn"))
        .Then("the lecture screen asks before it ends", ShownCheck("GenericPromptWnd"),
              ClickAct("GenericPromptWnd", "comfirmBtn"))
        .Then("the main window is back",
              [] { return LectureScreen() == nullptr && MainWindow() != nullptr; });
}

// No step follows the confirmation, because the program's loop may end with it. The script counts
// as finished as soon as this last act begins, since Poll moves on before it acts.
void CloseTheProgram(LessonScript& script) {
    script
        .Then(
            "the program closes from the main window", [] { return MainWindow() != nullptr; },
            [] { EXPECT_TRUE(drive::Click(*MainWindow(), "closeBtn")); })
        .Then("the program asks before it closes", ShownCheck("GenericPromptWnd"),
              ClickAct("GenericPromptWnd", "comfirmBtn"));
}

}  // namespace lesson
