#include "console/lesson_materials.h"

#include <glog/logging.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "comm/classroom_state.h"
#include "comm/message_ids.h"
#include "common/log/mask.h"
#include "common/titles/window_titles.h"
#include "console/console_messages.h"
#include "console/main_wnd_logic.h"
#include "console/shell_bindings.h"
#include "console/tool_windows.h"
#include "platform/thread/named_thread.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/processes.h"
#include "webservices/big_data.h"

namespace lectern {
namespace {

namespace win = crest::win;
using Files = std::vector<crest::FileItem>;

constexpr const char* kNotLoaded = "LoadLibrary Deskpanel.dll FAILED!";
constexpr const char* kNoMaterials = "选择资料为空!";
constexpr const char* kLoadingText = "正在加载资料，请稍候...";
constexpr MainControl kCoverControl = MainControl::BkControl;

// The worker's notice: the restore found nothing.
constexpr win::MessageId kNothingRestoredNotice = win::kWmUser + 1;

// One source's fetch into the PC folder.
struct CopyStep {
    const char* sources[2];
    const char* log;
    const char* export_name;
    std::optional<int> (ShellBindings::*call)(Files&, const std::string&);
    const char* success;
    const char* failure;
};

constexpr CopyStep kCopySteps[] = {
    {{kLocalComputerSource, kUDiskSource},
     "本地电脑、U盘文件下载！",
     "FileCopyAndConversion",
     &ShellBindings::CallFileCopyAndConversion,
     "文件复制与转换成网页成功！",
     "文件复制与转换成网页失败！"},
    {{kTeachPlanSource, kTeachPlanSource},
     "教学方案、我的空间文件下载！",
     "DownloadFileFromPersonDiskAndConversion",
     &ShellBindings::CallDownloadFileFromPersonDiskAndConversion,
     "下载我的空间资料并转换成功！",
     "下载我的空间资料并转换失败！"},
    {{kRecordedCenterSource, kRecordedCenterSource},
     "录播中心文件下载！",
     "DownloadFilesFromRecordedCenter",
     &ShellBindings::CallDownloadFilesFromRecordedCenter,
     "下载录播中心资料成功！",
     "下载录播中心资料失败！"},
};

const CopyStep* StepOf(const std::string& source) {
    for (const CopyStep& step : kCopySteps)
        if (source == step.sources[0] || source == step.sources[1]) return &step;
    return nullptr;
}

// Runs `step` on `files` when the module has its export; the result is logged.
void RunCopyStep(ShellBindings& bindings, const CopyStep& step, Files& files,
                 const std::string& folder, bool log_source) {
    if (!bindings.HasDeskpanelExport(step.export_name)) return;
    if (log_source) LOG(INFO) << step.log;
    const std::optional<int> result = (bindings.*step.call)(files, folder);
    if (!result) return;
    if (*result == 1) {
        LOG(INFO) << step.success;
    } else {
        LOG(ERROR) << step.failure;
    }
}

// The copy of the materials, and their write-back, under the list's mutex.
Files TakeMaterials(crest::comm::ClassroomState& classroom) {
    std::lock_guard lock(classroom.materials_mutex);
    return classroom.m_vecMaterials;
}

void PutMaterials(crest::comm::ClassroomState& classroom, Files files) {
    std::lock_guard lock(classroom.materials_mutex);
    classroom.m_vecMaterials = std::move(files);
}

// One line per material; the password of a recorded-centre path never
// reaches the log.
void LogMaterials(const Files& files) {
    LOG(INFO) << "图片转换！";
    for (const crest::FileItem& item : files) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(item.Path, error);
        LOG(INFO) << "资料信息：" << crest::log::MaskRecordedCenterPath(item.Path) << "  资料大小："
                  << (error ? 0 : size);
    }
}

}  // namespace

