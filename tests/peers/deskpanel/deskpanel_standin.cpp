// The class module's stand-in. Each export appends one record to
// $CRESTHALL_DESKPANEL_RECORD (recorder/record_line.h): its name, then its
// arguments as texts (windows and threads as numbers, flags 1 or 0, a vector
// as its entries joined by '|', files by their names). "Normal" of
// ShowEBoardWnd opens two plain windows titled "NormalPenWnd" and
// "NormalEpenWnd" (shown and hidden by ShowEPenWnd and HideEPenWnd, closed by
// CloseEBoardWnd). SaveClass, GetSaveClassInfo and RecoverClass answer
// $CRESTHALL_DESKPANEL_RESULT (1 by default); with it 1 the last two fill
// their out arguments ("课程", "ftp/path", "point", "remark"; one file
// "saved.txt"). With $CRESTHALL_DESKPANEL_THROW set, UpLoadClassFile and
// SaveClass throw.

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "deskpanel/exports.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "recorder/record_line.h"

namespace {

namespace win = crest::win;
using Files = std::vector<crest::FileItem>;

// Owns the windows that ShowEBoardWnd opens. CloseEBoardWnd does not take entries out, so each
// walk over the list checks hwnd() against 0 before using it. There is no lock, which is why the
// exports that touch it belong on one thread.
std::vector<std::unique_ptr<win::MessageWindow>> g_pen_windows;  // UI thread only

// The variable is read again at each call, so a test can change the record file between two
// exports. Unset or empty means that nothing is written, and the export still does the rest of its
// work.
void Record(std::vector<std::string> fields) {
    const char* file = std::getenv("CRESTHALL_DESKPANEL_RECORD");
    if (file != nullptr && *file != '\0') crest::recorder::AppendRecord(file, fields);
}

// A std::string must not be built from a null pointer, so null becomes "(null)". That also keeps
// it apart from an empty text in the record.
std::string Text(const char* text) { return text != nullptr ? text : "(null)"; }
std::string Flag(bool flag) { return flag ? "1" : "0"; }

// {"a", "b"} gives "a|b". An empty vector gives an empty field and a null pointer "(null)", so a
// reader of the record can tell the two apart.
std::string Joined(const std::vector<std::string>* texts) {
    std::string out;
    if (texts == nullptr) return "(null)";
    for (const std::string& t : *texts) out += (out.empty() ? "" : "|") + t;
    return out;
}

// Works as Joined does, on the Name of each file. The other members of a FileItem do not reach the
// record.
std::string Names(const Files* files) {
    std::string out;
    if (files == nullptr) return "(null)";
    for (const crest::FileItem& f : *files) out += (out.empty() ? "" : "|") + f.Name;
    return out;
}

// atoi gives 0 for a text that does not start with a number. GetSaveClassInfo and RecoverClass
// then leave their out arguments as they were, since they fill them for exactly 1.
int Result() {
    const char* value = std::getenv("CRESTHALL_DESKPANEL_RESULT");
    return value != nullptr && *value != '\0' ? std::atoi(value) : 1;
}

// The presence of the variable decides, not its value: set to "0" or to nothing, it still throws.
// Callers record first, so a call that throws is in the record too.
void ThrowIfTold(const char* what) {
    if (std::getenv("CRESTHALL_DESKPANEL_THROW") != nullptr) throw std::runtime_error(what);
}

// The window's handler passes its messages straight to DefWindowProc. The list takes ownership at
// the end, which keeps the window object alive after this function returns.
void OpenPenWindow(const char* title) {
    auto window =
        std::make_unique<win::MessageWindow>(win::WindowSpec::Of("StandInPen", title),
                                             [](win::Message& m) { return win::DefWindowProc(m); });
    win::ShowWindow(window->hwnd(), true);
    g_pen_windows.push_back(std::move(window));
}

void ShowPenWindows(bool show) {
    for (const auto& window : g_pen_windows)
        if (window->hwnd() != 0) win::ShowWindow(window->hwnd(), show);
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void LogFilePath(const char* folder) {
    Record({"LogFilePath", Text(folder)});
}

// Each "Normal" call adds two more windows to the list, since nothing here empties it. Other modes
// are recorded and open nothing.
__attribute__((visibility("default"))) void ShowEBoardWnd(win::Hwnd owner, const char* mode,
                                                          const char* folder, win::ThreadId thread,
                                                          bool group) {
    Record({"ShowEBoardWnd", std::to_string(owner), Text(mode), Text(folder),
            std::to_string(thread), Flag(group)});
    // The null test must come first, because the comparison builds a std::string from `mode`. The
    // match is exact, so "normal" opens no window.
    if (mode != nullptr && std::string(mode) == "Normal") {
        OpenPenWindow("NormalPenWnd");
        OpenPenWindow("NormalEpenWnd");
    }
}

// Posts the close message and does not wait for it: the windows can still exist when this returns,
// until their thread handles its messages.
__attribute__((visibility("default"))) int CloseEBoardWnd() {
    Record({"CloseEBoardWnd"});
    for (const auto& window : g_pen_windows)
        if (window->hwnd() != 0) win::PostMessage(window->hwnd(), win::kWmClose);
    return 0;
}

// A separate export from CloseEBoardWnd, told apart by the small 'b' and the trailing underscore.
// It records its own name and leaves the pen windows alone.
__attribute__((visibility("default"))) int CloseEboardWnd_() {
    Record({"CloseEboardWnd_"});
    return 0;
}

// Answers true even when no pen window has been opened; the same holds for HideEPenWnd.
__attribute__((visibility("default"))) bool ShowEPenWnd() {
    Record({"ShowEPenWnd"});
    ShowPenWindows(true);
    return true;
}

__attribute__((visibility("default"))) bool HideEPenWnd() {
    Record({"HideEPenWnd"});
    ShowPenWindows(false);
    return true;
}

// The fields follow the parameter order, so the thread comes after the eight texts and before the
// flag. A test that compares records relies on these positions.
__attribute__((visibility("default"))) void ShowRollCallWnd(win::Hwnd parent, const char* s1,
                                                            const char* s2, const char* s3,
                                                            const char* s4, const char* s5,
                                                            const char* s6, const char* s7,
                                                            const char* s8, win::ThreadId thread,
                                                            bool allow_class_change) {
    Record({"ShowRollCallWnd", std::to_string(parent), Text(s1), Text(s2), Text(s3), Text(s4),
            Text(s5), Text(s6), Text(s7), Text(s8), std::to_string(thread),
            Flag(allow_class_change)});
}

__attribute__((visibility("default"))) int CloseRollCallWnd() {
    Record({"CloseRollCallWnd"});
    return 0;
}

// Here the thread is the second argument, right after the parent, unlike in ShowRollCallWnd.
// `texts` and `files` each become one joined field.
__attribute__((visibility("default"))) void MaterialShare(
    win::Hwnd parent, win::ThreadId thread, const char* s1, const char* s2, const char* s3,
    const char* s4, const char* s5, const std::vector<std::string>* texts, const Files* files) {
    Record({"MaterialShare", std::to_string(parent), std::to_string(thread), Text(s1), Text(s2),
            Text(s3), Text(s4), Text(s5), Joined(texts), Names(files)});
}

// All items go into a single field, such as "Ann:Why?|Bob:How?". A null pointer gives an empty
// field, the same as an empty vector, and not the "(null)" of Joined.
__attribute__((visibility("default"))) void StudentQuestion(
    win::Hwnd parent, const std::vector<crest::StudentQuestionItem>* items) {
    std::string questions;
    if (items != nullptr) {
        for (const auto& item : *items)
            questions += (questions.empty() ? "" : "|") + item.sStudentName + ":" + item.sQuestion;
    }
    Record({"StudentQuestion", std::to_string(parent), questions});
}

__attribute__((visibility("default"))) void UpLoadClassFile(
    const char* web, const char* host, const char* user, const char* password, const char* port,
    const char* teacher, const char* class_name, const Files* files, const char* folder) {
    Record({"UpLoadClassFile", Text(web), Text(host), Text(user), Text(password), Text(port),
            Text(teacher), Text(class_name), Names(files), Text(folder)});
    // Comes after Record, so the test finds the arguments of the failed call in the record.
    ThrowIfTold("UpLoadClassFile");
}

__attribute__((visibility("default"))) int SaveClass(
    const char* web, const char* host, const char* user, const char* password, const char* port,
    const char* teacher, const char* class_name, const char* lesson_time, const char* first_file,
    const Files* files, const char* folder) {
    Record({"SaveClass", Text(web), Text(host), Text(user), Text(password), Text(port),
            Text(teacher), Text(class_name), Text(lesson_time), Text(first_file), Names(files),
            Text(folder)});
    // The throw comes before the result is looked up, so with both variables set the caller gets
    // the exception and no return value.
    ThrowIfTold("SaveClass");
    return Result();
}

// The record holds just the three inputs. With the result 1 all four out pointers are written
// without a null test, so the caller must pass valid ones.
__attribute__((visibility("default"))) int GetSaveClassInfo(
    const char* web, const char* teacher, const char* class_name, std::string* course_name,
    std::string* ftp_path, std::string* store_point, std::string* remark) {
    Record({"GetSaveClassInfo", Text(web), Text(teacher), Text(class_name)});
    const int result = Result();
    if (result == 1) {
        *course_name = "课程";
        *ftp_path = "ftp/path";
        *store_point = "point";
        *remark = "remark";
    }
    return result;
}

__attribute__((visibility("default"))) int RecoverClass(const char* web, const char* host,
                                                        const char* user, const char* password,
                                                        const char* port, const char* teacher,
                                                        const char* class_name, const char* folder,
                                                        const char* local, Files* files) {
    // The last field is the number of files on entry, taken before the push below: an empty vector
    // is recorded as "0" although it comes back with one file. A null pointer is recorded as "0"
    // too.
    Record({"RecoverClass", Text(web), Text(host), Text(user), Text(password), Text(port),
            Text(teacher), Text(class_name), Text(folder), Text(local),
            std::to_string(files != nullptr ? files->size() : 0)});
    const int result = Result();
    if (result == 1 && files != nullptr) files->push_back({"1", "0", "saved.txt", local, ""});
    return result;
}

}  // extern "C"

// The stand-in's exports have the types the teacher program binds.
static_assert(std::is_same_v<decltype(LogFilePath), LogFilePathFn>);
// Names with C linkage carry no parameter types, so a signature that drifted from exports.h would
// still be found by name and then be called with wrong arguments. These checks turn that into a
// compile error. decltype of a function is a function type, so the Fn names must be function types
// and not pointers.
static_assert(std::is_same_v<decltype(ShowEBoardWnd), ShowEBoardWndFn>);
static_assert(std::is_same_v<decltype(CloseEBoardWnd), CloseEBoardWndFn>);
static_assert(std::is_same_v<decltype(CloseEboardWnd_), CloseEboardWnd_Fn>);
static_assert(std::is_same_v<decltype(ShowEPenWnd), ShowEPenWndFn>);
static_assert(std::is_same_v<decltype(HideEPenWnd), HideEPenWndFn>);
static_assert(std::is_same_v<decltype(ShowRollCallWnd), ShowRollCallWndFn>);
static_assert(std::is_same_v<decltype(CloseRollCallWnd), CloseRollCallWndFn>);
static_assert(std::is_same_v<decltype(MaterialShare), MaterialShareFn>);
static_assert(std::is_same_v<decltype(StudentQuestion), StudentQuestionFn>);
static_assert(std::is_same_v<decltype(UpLoadClassFile), UpLoadClassFileFn>);
static_assert(std::is_same_v<decltype(SaveClass), SaveClassFn>);
static_assert(std::is_same_v<decltype(GetSaveClassInfo), GetSaveClassInfoFn>);
static_assert(std::is_same_v<decltype(RecoverClass), RecoverClassFn>);
