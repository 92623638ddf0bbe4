#pragma once
// The teacher's steps of a lesson, for the lesson test:
// each appends to a LessonScript what the teacher waits for and does, by
// the windows' titles and control names.

#include <QImage>
#include <string>
#include <vector>

#include "lesson_script.h"
#include "platform/win/types.h"

namespace crest::ui {
class Control;
class SkinnedWindow;
}  // namespace crest::ui
namespace lectern {
class CMainWnd;
}

namespace lesson {

// The demo account of the platform peer and its class.
inline constexpr const char* kTeacherAccount = "teacher01";
inline constexpr const char* kTeacherPassword = "123456";
inline constexpr const char* kTeacherName = "王老师";
inline constexpr const char* kClassName = "七年级1班语文";
inline constexpr const char* kLectureTitle = "课堂讲解";

crest::ui::SkinnedWindow* ShownByClass(const std::string& class_name);
crest::ui::SkinnedWindow* Shown(const std::string& title);
lectern::CMainWnd* MainWindow();
std::string ControlText(crest::ui::SkinnedWindow* w, const std::string& name);
// Whether a control of `w` shows `text`.
bool ShowsText(crest::ui::SkinnedWindow* w, const std::string& text);
// Clicks `control` in the shown window titled `title`; a failure when either is missing.
void ClickIn(const std::string& title, const std::string& control);
// The same as a step's parts: the window titled `title` is shown; a click
// on `control` in it.
LessonScript::Check ShownCheck(const std::string& title);
LessonScript::Act ClickAct(const std::string& title, const std::string& control);

// What the program shows now, as one picture: its shown windows drawn where
// they stand, the lowest first.
QImage ScreenPicture();

// The login window: the account and password typed, the login clicked.
void LogInThroughTheWindow(LessonScript& script);
// The main window shows the teacher logged in; the course panel lists the
// class, which is chosen.
void ChooseTheClass(LessonScript& script);
// The lesson begins from the main window; the lecture screen shows.
void BeginTheLesson(LessonScript& script);
// The lesson begins on material from the local computer: the main window's
// local picker opens, the desktop's `files` are chosen (by name) and the
// class begins with them; the lecture screen shows.
void BeginTheLessonWith(LessonScript& script, const std::vector<std::string>& files);
// The control of `w` (or any below it) whose text is `text`; null when none.
crest::ui::Control* ControlWithText(crest::ui::SkinnedWindow* w, const std::string& text);

// The blackboard from the lecture screen's tool bar: a stroke on its first
// page (which `page` then names).
struct Board {
    std::vector<crest::win::Hwnd> pages_before;
    crest::win::Hwnd page = 0;
};
void WriteOnTheBoard(LessonScript& script, Board& board);
// A second page, which the board turns to.
void AddABoardPage(LessonScript& script);
// The ruler and the timer from the board's tool palette: the ruler opens and
// closes, the stopwatch runs a second and closes.
void UseTheRulerAndTheTimer(LessonScript& script);
// The board closes; the lecture screen is back.
void CloseTheBoard(LessonScript& script);

// A question from the lecture screen's tool bar, started as it stands (one
// single choice); the answer window then counts `class_size` answers.
void AskAQuestion(LessonScript& script, int class_size);
// The answers exported to a workbook: the file dialog must answer `workbook`.
void ExportTheAnswers(LessonScript& script, const std::string& workbook);
// The answer window closes; the lecture screen is back.
void CloseTheQuestion(LessonScript& script);

// A student's question reaches the tool bar (its message mark shows); the
// students' questions window opens from the "more" pop-up and lists it (with
// the thumbnail of its picture, when `with_picture`); it closes.
void ReadTheStudentsQuestion(LessonScript& script, const std::string& question,
                             bool with_picture = false);
// The lesson's material `name` is shown through the lower tool bar's
// material switcher.
void SwitchToMaterial(LessonScript& script, const std::string& name);

// The material sharing from the "more" pop-up: a file is added (the file
// dialog must answer it) and, once listed by `name`, shared with the class;
// the window closes.
void ShareAFile(LessonScript& script, const std::string& name);

// The lesson ends from the lecture screen; the main window is back. Then the
// program closes (confirmed).
void EndTheLesson(LessonScript& script);
void CloseTheProgram(LessonScript& script);

}  // namespace lesson