void MaterialCopyThreadProc(const MaterialCopyJob& job) {
    if (job.start_pause.count() > 0) std::this_thread::sleep_for(job.start_pause);
    Files files = TakeMaterials(*job.classroom);
    if (const CopyStep* step = StepOf(job.source_name)) {
        RunCopyStep(*job.bindings, *step, files, job.pc_folder, true);
        PutMaterials(*job.classroom, files);
    }
    LogMaterials(files);
    CloseWindowByName(crest::titles::kGenericWaiting);
    // Recorded before the post: the lesson that begins may send the record.
    if (job.big_data != nullptr) job.big_data->RecordToolUse(2, kMaterialToolCode);
    if (job.running != nullptr) *job.running = false;
    win::PostMessage(job.console, crest::comm::WM_BEGIN_CLASS_MSG);
}

LessonMaterials::LessonMaterials(MainWndLogic& console, LessonMaterialsOptions options)
    : console_(console), options_(options) {
    notices_ = std::make_unique<win::MessageWindow>(
        win::WindowSpec::Of("LessonMaterials", "LessonMaterialsNotices"),
        [this](win::Message& m) { return OnNotice(m); });
}

LessonMaterials::~LessonMaterials() {
    if (worker_.joinable()) worker_.join();
}

bool LessonMaterials::RefusedWhileBusy() const {
    if (busy_) LOG(ERROR) << "资料仍在加载，本次请求未执行！";
    return busy_;
}

void LessonMaterials::StartWorker(std::function<void()> work) {
    if (worker_.joinable()) worker_.join();
    busy_ = true;
    worker_ = crest::thread::StartNamed("lesson-files", std::move(work));
}

win::Lresult LessonMaterials::OnNotice(win::Message& m) {
    if (m.id == kNothingRestoredNotice) {
        OnNothingRestored();
        return 0;
    }
    return win::DefWindowProc(m);
}

void LessonMaterials::OpenResourceSource(const std::string& source) {
    ShellBindings& bindings = console_.Bindings();
    if (!bindings.IsDeskpanelLoaded()) {
        LOG(ERROR) << kNotLoaded;
        return;
    }
    console_.Console().EditLesson([&](LessonFields& l) { l.m_strSourceName = source; });
    console_.View().SetControlVisible(kCoverControl, true);
    crest::comm::ClassroomState& classroom = console_.Classroom();
    {
        std::lock_guard lock(classroom.materials_mutex);
        classroom.m_vecMaterials.clear();
    }
    if (CBigData* big_data = console_.BigData()) big_data->RecordToolUse(1, kMaterialToolCode);

    // The source windows are modeless and append to the list later, on this
    // thread; the list lives as long as the console.
    Files* materials = &classroom.m_vecMaterials;
    const win::Hwnd owner = console_.ConsoleWindow();
    const PlatformFields& platform = console_.Console().platform;
    const UserInfo& user = console_.Console().login.m_user;
    if (source == kTeachPlanSource) {
        LOG(INFO) << "打开教学方案！";
        TeachPlanContext context;
        context.platform_ip = platform.m_strWebServiceIP;
        context.platform_port = platform.m_strWebServicePort;
        context.token = user.Token;
        context.user_id = user.UserID;
        for (const SubjectInfo& s : console_.Console().course.m_vecSubjects)
            context.subjects.emplace_back(s.SubjectID, s.SubjectName);
        {
            std::lock_guard lock(classroom.course_mutex);
            context.subject_id = classroom.course.m_strSubjectID;
        }
        context.school_id = user.SchoolID;
        bindings.CallTeachPlan(owner, context, materials);
    } else if (source == kLocalComputerSource) {
        LOG(INFO) << "打开本地电脑！";
        bindings.CallLocalComputer(owner, materials);
    } else if (source == kUDiskSource) {
        LOG(INFO) << "打开U盘！";
        bindings.CallUDisk(owner, materials);
    } else if (source == kRecordedCenterSource) {
        LOG(INFO) << "打开录播中心！";
        bindings.CallRecordedCenter(owner, platform.m_strWebBase, user.UserID, materials);
    }
}

