// A whole lesson, end to end: the teacher program's own start-up and windows
// (offscreen, in this process, driven by control names) against real peers
// on loopback: the platform peer with a class of 60, the FTP server, 60
// student clients, each on a thread of its own, a tablet with the screen
// sender, and the lesson's live course with its chat on prosody and its
// notices on mosquitto. The steps follow a lesson:
// log in through the login component, the course panel fills, the roll call
// (the 60 students sign in), the lesson begins on a document and a picture
// picked from the desktop (the document shows, then the picture), the
// blackboard takes ink and a page, the ruler and the timer are used, the
// tablet pairs and its screen is cast and closed, a question is answered by
// the 60 and its answers exported and read back, a student's question with a
// picture is read in the students' questions window, a file is shared with
// the class (the live course's listeners hear of the upload), a remote
// listener's question arrives over the course's chat and joins the students'
// questions, the live course's end draws near and its extension is
// announced, the lesson ends (its files reach the FTP share, the teaching
// events reach the platform) and the program exits.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/lectern_app.h"
#include "comm/screen_cast_binding.h"
#include "console/live_course_feed.h"
#include "console/main_wnd.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "lesson_live_course.h"
#include "lesson_script.h"
#include "lesson_services.h"
#include "lesson_steps.h"
#include "lesson_tablet.h"
#include "msgservice_peer/main_log_lines.h"
#include "platform/com/runtime.h"
#include "platform/net/adapters.h"
#include "platform/registry/registry.h"
#include "platform/ui/window_stack.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "student_class.h"

namespace lesson {
namespace {

namespace ui = crest::ui;
namespace drive = crest::harness::drive;
using crest::harness::FindShown;
using namespace std::chrono_literals;

constexpr int kClassSize = 60;
// The lesson's material on the teacher's desktop.
constexpr const char* kDocument = "第一课讲义.txt";
constexpr const char* kPicture = "课文插图.png";
// One step's wait on a loaded machine: each ends as soon as what it waits for holds.
constexpr auto kStepDeadline = 120s;

crest::harness::PlatformPeerFixture::Options PeerOptions() {
    crest::harness::PlatformPeerFixture::Options options;
    options.class_size = kClassSize;
    return options;
}

auto* g_platform = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture(PeerOptions())));
// The classroom's FTP share speaks GBK names, as the class module sends them.
auto* g_ftp = static_cast<crest::harness::FtpFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::FtpFixture(ClassroomShareOptions())));
// The live course's chat server: the program registers the teacher's account
// in-band and logs in with a plain password.
crest::harness::ProsodyFixture::Options ChatOptions() {
    crest::harness::ProsodyFixture::Options options;
    options.registration = true;
    options.extra_config = R"(disable_sasl_mechanisms = { "SCRAM-SHA-1", "SCRAM-SHA-256" })";
    return options;
}
auto* g_chat = static_cast<crest::harness::ProsodyFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::ProsodyFixture(ChatOptions())));
auto* g_broker = static_cast<crest::harness::MosquittoFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::MosquittoFixture));

// The document viewer's browser engine ends with the application.
class EndTheEngine : public ::testing::Environment {
  public:
    void TearDown() override { crest::harness::EndUiApplication(); }
};
const auto* const g_end_the_engine = ::testing::AddGlobalTestEnvironment(new EndTheEngine);

