#include "console/host_commands.h"

#include <glog/logging.h>

#include <filesystem>

#include "base/text_helpers.h"
#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "comm/outside_names.h"
#include "comm/window_posts.h"
#include "common/titles/window_titles.h"
#include "console/cast_area.h"
#include "console/course_panel_rules.h"
#include "console/lecture_screen.h"
#include "console/main_wnd_logic.h"
#include "console/tool_area.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/comm_log.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;

constexpr const char* kLogTitle = "接收窗口消息：";

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void HostCommands::AddMaterial(const std::string& id, const std::string& source,
                               const std::string& name, const std::string& path) {
    crest::comm::ClassroomState& classroom = console_.Classroom();
    std::lock_guard lock(classroom.materials_mutex);
    classroom.m_vecMaterials.push_back({id, source, name, path, {}});
}

void HostCommands::ShowAddedMaterial(const std::string& name, const std::string& path,
                                     const std::string& source) {
    LectureScreen* lecture = console_.ClassWnd();
    if (lecture == nullptr) {
        win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_BEGIN_CLASS_MSG);
        return;
    }
    const PlatformFields platform = console_.Console().CopyPlatform();
    console_.Bindings().CallUpLoadClassFile(
        platform.m_strWebBase, platform.m_ftpServer.Url, platform.m_ftpServer.UserName,
        platform.m_ftpServer.UserPwd, console_.Console().login.m_user.UserID,
        console_.Console().course.m_strComboClass, {{name, source, name, path, {}}});
    lecture->OpenContentFile(path, name);
    lecture->UpdateResourceCount();
    if (crest::comm::CCommunicate* hub = console_.Hub()) hub->SendGeneralFileList();
}

void HostCommands::Logged(const HostText& text) { WriteCommLog(kLogTitle, text.text); }

bool HostCommands::Forwarded(const HostText& text) {
    if (!text.group_on) return false;
    console_.Bindings().CallNotifyToViewdeck(text.text);
    return true;
}

bool HostCommands::MaterialsEmpty() {
    std::lock_guard lock(console_.Classroom().materials_mutex);
    return console_.Classroom().m_vecMaterials.empty();
}

void HostCommands::HideEBoard(const HostText& t) {
    Logged(t);
    if (Forwarded(t)) return;
    if (t.lecture != nullptr) {
        t.lecture->ReturnToClass("");
        t.lecture->RaiseToolStrips();
    } else {
        console_.View().ShowConsole(true);
    }
    if (MaterialsEmpty()) SwitchConsolePremiumRecording(console_, 2);
}

void HostCommands::ScreenCapture(const HostText& t) {
    if (!t.group_on && t.count() != 3) return;
    Logged(t);
    if (Forwarded(t)) return;
    const std::string& path = t.fields[2];
    if (t.lecture != nullptr) {
        t.lecture->ReturnToClass(path);
    } else if (!path.empty()) {
        const std::string name = FileNameOf(path);
        AddMaterial(name, "5", name, path);
        win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_BEGIN_CLASS_MSG);
    } else {
        console_.View().ShowConsole(true);
    }
}

void HostCommands::DesktopPen(const HostText& t) {
    if (!t.group_on && t.count() != 3) return;
    Logged(t);
    if (Forwarded(t)) return;
    const std::string& path = t.fields[2];
    const std::string name = FileNameOf(path);
    AddMaterial(name, "5", name, path);
    if (t.lecture != nullptr) t.lecture->ReturnToClass("");
    ShowAddedMaterial(name, path, "5");
}

void HostCommands::UploadPhoto(const HostText& t) {
    const std::string download = console_.Console().CopyPlatform().m_folders.DownLoad;
    if (t.group_on) {
        if (t.count() < 3) return;
        console_.Bindings().CallNotifyToViewdeck("T|UploadPhoto|" + download + "/" + t.fields[2]);
        return;
    }
    if (t.count() != 3) return;
    const std::string& file = t.fields[2];
    const std::string path = crest::comm::FileInFolder(download, file);
    if (path.empty()) {
        LOG(ERROR) << "UploadPhoto: the name is no plain file name: " << file;
        return;
    }
    AddMaterial(file, "4", file, path);
    ShowAddedMaterial(file, path, "4");
    if (t.lecture != nullptr) t.lecture->ReturnToClass("");
}