void LessonMaterials::StartMaterialDownload() {
    if (!console_.Bindings().IsDeskpanelLoaded()) {
        LOG(ERROR) << kNotLoaded;
        return;
    }
    LOG(INFO) << "开始下载资料！";
    console_.View().SetControlVisible(kCoverControl, false);
    CloseWindowByName(crest::titles::kTeachPlan);
    const bool empty = [&] {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        return console_.Classroom().m_vecMaterials.empty();
    }();
    if (empty) {
        LOG(INFO) << kNoMaterials;
        return;
    }
    if (RefusedWhileBusy()) return;
    MaterialCopyJob job;
    job.bindings = &console_.Bindings();
    job.big_data = console_.BigData();
    job.classroom = &console_.Classroom();
    job.console = console_.ConsoleWindow();
    job.source_name = console_.Console().lesson.m_strSourceName;
    job.pc_folder = console_.Console().platform.m_folders.PC;
    job.start_pause = options_.start_pause;
    job.running = &busy_;
    console_.View().ShowConsole(false);
    GetToolWindowFactory()->ShowWaitingBox(kLoadingText);
    StartWorker([job] { MaterialCopyThreadProc(job); });
}

void LessonMaterials::RecoverLastLesson() {
    if (!console_.CheckLoggedIn()) return;
    if (RefusedWhileBusy()) return;
    const PlatformFields& platform = console_.Console().platform;
    ShellBindings* bindings = &console_.Bindings();
    crest::comm::ClassroomState* classroom = &console_.Classroom();
    const win::Hwnd console = console_.ConsoleWindow();
    const win::Hwnd notices = notices_->hwnd();
    const std::string web_base = platform.m_strWebBase;
    const FtpServerInfo ftp = platform.m_ftpServer;
    const std::string user_id = console_.Console().login.m_user.UserID;
    const std::string class_name = console_.Console().course.m_strComboClass;
    const std::string pc_folder = platform.m_folders.PC;

    console_.View().ShowConsole(false);
    GetToolWindowFactory()->ShowWaitingBox(kLoadingText);
    StartWorker([=, this] {
        Files files;
        bindings->CallRecoverClass(web_base, ftp.Url, ftp.UserName, ftp.UserPwd, user_id,
                                   class_name, pc_folder, files);
        if (files.empty()) {
            busy_ = false;
            win::PostMessage(notices, kNothingRestoredNotice);
            return;
        }
        RunCopyStep(*bindings, kCopySteps[0], files, pc_folder, false);
        PutMaterials(*classroom, files);
        LogMaterials(files);
        // The box goes before the lesson begins, as after the copy.
        CloseWindowByName(crest::titles::kGenericWaiting);
        busy_ = false;
        win::PostMessage(console, crest::comm::WM_BEGIN_CLASS_MSG);
    });
}

void LessonMaterials::OnNothingRestored() {
    CloseWindowByName(crest::titles::kGenericWaiting);
    console_.View().ShowConsole(true);
    console_.View().ShowPrompt(console_.ConsoleWindow(), "上一堂课资料为空！", kTipIcon, kKnownText,
                               kKnownText, kSingleCentredButton);
    LOG(INFO) << kNoMaterials;
}

void LessonMaterials::AddLessonFiles(win::Hwnd owner, const std::string& shown_name,
                                     std::vector<crest::FileItem>* files) {
    ShellBindings& bindings = console_.Bindings();
    if (!bindings.IsDeskpanelLoaded()) {
        LOG(ERROR) << kNotLoaded;
        return;
    }
    if (!bindings.HasDeskpanelExport("AddFile")) return;
    const win::Hwnd shadow =
        GetToolWindowFactory()->ShowShadowWindow(owner, crest::titles::kClassShadow);
    if (shadow == 0 || !win::IsWindow(shadow)) {
        LOG(ERROR) << "添加资料：遮罩窗口" << crest::titles::kClassShadow
                   << "未能显示，添加资料窗口未打开！";
        return;
    }
    const PlatformFields& platform = console_.Console().platform;
    const UserInfo& user = console_.Console().login.m_user;
    AddFileContext context;
    context.platform_base =
        "http://" + platform.m_strWebServiceIP + ":" + platform.m_strWebServicePort + "/";
    context.web_base = platform.m_strWebBase;
    context.token = user.Token;
    context.user_id = user.UserID;
    context.pc_folder = platform.m_folders.PC;
    context.shown_name = shown_name;
    bindings.CallAddFile(shadow, files, context);
    CloseWindowByName(crest::titles::kClassShadow);
}

}  // namespace lectern