// The main log's lines that say a call reached a stand-in instead of the
// part it stands for; the program's own wiring leaves none in a lesson.
std::vector<std::string> StandInLines(const crest::peer::MainLogLines& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines()) {
        for (const char* mark : {"not part of this build", "runs as a stand-in"})
            if (line.find(mark) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

// The resident memory of this process (the program and the test), in KiB:
// now ("VmRSS") and at its peak ("VmHWM").
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

class LessonTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Only a run as root turns the browser engine's sandbox off.
        if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-zygote", 0);
    }
    void SetUp() override {
        crest::harness::UiApplication();
        for (const char* lib : {"GATEPASS_LIB", "DECODER_LIB", "INKBOARD_LIB"}) {
            const char* path = std::getenv(lib);
            ASSERT_NE(path, nullptr) << lib << " names the component to register";
            crest::com::Error error;
            ASSERT_EQ(crest::com::RegisterServer(path, &error), crest::com::HResult::kOk)
                << lib << " " << error.text;
        }
        // The program runs from a folder of this run's own, with a copy of the
        // publisher: its sweep of leftover publishers at start must not end
        // those that other tests run from the build meanwhile.
        static const std::string build_folder = [] {
            const char* dir = std::getenv("CRESTHALL_PROGRAM_DIR");
            return std::string(dir != nullptr ? dir : "");
        }();
        ASSERT_FALSE(build_folder.empty()) << "CRESTHALL_PROGRAM_DIR names the build's programs";
        std::string error;
        ASSERT_TRUE(
            crest::harness::MakeProgramFolder(build_folder, dir_.File("bin"), {"pub"}, &error))
            << error;
        ::setenv("CRESTHALL_PROGRAM_DIR", dir_.File("bin").c_str(), 1);
        port_ = crest::harness::FreeLoopbackPort();
        // Each student answers the first question with "A".
        students_.SetAnswerer([](const Student& student, const std::string&) {
            Reply answer;
            answer.text = "PS_QuestionAnswer|1|" + student.id + "|" + student.name +
                          R"(|[{"Index":1,"QueType":0,"StuAnswer":"A"}])";
            return std::vector<Reply>{answer};
        });
        lectern::WriteRegString(lectern::kLecternKey, "FtpPath", dir_.path() + "/ftp");
        // The cast receiver on a port of this run's own.
        namespace reg = crest::registry;
        reg::Key cast_key;
        ASSERT_TRUE(
            reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, crest::comm::kScreenCastSettingsKey,
                                   reg::Access::kAll, &cast_key, nullptr)));
        ASSERT_TRUE(reg::Ok(cast_key.SetDword(
            "ScreenCastPort", static_cast<std::uint32_t>(crest::harness::FreeLoopbackPort()))));
        lectern::WriteRegString(lectern::kLecternKey, lectern::kClassroomPortValue,
                                std::to_string(port_));
        lectern::WriteRegString(lectern::kLecternKey, lectern::kClassroomListenValue, "127.0.0.1");
        lectern::WriteRegString(lectern::kWebServiceKey, "WebServiceIP", "127.0.0.1");
        lectern::WriteRegString(lectern::kWebServiceKey, "WebServicePort",
                                std::to_string(g_platform->port()));
        crest::net::Adapter wired;
        wired.name = "eth0";
        wired.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x74};
        wired.addresses = {{"127.0.0.1", "255.0.0.0"}, {"10.0.0.7", "255.255.255.0"}};
        crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{wired});
        PutMaterialsOnTheDesktop();
        ASSERT_TRUE(
            g_platform->SetAnswer(PlatformAnswer("/UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx",
                                                 "method=GetCourseStudents", CourseStudents())));
        // The classroom's FTP share is the FTP fixture.
        ASSERT_TRUE(g_platform->SetAnswer(PlatformAnswer(
            "/Orbhall/WebApi/Server.ashx", "method=GetFtpServerInfo",
            R"({"error":"0","data":[{"Url":")" + g_ftp->Url() + R"(","UserName":")" +
                g_ftp->user() + R"(","UserPwd":")" + g_ftp->password() + R"("}]})")));
        // The classroom's own share, where a live course's materials go for its listeners.
        Json::Value classroom_ftp;
        classroom_ftp["url"] = g_ftp->Url("classroom/");
        classroom_ftp["userName"] = g_ftp->user();
        classroom_ftp["userPwd"] = g_ftp->password();
        classroom_ftp["path"] = "/R101";
        Json::Value rest;
        rest["code"] = 0;
        rest["message"] = "Success";
        rest["data"] = classroom_ftp;
        ASSERT_TRUE(g_platform->SetAnswer(PlatformAnswer("/api/pc/getftp", "", CompactJson(rest))));
        // The lesson is the teacher's live course in this room.
        ASSERT_TRUE(live_.Prepare(kTeacherAccount, kClassName, dir_.File("topic")))
            << live_.error();
    }
    // The lesson's local material: a document and a picture on the desktop,
    // which the test's own user folders name.
    void PutMaterialsOnTheDesktop() {
        const std::string desktop = dir_.File("desktop");
        std::filesystem::create_directories(desktop);
        ASSERT_TRUE(crest::harness::WriteFile(desktop + "/" + kDocument, "第一课的讲义"));
        QImage picture(320, 240, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        ASSERT_TRUE(picture.save(QString::fromStdString(desktop + "/" + kPicture)));
        const char* config = std::getenv("XDG_CONFIG_HOME");
        std::string folder = config != nullptr ? config : "";
        if (folder.empty()) {
            folder = dir_.File("config");
            ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
        }
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(crest::harness::WriteFile(folder + "/user-dirs.dirs",
                                              "XDG_DESKTOP_DIR=\"" + desktop + "\"\n"));
    }

    // The course class's students as the user service lists them, for every
    // caller: the question window names the course class alone, which the
    // peer's built-in answer takes for malformed.
    static std::string CourseStudents() {
        Json::Value data(Json::arrayValue);
        for (const Student& student : DemoClass(kClassSize)) {
            Json::Value pupil;
            pupil["UserID"] = student.id;
            pupil["UserName"] = student.name;
            pupil["Gender"] = "男";
            pupil["PhotoPath"] = g_platform->Url("/classmodule/photo.png?id=" + student.id);
            pupil["CourseClassID"] = "CC701";
            pupil["CourseClassName"] = kClassName;
            data.append(pupil);
        }
        Json::Value answer;
        answer["error"] = "0";
        answer["data"] = data;
        return CompactJson(answer);
    }

    void TearDown() override {
        tablet_.Stop();
        students_.Stop();
        crest::net::SetAdapterTableForTesting(std::nullopt);
    }

    // Runs the program with the script; returns once the program has ended.
    void RunLesson(LessonScript& script) {
        const auto start = std::chrono::steady_clock::now();
        lectern::LecternRun run;
        run.args = {"lectern"};
        run.end_program = [this] { ++ended_; };
        script.Start();
        EXPECT_EQ(lectern::RunLecternWindows(run), 0);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(script.finished()) << "the lesson stopped at \"" << script.current() << "\"";
        const LessonScript::Wait longest = script.LongestWait();
        std::printf("[lesson] the lesson took %lld ms; the longest wait %lld ms (%s)\n",
                    static_cast<long long>(took.count()),
                    static_cast<long long>(longest.took.count()), longest.step.c_str());
        const LessonScript::Wait busy = script.LongestBusy();
        std::printf("[lesson] the GUI thread was busy %lld ms at most (during \"%s\")\n",
                    static_cast<long long>(busy.took.count()), busy.step.c_str());
        std::printf("[lesson] resident memory: peak %ld KiB, at the end %ld KiB\n",
                    StatusKiB("VmHWM"), StatusKiB("VmRSS"));
    }

    // The class comes in, and the roll is called from the main window.
    void CallTheRoll(LessonScript& script) {
        script
            .Then(
                "the classroom server listens",
                [this] { return crest::harness::PortAccepts(port_); },
                [this] { students_.Start(port_, kStepDeadline); })
            .Then(
                "60 students are in the classroom",
                [this] { return students_.Introduced() == kClassSize; },
                [] { EXPECT_TRUE(drive::Click(*MainWindow(), "RollCallBtn")); })
            .Then("the roll call shows the class of 60",
                  [] {
                      ui::SkinnedWindow* roll = FindShown("RollCallWnd");
                      return roll != nullptr && ControlText(roll, "label_2") == "应到位60名学生";
                  })
            .Then(
                "all 60 students sign in", [this] { return students_.SignedIn() == kClassSize; },
                [] { EXPECT_TRUE(drive::Click(*FindShown("RollCallWnd"), "quit")); })
            .Then("the roll call closes and the students hear it", [this] {
                return FindShown("RollCallWnd") == nullptr &&
                       students_.Received("T|PT_CompleteLogin") == kClassSize;
            });
    }

    // The tablet pairs through the tool bar's QR pop-up and casts its
    // screen; the teacher sees the cast over the lesson and closes it.
    void CastTheTablet(LessonScript& script) {
        script
            .Then(
                "the tablet pop-up opens from the tool bar",
                [] { return FindShown("ClassRightMiddleWnd") != nullptr; },
                [] { EXPECT_TRUE(drive::Click(*FindShown("ClassRightMiddleWnd"), "TabletBtn")); })
            .Then(
                "the tablet pop-up shows its QR code",
                [] { return FindShown("TabletQRCodeWnd") != nullptr; },
                [this] { tablet_.Start(port_, kStepDeadline); })
            .Then(
                "the tablet pairs, the pop-up goes and the cast receiver stands",
                [this] {
                    return !tablet_.Failure().empty() ||
                           (tablet_.paired() && FindShown("TabletQRCodeWnd") == nullptr &&
                            crest::win::FindWindowByTitle("MirrorcastCtrlWnd") != 0);
                },
                [this] { tablet_.ReceiverReady(); })
            .Then(
                "the tablet's screen shows over the lesson",
                [this] {
                    return !tablet_.Failure().empty() ||
                           (tablet_.casting() && FindShown("MirrorcastWnd") != nullptr &&
                            FindShown("MirrorcastCtrlWnd") != nullptr);
                },
                [this] {
                    SavePicture("tablet-cast.png");
                    if (ui::SkinnedWindow* ctrl = FindShown("MirrorcastCtrlWnd")) {
                        EXPECT_TRUE(drive::Click(*ctrl, "CloseBtn"));
                    }
                })
            .Then("the cast closes and the tablet stops", [this] {
                return !tablet_.Failure().empty() ||
                       (tablet_.stopped() && FindShown("MirrorcastWnd") == nullptr &&
                        FindShown("MirrorcastCtrlWnd") == nullptr);
            });
    }

    // The lesson's live course: its listeners hear of the lesson's files, a
    // remote listener asks in the course's chat and the question joins the
    // students' questions; near the end the extension is offered, taken and
    // announced.
    void TeachTheLiveCourse(LessonScript& script, const std::string& question) {
        script
            .Then("the live course's listeners hear of the uploaded materials",
                  [this] { return live_.Announced(LessonLiveCourse::UploadNotice()); })
            .Then(
                "the teacher is in the live course's chat room",
                [this] { return live_.TeacherInTheRoom(); },
                [this] { EXPECT_TRUE(live_.StartListener()) << "prosody: the listener's login"; })
            .Then(
                "a remote listener logs in to the course's chat",
                [this] { return live_.ListenerConnected(); }, [this] { live_.JoinTheRoom(); })
            .Then(
                "the remote listener is in the course's room",
                [this] { return live_.ListenerJoined(); },
                [this, question] { live_.Ask(kTeacherAccount, kTeacherName, question); });
        ReadTheStudentsQuestion(script, question);
        script
            .Then(
                "the platform's clock nears the live course's end", [] { return true; },
                [this] { EXPECT_TRUE(live_.NearTheEnd()) << live_.error(); })
            .Then(
                "the live course offers its extension two minutes before its end",
                [] {
                    return ShowsText(Shown("GenericPromptWnd"), "直播剩余2分钟，是否延时4分钟？");
                },
                ClickAct("GenericPromptWnd", "comfirmBtn"))
            .Then("the extension is announced on the live course's topic", [this] {
                return Shown("GenericPromptWnd") == nullptr &&
                       live_.Announced(LessonLiveCourse::ExtensionNotice());
            });
    }

    // The classroom's download folder, from the console (hidden during the lesson).
    std::string DownloadFolder() {
        for (ui::SkinnedWindow* w : ui::WindowsInZOrder()) {
            if (auto* main = dynamic_cast<lectern::CMainWnd*>(w))
                return main->Logic().Console().CopyPlatform().m_folders.DownLoad;
        }
        ADD_FAILURE() << "no console window";
        return dir_.File("download");
    }

    // The shared texts of a workbook (its cells' texts), read with Python's zip reader.
    static std::string WorkbookTexts(const std::string& path) {
        const auto read = crest::harness::RunCommand(
            {"python3", "-c",
             "import sys, zipfile; "
             "print(zipfile.ZipFile(sys.argv[1]).read('xl/sharedStrings.xml').decode())",
             path},
            60s);
        EXPECT_EQ(read.exit_code, 0) << read.output;
        return read.output;
    }

    // The teaching events the platform received: "eventType", and "data"
    // parsed from the text the event carries.
    static std::vector<Json::Value> TeachingEvents() {
        std::vector<Json::Value> events;
        for (const auto& request : g_platform->RequestsTo("/api/IndepedentEvent/PostOne")) {
            Json::Value event;
            Json::Value data;
            if (!Json::Reader().parse(request.body, event) ||
                !Json::Reader().parse(event["jsonData"].asString(), data)) {
                ADD_FAILURE() << "a teaching event that is not JSON: " << request.body;
                continue;
            }
            event["data"] = data;
            events.push_back(event);
        }
        return events;
    }

    // What the program shows now, kept in the test's folder (and in
    // $LESSON_PNG_DIR when set).
    void SavePicture(const std::string& name) {
        const QImage picture = ScreenPicture();
        EXPECT_TRUE(picture.save(QString::fromStdString(dir_.File(name))));
        if (const char* keep = std::getenv("LESSON_PNG_DIR"))
            picture.save(QString::fromStdString(std::string(keep) + "/" + name));
    }

    crest::harness::TempDir dir_{"lesson"};
    crest::peer::MainLogLines main_log_;
    int port_ = 0;
    int ended_ = 0;
    // The live-course subscription ends when "q" is typed on standard input.
    crest::harness::TypedInput typed_;
    LessonLiveCourse live_{*g_platform, *g_chat, *g_broker};
    StudentClass students_{DemoClass(kClassSize)};
    LessonTablet tablet_{"127.0.0.100"};
};

