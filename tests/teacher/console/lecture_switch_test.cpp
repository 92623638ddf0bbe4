// The hand-over to the lecture screen and the teaching modes, on the console
// after its real start-up against the platform peer: the stand-in lecture
// screen, the bindings that record each call, and the student peer as the
// paired tablet.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>

#include "comm/comm_log.h"
#include "comm/communicate.h"
#include "console/cast_area.h"
#include "console/console_messages.h"
#include "console/lecture_screen_standin.h"
#include "console/lecture_switch.h"
#include "console/local_ftp_account.h"
#include "console/recording_bindings.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "msgservice_peer/main_log_lines.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "shell/teacher_folders.h"
#include "student_peer/student_peer.h"

namespace lectern {
namespace {

namespace win = crest::win;
using namespace std::chrono_literals;

// Added before RUN_ALL_TESTS through static initialisation and owned by GoogleTest. The pointer is
// kept to reset the peer for each test and to read the requests it received.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

constexpr auto kDeadline = std::chrono::seconds(60);
// The file list message as the tablet receives it when the lesson has no files: zero counts and no
// entries.
constexpr const char* kEmptyList = "T|PT_GeneralFileList|0|0|**0";

// Drives LectureSwitch on a console connected to the platform peer. A test calls Start, builds a
// LectureSwitch on the console and either runs a lecture through RunLecture or changes the
// teaching mode. Uploads, saves and group-view calls are read from bindings_, schedule inserts
// from the peer's requests, and window changes and prompts from view_.
class LectureSwitchTest : public ::testing::Test {
  protected:
    // The registry has to name the peer before Start connects the services, and the lecture
    // factory has to be in place before a lecture is opened.
    void SetUp() override {
        ASSERT_TRUE(g_peer->Reset());
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp");
        WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1");
        WriteRegString(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port()));
        RegisterLectureScreenFactory(lectures_);
    }
    // The view lets go of the console before it is destroyed. The factory and the group-teaching
    // flag are globals, so they are put back or one test would change the next.
    void TearDown() override {
        view_.Attach(nullptr);
        logic_.reset();
        RegisterLectureScreenFactory(nullptr);
        g_nGroupTeach = 0;
    }
    // Most areas just record their calls, but the cast area is the real one, because the tests
    // with a tablet need its handlers on the hub.
    MainWndLogic& Start() {
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        options.areas = [this](MainWndLogic& logic) {
            ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_);
            areas.cast = std::make_unique<ConsoleCast>(logic);  // the hub's tablet handlers
            return areas;
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        logic_->ConnectPlatformServices();
        return *logic_;
    }
    // Runs the lecture switch; `during` runs inside the lecture screen, which then ends.
    void RunLecture(LectureSwitch& lecture, std::function<void()> during) {
        // Posted first and delivered by the lecture screen's own message loop, so `during` runs
        // between the work done before the lecture and the work done after it. Without ExitClass,
        // OpenLectureScreen would not come back.
        win::MessageWindow helper(win::WindowSpec::Of("Helper", "during"), [&](win::Message& m) {
            if (m.id == win::kWmUser) {
                during();
                logic_->ClassWnd()->ExitClass(false);
            }
            return win::DefWindowProc(m);
        });
        win::PostMessage(helper.hwnd(), win::kWmUser);
        lecture.OpenLectureScreen();
    }
    // Compares the parsed method name exactly. The count check comes first because at() throws
    // when a request has no such parameter.
    std::size_t ScheduleInsertions() {
        std::size_t count = 0;
        for (const auto& r : g_peer->RequestsTo("/Orbhall/WebApi/Course.ashx"))
            if (r.query.count("method") && r.query.at("method") == "InsertSchedule") ++count;
        return count;
    }
    // Copies the list under its mutex, so the checks work on a stable snapshot.
    std::vector<crest::FileItem> Materials() {
        std::lock_guard lock(logic_->Classroom().materials_mutex);
        return logic_->Classroom().m_vecMaterials;
    }

