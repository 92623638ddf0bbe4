#pragma once
// The lesson's materials on the console: the four source buttons (the class
// module's source windows append the teacher's choice to m_vecMaterials),
// the host command "BeginClass" that fetches the chosen materials into the
// PC folder behind the waiting box and then begins the lesson, the previous
// lesson's restore, and the add-file dialog that the lecture screen opens
// during the lesson. Every class-module export is looked up by name at each
// call (ShellBindings).
//
// The calls come on the UI thread. The copy and the restore run on a worker
// (one at a time) that touches no window of this process but by posts: it
// changes m_vecMaterials under its mutex, closes the waiting box by name and
// posts WM_BEGIN_CLASS_MSG to the console.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "comm/file_item.h"
#include "platform/win/message_window.h"
#include "platform/win/types.h"

namespace crest::comm {
struct ClassroomState;
}

namespace lectern {

class CBigData;
class MainWndLogic;
class ShellBindings;

// The source buttons' names, which are also m_strSourceName.
inline constexpr const char* kTeachPlanSource = "教学方案";
inline constexpr const char* kLocalComputerSource = "本地电脑";
inline constexpr const char* kUDiskSource = "U盘";
inline constexpr const char* kRecordedCenterSource = "录播中心";

// The tool-use code of the material sources in the lesson record.
inline constexpr const char* kMaterialToolCode = "TOOLT17";

struct LessonMaterialsOptions {
    // The copy's pause before it starts, so that the source window that
    // sent "BeginClass" has gone.
    std::chrono::milliseconds start_pause{20};
};

// What the copy thread works with; taken on the UI thread when it starts.
// The bindings, the reporter and the classroom outlive the thread.
struct MaterialCopyJob {
    ShellBindings* bindings = nullptr;
    CBigData* big_data = nullptr;  // none: no tool use is recorded
    crest::comm::ClassroomState* classroom = nullptr;
    crest::win::Hwnd console = 0;
    std::string source_name;
    std::string pc_folder;
    std::chrono::milliseconds start_pause{0};
    // Cleared just before the post, once the copy's work is done.
    std::atomic<bool>* running = nullptr;
};

// The copy thread's work: the source's copy, download or conversion into
// the PC folder (skipped when its export is missing or the source is
// another), one log line per material with its size (a recorded-centre
// path with its password masked), then the waiting box closed, the end of
// the tool use recorded and WM_BEGIN_CLASS_MSG posted to the console.
void MaterialCopyThreadProc(const MaterialCopyJob& job);

class LessonMaterials {
  public:
    explicit LessonMaterials(MainWndLogic& console, LessonMaterialsOptions options = {});
    // Waits for a copy or restore that still runs.
    ~LessonMaterials();
    LessonMaterials(const LessonMaterials&) = delete;
    LessonMaterials& operator=(const LessonMaterials&) = delete;

    // A source button: empties the materials, records the start of the tool
    // use and opens the source's window over the console.
    void OpenResourceSource(const std::string& source);
    // "BeginClass": with materials, hides the console, shows the waiting box
    // and starts the copy thread; without, logs "选择资料为空!".
    void StartMaterialDownload();
    // "LastCourseBtn": restores the previous lesson's materials behind the
    // waiting box and begins the lesson; none prompts "上一堂课资料为空！".
    void RecoverLastLesson();
    // The lecture screen's add-file dialog over the dimmer "ClassShadowWnd"
    // that covers `owner`; the picked files are appended to `files`. Without
    // the dimmer the dialog is not opened (logged).
    void AddLessonFiles(crest::win::Hwnd owner, const std::string& shown_name,
                        std::vector<crest::FileItem>* files);

    // True while a copy or restore runs.
    bool Busy() const { return busy_; }

  private:
    // True (logged) while a copy or restore still runs: the request is dropped.
    bool RefusedWhileBusy() const;
    // Runs `work` on the worker, after the one before has been joined;
    // `work` clears busy_ once it has nothing left but its posts.
    void StartWorker(std::function<void()> work);
    crest::win::Lresult OnNotice(crest::win::Message& m);
    // The restore found no materials (posted by the worker).
    void OnNothingRestored();

    MainWndLogic& console_;
    LessonMaterialsOptions options_;
    std::atomic<bool> busy_{false};
    std::thread worker_;
    // The worker's word back to the UI thread.
    std::unique_ptr<crest::win::MessageWindow> notices_;
};

}  // namespace lectern
