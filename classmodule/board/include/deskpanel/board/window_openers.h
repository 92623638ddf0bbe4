#pragma once
// The seam between the exports and the windows they open: one opener per
// window kind. An export does its own steps (log lines, the selection
// emptied, the place computed, an existing window reused) and then hands a
// request to the opener of its window, which makes the window there and,
// for a modal kind, runs it until it closes.
//
// The window libraries fill the openers they build (InstallBoardOpeners,
// InstallMaterialOpeners); an opener left empty means the window is not in
// this build, and its export logs that and returns as it does when no window
// can be made. Tests put recording openers in their place. UI thread only.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/records/student_question_item.h"
#include "deskpanel/records.h"
#include "platform/win/types.h"

namespace deskpanel {

// Where a window goes. An all-zero rect: the skin's size at the default
// position, then centred on its owner.
struct WindowPlace {
    crest::win::Hwnd owner = 0;
    crest::win::Rect rect{};
    bool topmost = false;
};

struct EboardRequest {
    WindowPlace place;  // no owner, the whole screen, the normal band
    crest::win::ThreadId hostThreadId = 0;
    bool groupTeaching = false;
};

// The Normal pen's canvas (title "NormalPenWnd"), shown with activation.
struct PenCanvasRequest {
    WindowPlace place;  // owned by the export's owner, the whole screen
};

// The Normal pen's tool bar (title "NormalEpenWnd"), owned by the canvas.
struct NormalPenBarRequest {
    WindowPlace place;  // topmost, NormalPenBarRect
    crest::win::ThreadId hostThreadId = 0;
};

struct DesktopPenRequest {
    WindowPlace place;  // no owner, topmost, the whole screen
    crest::win::ThreadId hostThreadId = 0;
};

// The roll call's eight texts in the order the host passes them (s1 the
// platform's base address, s5 the course-class ID, s6 its name).
struct RollCallTexts {
    std::string s1, s2, s3, s4, s5, s6, s7, s8;
    bool operator==(const RollCallTexts&) const = default;
};

struct RollCallRequest {
    WindowPlace place;  // owned by the parent, the whole screen
    RollCallTexts texts;
    crest::win::ThreadId hostThreadId = 0;
    bool allowClassChange = false;
};

struct StudentQuestionRequest {
    WindowPlace place;  // owned by the parent, default position, then centred
    std::vector<crest::StudentQuestionItem> items;
};

// LocalComputerWnd and UDiskWnd: the window appends to the host's list
// while it is open.
struct PickerRequest {
    WindowPlace place;  // 880 x 550 centred on the host main window
    std::vector<FileItem>* hostList = nullptr;
};

struct RecordedCenterRequest {
    WindowPlace place;
    std::string a, b;
    std::vector<FileItem>* hostList = nullptr;
};

struct TeachPlanRequest {
    WindowPlace place;  // 960 x 631 centred on the host main window
    std::string a, b, c, d;
    std::vector<std::pair<std::string, std::string>> subjects;
    std::string e, f;
    std::vector<FileItem>* hostList = nullptr;
};

// MySpaceWnd and DigitalResourceWnd: modal; what the teacher chose is in
// SelectedMaterials when the window has closed.
struct AccountPickerRequest {
    WindowPlace place;
    std::string a, b;
};

struct AddFileRequest {
    WindowPlace place;  // 1049 x 690 centred on the screen
    std::string s1, s2, s3, s4, s5, s6;
};

// The window reports to its owner, the parent the host passed.
struct LocalMaterialRequest {
    WindowPlace place;  // owned by the parent, default position, then centred
    std::string a;
};

struct MaterialShareRequest {
    WindowPlace place;  // owned by its mask, default position, centred and shown
    crest::win::ThreadId hostThreadId = 0;
    std::string s1, s2, s3, s4, s5;
    std::vector<std::string> students;
    std::vector<FileItem> files;
};

// PreviewWnd: modal, 880 x 562 centred on the screen.
struct PreviewRequest {
    WindowPlace place;
    std::string name;  // the display name the host passed
    std::string path;  // the converted page, or the file itself
    int mode = 0;
};

// Openers of modeless windows return the window made (0: none); openers of
// modal windows return when their window has closed.
struct WindowOpeners {
    std::function<crest::win::Hwnd(const EboardRequest&)> eboard;
    std::function<crest::win::Hwnd(const PenCanvasRequest&)> penCanvas;
    std::function<crest::win::Hwnd(crest::win::Hwnd canvas, const NormalPenBarRequest&)>
        normalPenBar;
    std::function<crest::win::Hwnd(const DesktopPenRequest&)> desktopPen;
    std::function<crest::win::Hwnd(const RollCallRequest&)> rollCall;
    std::function<void(const StudentQuestionRequest&)> studentQuestion;
    std::function<crest::win::Hwnd(const PickerRequest&)> localComputer;
    std::function<crest::win::Hwnd(const PickerRequest&)> uDisk;
    std::function<crest::win::Hwnd(const RecordedCenterRequest&)> recordedCenter;
    std::function<crest::win::Hwnd(const TeachPlanRequest&)> teachPlan;
    std::function<void(const AccountPickerRequest&)> mySpace;
    std::function<void(const AccountPickerRequest&)> digitalResource;
    std::function<void(const AddFileRequest&)> addFile;
    std::function<crest::win::Hwnd(const LocalMaterialRequest&)> localMaterial;
    std::function<crest::win::Hwnd(const MaterialShareRequest&)> materialShare;
    std::function<void(const PreviewRequest&)> preview;
};

}  // namespace deskpanel