    crest::harness::TempDir dir_{"lecture-switch"};
    std::shared_ptr<StandInLectureFactory> lectures_ = std::make_shared<StandInLectureFactory>();
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    testing::CallRecord record_;
    testing::FakeMainWndView view_;
    std::unique_ptr<MainWndLogic> logic_;
};

TEST_F(LectureSwitchTest, ALessonWithoutMaterialsUploadsOpensSavesAndEndsEmpty) {
    MainWndLogic& logic = Start();
    crest::peers::StudentPeer tablet;
    ASSERT_TRUE(tablet.Connect("127.0.0.3", "127.0.0.1", logic.Classroom().m_nTcpPort));
    ASSERT_TRUE(tablet.Register());
    // This request reaches the tablet after it registers. Waiting for it makes sure the hub knows
    // the tablet before its address is stored as the paired one.
    ASSERT_TRUE(tablet.WaitFor("T|PT_GetStudentInfo", kDeadline));
    logic.Classroom().SetTabletAddress("127.0.0.3");

    LectureSwitch lecture(logic);
    // Shows that the lecture screen really ran; otherwise a switch that skipped it could pass some
    // of the checks below.
    bool ran = false;
    RunLecture(lecture, [&] {
        ran = true;
        // The lock ends when this lambda returns, so it is no longer held when RunLecture goes on
        // to call ExitClass.
        std::lock_guard lock(logic.Classroom().materials_mutex);
        logic.Classroom().m_vecMaterials.push_back({"1", "0", "added.pptx", "/pc/added.pptx", ""});
    });
    EXPECT_TRUE(ran);
    const auto uploads = bindings_->CallsTo("CallUpLoadClassFile");
    // The upload happens before the lecture, when the list is still empty. The save happens after
    // it and therefore names the file that was added meanwhile.
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].args.back(), "");  // an empty list still goes
    const auto saves = bindings_->CallsTo("CallSaveClass");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].args.back(), "added.pptx");  // what the lesson ended with
    EXPECT_EQ(ScheduleInsertions(), 1u);
    // The lesson was not on today's schedule, so it was inserted at the platform and its schedule
    // now carries a lesson ID.
    EXPECT_FALSE(logic.Console().CopyCourse().m_schedule.LessonID.empty());
    // The file added during the lecture is gone from the classroom once the save has run, so the
    // next lesson starts with an empty list.
    EXPECT_TRUE(Materials().empty());
    // Before the lecture and after it: the tablet's list, empty both times.
    EXPECT_TRUE(tablet.WaitFor(kEmptyList, kDeadline));
    EXPECT_TRUE(tablet.WaitFor(kEmptyList, kDeadline));
    {
        std::lock_guard lock(logic.Classroom().class_state_mutex);
        EXPECT_EQ(logic.Classroom().class_state.m_strDataShowText, "");
    }

    // A lesson of today's schedule is known to the platform: nothing is inserted.
    logic.Console().EditCourse([](CourseFields& c) { c.m_todaySchedule.ScheduleID = "S42"; });
    RunLecture(lecture, [] {});
    EXPECT_EQ(ScheduleInsertions(), 1u);
    EXPECT_EQ(bindings_->CallsTo("CallUpLoadClassFile").size(), 2u);
}

// A lesson whose save failed: the teacher is told where its files stay, and
// the exit sequence leaves the teacher folders alone.
TEST_F(LectureSwitchTest, ALessonThatCouldNotBeSavedKeepsItsFilesAndSaysSo) {
    MainWndLogic& logic = Start();
    // The prompt text is built from this folder, so the test sets a path it knows.
    logic.Console().EditPlatform(
        [this](PlatformFields& p) { p.m_folders.Dated = dir_.File("dated"); });
    LectureSwitch lecture(logic);
    // A run whose save succeeds comes first: no prompt appears and the folders are not marked as
    // kept, so both later findings must come from the failed save.
    RunLecture(lecture, [] {});
    EXPECT_FALSE(view_.calls.Has("Prompt(" + LessonNotSavedText(dir_.File("dated")) + ")"));
    EXPECT_FALSE(TeacherFoldersKept());

    // Makes the recorded class save report failure from here on.
    bindings_->class_saves = false;
    RunLecture(lecture, [] {});
    EXPECT_TRUE(view_.calls.Has("Prompt(" + LessonNotSavedText(dir_.File("dated")) + ")"));
    EXPECT_TRUE(TeacherFoldersKept());
    // Nothing is swept at the exit: the cleaner is not started on the folder.
    const std::string teacher = dir_.File("ftp/Teacher/20240901_080000");
    // A real folder on disk, so that its survival can be checked and not just the log line.
    std::filesystem::create_directories(teacher);
    WriteRegString(kLecternKey, "FtpPath", dir_.File("ftp"));
    // Starts collecting before the sweep, so the lines checked below are the ones it writes.
    crest::peer::MainLogLines lines;
    // Holding back still counts as success: the call returns true although no cleaner was started.
    EXPECT_TRUE(RunDirsweep());
    EXPECT_TRUE(lines.Has("DeleteFolder: the teacher folders stay"));
    EXPECT_FALSE(lines.Has("dirsweep started"));
    EXPECT_TRUE(std::filesystem::exists(teacher));
}

