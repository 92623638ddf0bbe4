#include "console/host_commands.h"

#include <glog/logging.h>

#include <filesystem>

#include "base/text_helpers.h"
#include "comm/communicate.h"
#include "comm/message_ids.h"
#include "comm/outside_names.h"
#include "comm/window_posts.h"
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

// Cuts after the last slash of either kind: "D:/shots/a.png" gives "a.png". A path without a slash
// comes back whole, and one that ends in a slash gives an empty name.
std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Appends without looking for duplicates. The callers here pass the file name as both id and name,
// and SwitchFile takes the first entry whose name matches.
void HostCommands::AddMaterial(const std::string& id, const std::string& source,
                               const std::string& name, const std::string& path) {
    crest::comm::ClassroomState& classroom = console_.Classroom();
    std::lock_guard lock(classroom.materials_mutex);
    classroom.m_vecMaterials.push_back({id, source, name, path, {}});
}

// Expects AddMaterial to have run, because nothing here puts the file in the list. Without a
// lecture window it posts the begin-class message and stops; with one it uploads the file, opens
// it, refreshes the count and has the hub send the file list.
void HostCommands::ShowAddedMaterial(const std::string& name, const std::string& path,
                                     const std::string& source) {
    LectureScreen* lecture = console_.ClassWnd();
    if (lecture == nullptr) {
        win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_BEGIN_CLASS_MSG);
        return;
    }
    // Works on a copy, so the server address, user and password passed below come from one moment.
    const PlatformFields platform = console_.Console().CopyPlatform();
    console_.Bindings().CallUpLoadClassFile(
        platform.m_strWebBase, platform.m_ftpServer.Url, platform.m_ftpServer.UserName,
        platform.m_ftpServer.UserPwd, console_.Console().login.m_user.UserID,
        console_.Console().course.m_strComboClass, {{name, source, name, path, {}}});
    lecture->OpenContentFile(path, name);
    lecture->UpdateResourceCount();
    if (crest::comm::CCommunicate* hub = console_.Hub()) hub->SendGeneralFileList();
}