TEST_F(LessonTest, AWholeLesson) {
    LessonScript script(kStepDeadline);
    LogInThroughTheWindow(script);
    ChooseTheClass(script);
    CallTheRoll(script);
    BeginTheLessonWith(script, {kDocument, kPicture});
    script.Then("the lecture screen shows the document",
                [] { return FindShown("DocumentWnd") != nullptr; });
    SwitchToMaterial(script, kPicture);
    script.Then("the lecture screen shows the picture over the document", [] {
        // The shown windows from the top: the picture's viewer comes first.
        for (ui::SkinnedWindow* w : ui::WindowsInZOrder()) {
            if (!w->IsVisible()) continue;
            if (w->GetTitle() == "DocumentWnd") return false;
            if (w->GetTitle() == "ImageWnd") return true;
        }
        return false;
    });
    Board board;
    WriteOnTheBoard(script, board);
    script.Then(
        "the picture of the board", [] { return true; },
        [this] { SavePicture("board-with-ink.png"); });
    AddABoardPage(script);
    UseTheRulerAndTheTimer(script);
    CloseTheBoard(script);
    CastTheTablet(script);
    AskAQuestion(script, kClassSize);
    const std::string workbook = dir_.File("answers.xlsx");
    drive::FileDialogAnswers dialogs;
    dialogs.Save(workbook);
    ExportTheAnswers(script, workbook);
    CloseTheQuestion(script);
    // The student's picture is in the classroom's download folder, where
    // the student's upload puts it.
    const std::string question = "第三题为什么选A？";
    script.Then(
        "a student asks a question with a picture", [] { return true; },
        [this, question] {
            const std::string folder = DownloadFolder();
            std::filesystem::create_directories(folder);
            QImage picture(200, 150, QImage::Format_RGB32);
            picture.fill(Qt::blue);
            EXPECT_TRUE(picture.save(QString::fromStdString(folder + "/ST002_q1.png")));
            EXPECT_TRUE(
                students_.Send(1, "PS_StudentQuestion|" + question + "|ST002_q1.png|(null)"));
        });
    ReadTheStudentsQuestion(script, question, true);
    const std::string shared = dir_.File("desktop") + "/" + kDocument;
    dialogs.Open({shared});
    ShareAFile(script, kDocument);
    script.Then("the class hears of the shared file", [this] {
        return students_.Received("T|PT_FileDownloadList|1|" + std::string(kDocument) + "|") ==
               kClassSize;
    });
    TeachTheLiveCourse(script, "老师，第二段的中心句是哪一句？");
    EndTheLesson(script);
    CloseTheProgram(script);
    RunLesson(script);
    EXPECT_EQ(StandInLines(main_log_), std::vector<std::string>{})
        << "calls of the lesson reached a stand-in";
    // The class was told what the lecture showed.
    EXPECT_EQ(students_.Received("T|PT_DataShow|1|" + std::string(kDocument) + ":http://"),
              kClassSize);
    EXPECT_EQ(students_.Received("T|PT_DataShow|1|" + std::string(kPicture) + ":http://"),
              kClassSize);
    // The live course's listeners heard the teacher stop.
    EXPECT_TRUE(crest::harness::WaitUntil(
        [this] {
            for (const std::string& notice : live_.Notices())
                if (notice.find(R"("Operation":"MT|MT_TeacherStop|)") != std::string::npos)
                    return true;
            return false;
        },
        kStepDeadline))
        << "the stop was not announced: " << testing::PrintToString(live_.Notices());
    // The live-course subscription ends as a user ends it, by typing "q".
    EXPECT_TRUE(typed_.Type("q"));
    EXPECT_TRUE(crest::harness::WaitUntil([] { return !lectern::LiveCourseSubscriptionRuns(); },
                                          kStepDeadline));
    EXPECT_EQ(ended_, 1) << "the program ended after its exit sequence";
    EXPECT_EQ(students_.Failures(), "");
    EXPECT_EQ(tablet_.Failure(), "");
    EXPECT_NE(tablet_.SenderOutput().find("connected"), std::string::npos)
        << "the screen sender reached the program's receiver: " << tablet_.SenderOutput();

    // The workbook read back: the 60 students by name.
    const std::string texts = WorkbookTexts(workbook);
    for (const Student& student : DemoClass(kClassSize))
        EXPECT_NE(texts.find(">" + student.name + "<"), std::string::npos) << student.name;

    // The end of the lesson as the peers saw it: every student heard the
    // teacher stop, and the lesson's teaching events reached the platform:
    // one lesson record per student, and the roll call's result with the
    // whole class present.
    EXPECT_EQ(students_.Received("T|PT_TeacherStop"), kClassSize);
    std::set<std::string> attended;
    std::vector<std::string> roll_call;
    for (const Json::Value& event : TeachingEvents()) {
        if (event["eventType"] == "S31") attended.insert(event["data"]["UserID"].asString());
        if (event["eventType"] == "R04_JX_V04") {
            for (const Json::Value& pupil : event["data"]["StudentList"])
                roll_call.push_back(pupil["XH"].asString() + ":" + pupil["Attendance"].asString());
        }
    }
    EXPECT_EQ(attended.size(), static_cast<std::size_t>(kClassSize));
    ASSERT_EQ(roll_call.size(), static_cast<std::size_t>(kClassSize));
    EXPECT_EQ(roll_call.front(), "ST001:A");

    // The lesson's files reached the classroom's FTP share.
    std::set<std::string> uploaded;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(g_ftp->root()))
        if (entry.is_regular_file())
            uploaded.insert(entry.path().lexically_relative(g_ftp->root()).string());
    for (const char* file : {kDocument, kPicture})
        EXPECT_TRUE(uploaded.count(std::string("teacher01/") + kClassName + "/" + file) == 1)
            << file << " was not uploaded; the share holds " << testing::PrintToString(uploaded);
    // The live course's materials, for its listeners, and its extension.
    for (const char* file : {kDocument, kPicture}) {
        EXPECT_EQ(uploaded.count(std::string("classroom/R101/课堂资料/") +
                                 LessonLiveCourse::kCourseId + "/" + file),
                  1u)
            << file
            << " is not among the live course's materials: " << testing::PrintToString(uploaded);
    }
    std::vector<std::string> extensions;
    for (const auto& request : g_platform->RequestsTo("/Orbhall/WebApi/Course.ashx"))
        if (request.query.count("method") && request.query.at("method") == "alterendtime")
            extensions.push_back(request.query.at("params"));
    EXPECT_EQ(extensions, std::vector<std::string>{std::string(LessonLiveCourse::kCourseId) + "|" +
                                                   LessonLiveCourse::kExtendedEnd});
    EXPECT_EQ(std::count_if(roll_call.begin(), roll_call.end(),
                            [](const std::string& p) { return p.ends_with(":A"); }),
              kClassSize)
        << "every student signed in is present";
}

}  // namespace
}  // namespace lesson