void HostCommands::SwitchFile(const HostText& t) {
    if (t.count() < 3 || t.lecture == nullptr) return;
    std::optional<crest::FileItem> found;
    {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        for (const crest::FileItem& item : console_.Classroom().m_vecMaterials) {
            if (item.Name == t.fields[2]) {
                found = item;
                break;
            }
        }
    }
    if (!found) return;
    if (console_.Console().CopyLesson().m_bScreenCastShown) {
        if (crest::comm::CCommunicate* hub = console_.Hub())
            hub->BroadcastDataShow(found->Name, found->Path,
                                   console_.Classroom().class_state.m_strDataShowText);
    } else if (win::IsWindowVisible(t.lecture->Window())) {
        t.lecture->OpenContentFile(found->Path, found->Name);
    }
}

// The host command words, in the order a reader looks them up.
const HostCommands::HostRow HostCommands::kHostRows[] = {
    {"HideMainWnd",
     [](HostCommands& c, const HostText& t) {
         c.Logged(t);
         c.console_.View().ShowConsole(false);
     }},
    {"ShowMainWnd",
     [](HostCommands& c, const HostText& t) {
         c.Logged(t);
         c.console_.View().ShowConsole(true);
     }},
    {"HideResourceWnd",
     [](HostCommands& c, const HostText& t) {
         c.Logged(t);
         g_bLectureHidden = true;
     }},
    {"ShowResourceWnd",
     [](HostCommands& c, const HostText& t) {
         c.Logged(t);
         g_bLectureHidden = false;
     }},
    {"SecretKey",
     [](HostCommands& c, const HostText& t) {
         if (t.count() < 3) return;
         c.Logged(t);
         c.console_.Classroom().SetTabletKey(t.fields[2]);
         c.console_.StartInClassInfoThread();
     }},
    {"ExtraPoints",
     [](HostCommands& c, const HostText& t) {
         if (t.count() != 4) return;
         c.Logged(t);
         c.console_.Console().EditLesson(
             [&](LessonFields& l) { l.m_vecExtraPoints.emplace_back(t.fields[2], t.fields[3]); });
     }},
    {"HideEBoardWnd", [](HostCommands& c, const HostText& t) { c.HideEBoard(t); }},
    {"ScreenCapture", [](HostCommands& c, const HostText& t) { c.ScreenCapture(t); }},
    {"DesktopEpenWnd", [](HostCommands& c, const HostText& t) { c.DesktopPen(t); }},
    {"BeginClass",
     [](HostCommands& c, const HostText& t) {
         c.Logged(t);
         c.console_.Areas().lesson->StartMaterialDownload();
     }},
    {"ChangeClass",
     [](HostCommands& c, const HostText& t) {
         if (t.count() != 4) return;
         c.Logged(t);
         c.ChangeClass(t.fields[2], t.fields[3]);
     }},
    {"UploadPhoto", [](HostCommands& c, const HostText& t) { c.UploadPhoto(t); }},
    {"SwitchFile", [](HostCommands& c, const HostText& t) { c.SwitchFile(t); }},
    {"QuestionWndClose",
     [](HostCommands& c, const HostText& t) {
         c.Logged(t);
         LOG(INFO) << "关闭随堂提问！";
         if (t.lecture != nullptr) t.lecture->ResetQuestionButton();
     }},
};

void HostCommands::OnHostCommand(const std::string& text) {
    const auto fields = SplitString(text, '|');
    if (fields.size() < 2) return;
    for (const HostRow& row : kHostRows) {
        if (row.word != fields[1]) continue;
        const HostText routed{text, fields, console_.Console().CopyLesson().m_bGroupTeachOn,
                              console_.ClassWnd()};
        row.handle(*this, routed);
        return;
    }
}