void HostCommands::OnHostCommand(const std::string& text) {
    const auto f = SplitString(text, '|');
    if (f.size() < 2) return;
    const std::string& word = f[1];
    const std::size_t n = f.size();
    const bool group_on = console_.Console().CopyLesson().m_bGroupTeachOn;
    LectureScreen* lecture = console_.ClassWnd();
    const auto logged = [&] { WriteCommLog(kLogTitle, text); };
    // A forwarded row goes unchanged to the group-teaching view while that mode is on.
    const auto forwarded = [&] {
        if (!group_on) return false;
        console_.Bindings().CallNotifyToViewdeck(text);
        return true;
    };
    const auto materials_empty = [&] {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        return console_.Classroom().m_vecMaterials.empty();
    };

    if (word == "HideMainWnd") {
        logged();
        console_.View().ShowConsole(false);
    } else if (word == "ShowMainWnd") {
        logged();
        console_.View().ShowConsole(true);
    } else if (word == "HideResourceWnd") {
        logged();
        g_bLectureHidden = true;
    } else if (word == "ShowResourceWnd") {
        logged();
        g_bLectureHidden = false;
    } else if (word == "SecretKey") {
        if (n < 3) return;
        logged();
        console_.Classroom().SetTabletKey(f[2]);
        console_.StartInClassInfoThread();
    } else if (word == "ExtraPoints") {
        if (n != 4) return;
        logged();
        console_.Console().EditLesson(
            [&](LessonFields& l) { l.m_vecExtraPoints.emplace_back(f[2], f[3]); });
    } else if (word == "HideEBoardWnd") {
        logged();
        if (forwarded()) return;
        if (lecture != nullptr) {
            lecture->ReturnToClass("");
            lecture->RaiseToolStrips();
        } else {
            console_.View().ShowConsole(true);
        }
        if (materials_empty()) SwitchConsolePremiumRecording(console_, 2);
    } else if (word == "ScreenCapture") {
        if (!group_on && n != 3) return;
        logged();
        if (forwarded()) return;
        const std::string& path = f[2];
        if (lecture != nullptr) {
            lecture->ReturnToClass(path);
        } else if (!path.empty()) {
            const std::string name = FileNameOf(path);
            AddMaterial(name, "5", name, path);
            win::PostMessage(console_.ConsoleWindow(), crest::comm::WM_BEGIN_CLASS_MSG);
        } else {
            console_.View().ShowConsole(true);
        }
    } else if (word == "DesktopEpenWnd") {
        if (!group_on && n != 3) return;
        logged();
        if (forwarded()) return;
        const std::string& path = f[2];
        const std::string name = FileNameOf(path);
        AddMaterial(name, "5", name, path);
        if (lecture != nullptr) lecture->ReturnToClass("");
        ShowAddedMaterial(name, path, "5");
    } else if (word == "BeginClass") {
        logged();
        console_.Areas().lesson->StartMaterialDownload();
    } else if (word == "ChangeClass") {
        if (n != 4) return;
        logged();
        ChangeClass(f[2], f[3]);
    } else if (word == "UploadPhoto") {
        const std::string download = console_.Console().CopyPlatform().m_folders.DownLoad;
        if (group_on) {
            if (n < 3) return;
            console_.Bindings().CallNotifyToViewdeck("T|UploadPhoto|" + download + "/" + f[2]);
            return;
        }
        if (n != 3) return;
        const std::string path = crest::comm::FileInFolder(download, f[2]);
        if (path.empty()) {
            LOG(ERROR) << "UploadPhoto: the name is no plain file name: " << f[2];
            return;
        }
        AddMaterial(f[2], "4", f[2], path);
        ShowAddedMaterial(f[2], path, "4");
        if (lecture != nullptr) lecture->ReturnToClass("");
    } else if (word == "SwitchFile") {
        if (n < 3 || lecture == nullptr) return;
        std::optional<crest::FileItem> found;
        {
            std::lock_guard lock(console_.Classroom().materials_mutex);
            for (const crest::FileItem& item : console_.Classroom().m_vecMaterials) {
                if (item.Name == f[2]) {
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
        } else if (win::IsWindowVisible(lecture->Window())) {
            lecture->OpenContentFile(found->Path, found->Name);
        }
    } else if (word == "QuestionWndClose") {
        logged();
        LOG(INFO) << "关闭随堂提问！";
        if (lecture != nullptr) lecture->ResetQuestionButton();
    }
}

// Makes the class current, marks the course as changed, remembers the class among the added ones
// and rebuilds the combo from the stored lists.
void HostCommands::ChangeClass(const std::string& id, const std::string& name) {
    ConsoleState& state = console_.Console();
    {
        crest::comm::ClassroomState& classroom = console_.Classroom();
        std::lock_guard lock(classroom.course_mutex);
        classroom.course.m_strClassID = id;
        classroom.course.m_strClassName = name;
        // Emptied under the same lock that sets the class, so a reader holding the mutex cannot
        // see the new class with the former course.
        classroom.course.m_strCourseNo.clear();
        classroom.course.m_strCourseName.clear();
    }
    const CourseFields course = state.CopyCourse();
    const auto& added = course.m_vecAddedClasses;
    // Id and name must both match; a known id under a new name counts as another class and is
    // added.
    const bool known = std::any_of(added.begin(), added.end(), [&](const ClassListItem& c) {
        return c.ClassID == id && c.ClassName == name;
    });
    state.EditCourse([&](CourseFields& c) {
        // Set even for a known class. ReportLesson leaves out the result event because of it.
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
    // The copy above is taken after the edit, so it includes a class that was added just now,
    // which the earlier copy lacks.
    int listed = 0;
    std::vector<ComboEntry> entries =
        BuildClassList(now.m_vecCourseClasses, now.m_vecTodaySchedule, now.m_vecTodayCourses,
                       state.CopyLogin().m_user.UserID, listed);
    if (listed == 0) entries.clear();  // no "暂无班级" entry beside an added class
    for (const ClassListItem& c : now.m_vecAddedClasses)
        entries.push_back({c.ClassName, c.ClassName, c.ClassID});
    int selected = -1;
    // The loop runs on after a hit, so the last match is selected: if entries 1 and 4 both fit, 4
    // wins. Without a match -1 remains.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].userdata == id && entries[i].text == name) selected = static_cast<int>(i);
    console_.View().SetComboEntries("ClassCombo", entries, selected);
    // Stored last, so the count covers the added classes and a cleared placeholder.
    state.EditCourse([&](CourseFields& c) { c.m_nClassItems = static_cast<int>(entries.size()); });
}

void HostCommands::StartRecord() {
    LectureScreen* lecture = console_.ClassWnd();
    if (lecture == nullptr) return;
    RecordPanel* panel = console_.RecordWnd();
    // A running recording is left as it is, so a repeated command does not start it again.
    if (panel != nullptr && panel->IsRecording()) return;
    if (panel != nullptr) {
        // An existing panel is used again and only expanded if it is compact; a new one is made
        // just when there is none.
        if (panel->IsCompact()) panel->SetCompact(false);
    } else {
        const win::Rect rect{static_cast<int>((g_nScreenWidth - 530) * 0.5),
                             static_cast<int>((g_nScreenHeight - 284) * 0.5), 570, 245};
        const win::Hwnd pen = win::FindWindowByTitle("NormalPenWnd");
        // The pen window's handle is passed when that window is found, otherwise the lecture's
        // own.
        auto made = GetLectureScreenFactory()->CreateRecordPanel(
            console_, *lecture, pen != 0 ? pen : lecture->Window(), rect);
        if (!made) {
            LOG(ERROR) << "录播面板创建失败！";
            return;
        }
        // The console takes ownership and made is empty afterwards, so the pointer is fetched back
        // from the console.
        console_.SetRecordWnd(std::move(made));
        panel = console_.RecordWnd();
    }
    panel->StartRecording();
}

void HostCommands::DispatchRemoteCommand(const std::string& word) {
    LectureScreen* lecture = console_.ClassWnd();
    ConsoleAreas& areas = console_.Areas();
    if (word == "OpenLectern") {
        // Accepted; the lecture opens from the console.
    } else if (word == "CloseLectern") {
        if (lecture != nullptr) lecture->ExitClass(false);
        console_.ShutdownProgram(false);
    } else if (word == "OpenLogin") {
        if (lecture != nullptr) {
            lecture->PauseVideo();
            ShowRollCall(console_, win::FindWindowByTitle("NormalPenWnd"));
        } else {
            areas.tools->OpenRollCall();
        }
    } else if (word == "CloseLogin") {
        console_.Bindings().CallCloseRollCallWnd();
    } else if (word == "StartPlay" || word == "PausePlay") {
        if (lecture == nullptr || !lecture->HasVideo()) return;
        const bool playing = lecture->IsVideoPlaying() && lecture->VideoPlayingFlag();
        const bool stopped = !lecture->IsVideoPlaying() && !lecture->VideoPlayingFlag();
        if ((word == "StartPlay" && stopped) || (word == "PausePlay" && playing))
            lecture->PlayOrPause();
    } else if (word == "PrePage" || word == "NextPage") {
        if (lecture == nullptr || !lecture->HasPresentation()) return;
        word == "PrePage" ? lecture->PreviousSlide() : lecture->NextSlide();
    } else if (word == "StartRecord") {
        StartRecord();
    } else if (word == "StopRecord") {
        RecordPanel* panel = console_.RecordWnd();
        if (lecture != nullptr && panel != nullptr && panel->IsRecording()) panel->StopRecording(2);
    } else if (word == "StartBoardcast") {
        if (lecture != nullptr) {
            lecture->OpenTabletQRCode();
        } else {
            areas.cast->OpenTabletWnd();
        }
    } else if (word == "StopBoardcast") {
        crest::comm::PostScreenCastCode(console_.ConsoleWindow(), 3);
        if (crest::comm::CCommunicate* hub = console_.Hub()) hub->SendScreenCastExit();
    } else if (word == "OpenCamera") {
        if (lecture != nullptr) {
            lecture->OpenBooth();
        } else {
            areas.lesson->OpenBooth();
        }
    } else if (word == "CloseCamera") {
        if (const win::Hwnd booth = win::FindWindowByTitle("DoridedFrame"))
            win::PostMessage(booth, win::kWmClose);
        win::PostMessage(lecture != nullptr ? lecture->Window() : console_.ConsoleWindow(),
                         crest::comm::WM_BOOTH_CLOSED_MSG);
    } else if (word == "OpenBlackboard") {
        if (lecture != nullptr) {
            lecture->OpenBlackboard();
        } else {
            areas.tools->OpenEBoard();
        }
    } else if (word == "CloseBlackboard") {
        console_.Bindings().CallCloseEboardWnd_();
    } else if (word == "PreQuestion" || word == "NextQuestion") {
        if (const win::Hwnd answer = win::FindWindowByTitle("AnswerWnd"))
            win::PostMessage(
                answer, crest::comm::WM_TOOL_WND_MSG, 0, 0,
                win::MakePayload<std::string>(word == "PreQuestion" ? "T|Command|LastQuestion"
                                                                    : "T|Command|NextQuestion"));
    }
}

}  // namespace lectern