TEST_F(LectureSwitchTest, GroupTeachingLoadsTheViewOnceWithTheClassroomsParameters) {
    MainWndLogic& logic = Start();
    // This password and the token below serve twice. They must arrive in the parameters of the
    // group view, and they must not appear in the log.
    WriteRegString(kLocalFtpKey, "Password", "ftp-Pw-9");
    logic.Console().EditLogin([](LoginFields& l) {
        l.m_user.Token = "tok-SECRET-1";
        l.m_user.UserID = "T001";
        l.m_user.UserType = 1;
    });
    {
        // The list of lesson students is guarded by this global mutex and not by one of the
        // classroom's own.
        std::lock_guard lock(g_mtxStudentList);
        logic.Classroom().m_vecLessonStudents = {{"127.0.0.5", "S1", "李雷"},
                                                 {"127.0.0.6", "S2", "韩梅梅"}};
    }
    // Created before the mode is chosen, so it catches the line that logs the parameters.
    crest::peer::MainLogLines log;
    LectureSwitch lecture(logic);
    g_nGroupTeach = 1;
    // Chosen twice on purpose: the second call must neither load the view again nor show it a
    // second time.
    lecture.SelectGroupTeaching();
    lecture.SelectGroupTeaching();
    const auto loads = bindings_->CallsTo("LoadViewdeck");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(bindings_->CallsTo("CallShowViewdeck").size(), 1u);
    EXPECT_TRUE(view_.calls.Has("SetVisible(MMiddleLay,0)"));
    EXPECT_TRUE(logic.Console().CopyLesson().m_bGroupTeachOn);

    Json::Value params;
    // The parameters travel as JSON text in the first argument. Numbers such as the port and the
    // width are sent as strings, which is why they are compared as text.
    ASSERT_TRUE(Json::Reader().parse(loads[0].args[0], params)) << loads[0].args[0];
    EXPECT_EQ(params["ClassType"].asString(), "2");  // no class chosen
    EXPECT_EQ(params["Token"].asString(), "tok-SECRET-1");
    EXPECT_EQ(params["LocalFtpPwd"].asString(), "ftp-Pw-9");
    EXPECT_EQ(params["TcpPort"].asString(), std::to_string(logic.Classroom().m_nTcpPort));
    EXPECT_EQ(params["UserType"].asString(), "1");
    EXPECT_EQ(params["Width"].asString(), "1440");
    ASSERT_EQ(params["StuClassInfo"].size(), 2u);
    // The students keep the order of the classroom's list, so index 1 is the second one set above.
    EXPECT_EQ(params["StuClassInfo"][1]["StudentName"].asString(), "韩梅梅");
    EXPECT_EQ(params["StuClassInfo"][1]["IsLogin"].asString(), "1");
    // Counts the top-level fields, so a field that is added or dropped fails here even if no other
    // check names it.
    EXPECT_EQ(params.getMemberNames().size(), 33u);
    EXPECT_EQ(log.Count("分组教学传参："), 1);
    // The parameters are logged once, and every collected line is searched for both secrets.
    // Whatever is logged has to leave their values out.
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("tok-SECRET-1"), std::string::npos) << line;
        EXPECT_EQ(line.find("ftp-Pw-9"), std::string::npos) << line;
    }

    // With a class chosen the type is "1".
    {
        // The lock is confined to this block, so the mutex is free again when
        // BuildGroupTeachParams works out the class type.
        std::lock_guard lock(logic.Classroom().course_mutex);
        logic.Classroom().course.m_strClassID = "C1";
        logic.Classroom().course.m_strClassName = "高一(1)班";
    }
    Json::Value with_class;
    ASSERT_TRUE(Json::Reader().parse(BuildGroupTeachParams(logic), with_class));
    EXPECT_EQ(with_class["ClassType"].asString(), "1");

    // Going back to broadcast hides the group view, turns the lesson's flag off and brings the
    // bottom layout back.
    lecture.SelectBroadcastMode();
    EXPECT_FALSE(logic.Console().CopyLesson().m_bGroupTeachOn);
    EXPECT_EQ(bindings_->CallsTo("CallHideViewdeck").size(), 1u);
    EXPECT_TRUE(view_.calls.Has("SetVisible(MBottomLay,1)"));

    // Queues the teacher's answer before the call, because the prompt is answered from this list
    // while ShowResourcePending runs.
    view_.prompt_answers = {1};
    lecture.ShowResourcePending();
    EXPECT_TRUE(view_.calls.Has("Prompt(资源建设中，敬请期待！)"));
}

}  // namespace
}  // namespace lectern