void HostCommands::ChangeClass(const std::string& id, const std::string& name) {
    ConsoleState& state = console_.Console();
    {
        crest::comm::ClassroomState& classroom = console_.Classroom();
        std::lock_guard lock(classroom.course_mutex);
        classroom.course.m_strClassID = id;
        classroom.course.m_strClassName = name;
        classroom.course.m_strCourseNo.clear();
        classroom.course.m_strCourseName.clear();
    }
    const CourseFields course = state.CopyCourse();
    const auto& added = course.m_vecAddedClasses;
    const bool known = std::any_of(added.begin(), added.end(), [&](const ClassListItem& c) {
        return c.ClassID == id && c.ClassName == name;
    });
    state.EditCourse([&](CourseFields& c) {
        c.m_bClassChanged = true;
        if (!known) {
            ClassListItem item;
            item.ClassID = id;
            item.ClassName = name;
            c.m_vecAddedClasses.push_back(item);
        }
    });
    // The combo in its order: the course classes, the timetable's and today's
    // courses' classes, then the classes added by hand; the current one selected.
    const CourseFields now = state.CopyCourse();
    int listed = 0;
    std::vector<ComboEntry> entries =
        BuildClassList(now.m_vecCourseClasses, now.m_vecTodaySchedule, now.m_vecTodayCourses,
                       state.CopyLogin().m_user.UserID, listed);
    if (listed == 0) entries.clear();  // no "暂无班级" entry beside an added class
    for (const ClassListItem& c : now.m_vecAddedClasses)
        entries.push_back({c.ClassName, c.ClassName, c.ClassID});
    int selected = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].userdata == id && entries[i].text == name) selected = static_cast<int>(i);
    console_.View().SetClassEntries(entries, selected);
    state.EditCourse([&](CourseFields& c) { c.m_nClassItems = static_cast<int>(entries.size()); });
}

void HostCommands::CloseLectern() {
    if (LectureScreen* lecture = console_.ClassWnd()) lecture->ExitClass(false);
    console_.ShutdownProgram(false);
}

void HostCommands::OpenRollCall() {
    if (LectureScreen* lecture = console_.ClassWnd()) {
        lecture->PauseVideo();
        ShowRollCall(console_, win::FindWindowByTitle(crest::titles::kNormalCanvas));
    } else {
        console_.Areas().tools->OpenRollCall();
    }
}

void HostCommands::PlayOrPause(bool play) {
    LectureScreen* lecture = console_.ClassWnd();
    if (lecture == nullptr || !lecture->HasVideo()) return;
    const bool playing = lecture->IsVideoPlaying() && lecture->VideoPlayingFlag();
    const bool stopped = !lecture->IsVideoPlaying() && !lecture->VideoPlayingFlag();
    if ((play && stopped) || (!play && playing)) lecture->PlayOrPause();
}

void HostCommands::TurnSlide(bool forward) {
    LectureScreen* lecture = console_.ClassWnd();
    if (lecture == nullptr || !lecture->HasPresentation()) return;
    forward ? lecture->NextSlide() : lecture->PreviousSlide();
}

void HostCommands::StartRecord() {
    LectureScreen* lecture = console_.ClassWnd();
    if (lecture == nullptr) return;
    RecordPanel* panel = console_.RecordWnd();
    if (panel != nullptr && panel->IsRecording()) return;
    if (panel != nullptr) {
        if (panel->IsCompact()) panel->SetCompact(false);
    } else {
        const win::Rect rect{static_cast<int>((g_nScreenWidth - 530) * 0.5),
                             static_cast<int>((g_nScreenHeight - 284) * 0.5), 570, 245};
        const win::Hwnd pen = win::FindWindowByTitle(crest::titles::kNormalCanvas);
        auto made = GetLectureScreenFactory()->CreateRecordPanel(
            console_, *lecture, pen != 0 ? pen : lecture->Window(), rect);
        if (!made) {
            LOG(ERROR) << "录播面板创建失败！";
            return;
        }
        console_.SetRecordWnd(std::move(made));
        panel = console_.RecordWnd();
    }
    panel->StartRecording();
}

void HostCommands::StopRecord() {
    RecordPanel* panel = console_.RecordWnd();
    if (console_.ClassWnd() != nullptr && panel != nullptr && panel->IsRecording())
        panel->StopRecording(2);
}

void HostCommands::StartCast() {
    if (LectureScreen* lecture = console_.ClassWnd()) {
        lecture->OpenTabletQRCode();
    } else {
        console_.Areas().cast->OpenTabletWnd();
    }
}

void HostCommands::StopCast() {
    crest::comm::PostScreenCastCode(console_.ConsoleWindow(), 3);
    if (crest::comm::CCommunicate* hub = console_.Hub()) hub->SendScreenCastExit();
}

void HostCommands::OpenBooth() {
    if (LectureScreen* lecture = console_.ClassWnd()) {
        lecture->OpenBooth();
    } else {
        console_.Areas().lesson->OpenBooth();
    }
}

void HostCommands::CloseBooth() {
    if (const win::Hwnd booth = win::FindWindowByTitle(crest::titles::kBoothFrame))
        win::PostMessage(booth, win::kWmClose);
    LectureScreen* lecture = console_.ClassWnd();
    win::PostMessage(lecture != nullptr ? lecture->Window() : console_.ConsoleWindow(),
                     crest::comm::WM_BOOTH_CLOSED_MSG);
}

void HostCommands::OpenBoard() {
    if (LectureScreen* lecture = console_.ClassWnd()) {
        lecture->OpenBlackboard();
    } else {
        console_.Areas().tools->OpenEBoard();
    }
}

void HostCommands::TurnQuestion(bool forward) {
    if (const win::Hwnd answer = win::FindWindowByTitle(crest::titles::kAnswer))
        win::PostMessage(answer, crest::comm::WM_TOOL_WND_MSG, 0, 0,
                         win::MakePayload<std::string>(forward ? "T|Command|NextQuestion"
                                                               : "T|Command|LastQuestion"));
}

// The remote command words of the live-course channel.
const HostCommands::RemoteRow HostCommands::kRemoteRows[] = {
    // Accepted; the lecture opens from the console.
    {"OpenLectern", [](HostCommands&) {}},
    {"CloseLectern", [](HostCommands& c) { c.CloseLectern(); }},
    {"OpenLogin", [](HostCommands& c) { c.OpenRollCall(); }},
    {"CloseLogin", [](HostCommands& c) { c.console_.Bindings().CallCloseRollCallWnd(); }},
    {"StartPlay", [](HostCommands& c) { c.PlayOrPause(true); }},
    {"PausePlay", [](HostCommands& c) { c.PlayOrPause(false); }},
    {"PrePage", [](HostCommands& c) { c.TurnSlide(false); }},
    {"NextPage", [](HostCommands& c) { c.TurnSlide(true); }},
    {"StartRecord", [](HostCommands& c) { c.StartRecord(); }},
    {"StopRecord", [](HostCommands& c) { c.StopRecord(); }},
    {"StartBoardcast", [](HostCommands& c) { c.StartCast(); }},
    {"StopBoardcast", [](HostCommands& c) { c.StopCast(); }},
    {"OpenCamera", [](HostCommands& c) { c.OpenBooth(); }},
    {"CloseCamera", [](HostCommands& c) { c.CloseBooth(); }},
    {"OpenBlackboard", [](HostCommands& c) { c.OpenBoard(); }},
    {"CloseBlackboard", [](HostCommands& c) { c.console_.Bindings().CallCloseEboardWnd_(); }},
    {"PreQuestion", [](HostCommands& c) { c.TurnQuestion(false); }},
    {"NextQuestion", [](HostCommands& c) { c.TurnQuestion(true); }},
};

void HostCommands::DispatchRemoteCommand(const std::string& word) {
    for (const RemoteRow& row : kRemoteRows) {
        if (row.word == word) {
            row.handle(*this);
            return;
        }
    }
}

}  // namespace lectern
