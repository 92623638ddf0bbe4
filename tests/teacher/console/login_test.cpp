// The console's login through the real login component (libgatepass.so,
// registered in the test's own registry store and driven in its own window)
// against the platform peer: the login kinds, the automatic login by token,
// giving up, students, the identity check and the release of the object;
// then the course, class and schedule panel: its rules as a table, the class
// list and the class choice at the peer, the user card, the teacher's set-up
// and the previous lesson's panel.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>

#include "comm/communicate.h"
#include "console/console_messages.h"
#include "console/course_panel_rules.h"
#include "console/login_area.h"
#include "console/main_wnd.h"
#include "console/recording_bindings.h"
#include "console/settings_logic.h"
#include "console/textbook_links.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "msgservice_peer/main_log_lines.h"
#include "msgservice_peer/msgservice_peer.h"
#include "platform/com/runtime.h"
#include "platform/net/adapters.h"
#include "platform/ui/window_stack.h"
#include "shell/mac_list.h"
#include "shell/photo_download.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"
#include "webservices/basic_server.h"

namespace lectern {
namespace {

namespace win = crest::win;
namespace drive = crest::harness::drive;
using namespace std::chrono_literals;

// GoogleTest owns and deletes the environment after this call. One peer serves all the tests of
// the program, so its answers and request records last until someone resets them, which
// LoginTest::SetUp does.
auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// The user service has one path for all its calls; answers and counts tell them apart by the
// method in the query.
constexpr const char* kUserService = "/UserMgr/Login/Api/Login.ashx";

crest::ui::SkinnedWindow* LoginWindow() {
    // Hidden login windows are passed over, so a null result means that none is on the screen.
    // WhenLoginWindowShown uses this both to find the window and to see whether the step left it
    // open.
    for (crest::ui::SkinnedWindow* w : crest::ui::WindowsInZOrder())
        if (w->GetWindowClassName() == "LoginForm" && w->IsVisible()) return w;
    return nullptr;
}

// Runs `step` in the login window once it shows; a window the step leaves
// open (a failed step) is closed, so the login's loop ends.
void WhenLoginWindowShown(std::function<void(crest::ui::SkinnedWindow&)> step) {
    // The step is captured by value because it runs later, inside the loop of the login call that
    // follows, when this function has long returned. What the step itself captures by reference
    // must live until that login call ends.
    crest::harness::detail::WhenFound(
        "LoginForm", LoginWindow,
        [step](crest::ui::SkinnedWindow& w) {
            step(w);
            // A click may close the window through queued events. These are handled first, and the
            // window is then looked up afresh instead of through w, which may be gone by now.
            drive::ProcessEvents();
            if (crest::ui::SkinnedWindow* open = LoginWindow()) open->Close(0);
        },
        crest::harness::kUiDeadline);
}

// The account (unless the window remembers it already) and the password.
void LogInAs(crest::ui::SkinnedWindow& w, const std::string& account, const std::string& pwd) {
    if (w.FindControl("txtUserID")->GetText() != account) {
        EXPECT_TRUE(drive::Click(w, "lbUserTip"));
        // A failed ASSERT leaves LogInAs but not the test. The login loop still ends, because
        // WhenLoginWindowShown closes a window that stays open.
        ASSERT_TRUE(drive::Type(w, "txtUserID", account));
    }
    EXPECT_TRUE(drive::Click(w, "lbPwdTip"));
    ASSERT_TRUE(drive::Type(w, "txtPwd", pwd));
    ASSERT_TRUE(drive::Click(w, "btnLogin"));
}

// Percent-encoding as the user service's answers carry their texts.
std::string Encoded(const std::string& text) {
    std::string encoded;
    // unsigned char keeps the bytes of Chinese text in the range 0 to 255, which isalnum requires
    // and which the two hex digits can hold.
    for (unsigned char c : text) {
        // Room for the percent sign, two digits and the terminator.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        // Letters and digits stay as they are, the rest becomes hex: s001 is unchanged, while 王
        // turns into %E7%8E%8B. Commas inside a value are encoded too.
        encoded += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : hex;
    }
    return encoded;
}

// The 19 texts of the user service's user record.
std::string UserRecord(int user_type,
                       const std::string& photo = "http://127.0.0.1/photo/teacher01.png") {
    // The record has no field names, so position is all that counts: the first text is the user
    // ID, the second the name, the eighth the user type and the tenth the photo address.
    const std::vector<std::string> fields = {"teacher01",
                                             "王老师",
                                             "男",
                                             "g7",
                                             "七年级",
                                             "tg1",
                                             "语文组",
                                             std::to_string(user_type),
                                             "100000",
                                             photo,
                                             "2024-03-01 08:00:00",
                                             "127.0.0.1",
                                             "wang",
                                             "sign",
                                             "s001",
                                             "2024-03-01",
                                             "c01",
                                             "语文",
                                             "info"};
    std::string payload;
    // The plain comma separates the fields without ambiguity, since a comma within a field has
    // been percent-encoded.
    for (const std::string& f : fields) payload += (payload.empty() ? "" : ",") + Encoded(f);
    return "{\"status\":0},{" + payload + "}";
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// A list answer of the base platform's teaching services.
std::string AnyTypes(const std::vector<Fields>& items) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfAnyType>";
    for (const Fields& item : items) {
        xml += "<anyType>";
        // Names and values go in without XML escaping, so callers must not pass text with markup
        // characters.
        for (const auto& [name, value] : item) xml += "<" + name + ">" + value + "</" + name + ">";
        xml += "</anyType>";
    }
    return xml + "</ArrayOfAnyType>";
}

std::string Course(const char* id, const char* teacher, const char* class_id,
                   const char* class_name, const char* start, const char* end) {
    // The course name is built from the ID, so L1 becomes 直播L1. The notice to the class module in
    // the class list test is recognised by that name.
    return std::string(R"({"CourseID":")") + id + R"(","CourseName":"直播)" + id +
           R"(","TeacherID":")" + teacher + R"(","ClassID":")" + class_id + R"(","ClassName":")" +
           class_name + R"(","SubjectID":"S1","SubjectName":"语文","StartTime":")" + start +
           R"(","EndTime":")" + end + R"("})";
}

class LoginTest : public crest::harness::UiTest {
  protected:
    static void SetUpTestSuite() {
        // The UI application comes first, then both component libraries are registered. Their
        // paths come from environment variables, which must be set for the suite to run. A derived
        // fixture inherits this, so it runs for that suite too.
        crest::harness::UiApplication();
        for (const char* lib : {"GATEPASS_LIB", "DECODER_LIB"}) {
            crest::com::Error error;
            ASSERT_EQ(crest::com::RegisterServer(std::getenv(lib), &error),
                      crest::com::HResult::kOk)
                << lib << " " << error.text;
        }
    }
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(g_peer->Reset());
        // A MAC of its own for each test: the user service remembers the MAC of a login.
        static int serial = 0;
        // serial grows with each test, so the last byte of the MAC does as well. Without this, a
        // token remembered from an earlier login could log the next test in automatically and its
        // login window would never show.
        crest::net::Adapter adapter;
        adapter.name = "eth0";
        adapter.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, static_cast<std::uint8_t>(++serial)};
        adapter.addresses = {{"10.0.0.8", "255.0.0.0"}};
        crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{adapter});
        // These are process-wide globals that outlive a test. A token left here would make the
        // console behave as if started from the web.
        g_strWebToken.clear();
        g_nGroupTeach = 0;
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp" + std::to_string(serial));
        WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1");
        WriteRegString(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port()));
        // Overwrites a kind that an earlier test stored. Tests that need a particular kind write
        // it after this.
        WriteRegString(kLoginKey, "LoginKind", "");
        // The identity check says yes by default, and it has to be set after the peer's reset.
        // Tests of a refusal replace the answer.
        Allow(true);
    }
    void TearDown() override {
        // Runs while logic_ and the peer still exist, because it logs out through both the
        // console's object and a fresh one.
        EndComponentSession();
        view_.Attach(nullptr);
        logic_.reset();
        crest::net::SetAdapterTableForTesting(std::nullopt);
        UiTest::TearDown();
    }

    void Answer(const std::string& path, const std::string& query, const std::string& body,
                const std::string& type = "application/json; charset=utf-8") {
        // An answer is matched by path and query. Tests give one again for the same pair when the
        // platform's reply has to change halfway through.
        crest::harness::PeerAnswer answer;
        answer.path = path;
        answer.query = query;
        answer.body = body;
        answer.content_type = type;
        ASSERT_TRUE(g_peer->SetAnswer(answer));
    }
    void Allow(bool allowed) {
        // The yes or no is the text true or false in isPreset, nested two levels below the outer
        // data.
        Answer("/api/common/token_identity", "",
               std::string(R"({"code":0,"message":"Success","data":{"statusCode":200,"data":[)") +
                   R"({"isPreset":")" + (allowed ? "true" : "false") + R"("}]}})");
    }
    void Version(int version) {
        // The console takes its platform version from this call, and with it the choice of whether
        // the identity is checked and how messages are sent.
        Answer("/Orbhall/WebApi/Server.ashx", "method=GetPackageVersion",
               R"({"error":"0","data":")" + std::to_string(version) + R"("})");
    }
    void UserType(int type) {
        Answer(kUserService, "method=GetUserInfo", UserRecord(type), "text/plain; charset=utf-8");
    }

    // The login component keeps its session (and its token) with the thread
    // that uses it, whatever object: a test's login must not carry over.
    void EndComponentSession() {
        // Mode 1 logs out administrators too, as the release test shows; mode 2 would leave their
        // session standing. The test on logic_ covers a teardown before any Start.
        if (logic_ && Login().OnlineUser() != nullptr) Login().ReleaseLoginObject(1);
        // A second object of its own reaches the thread's session even when the console has
        // already let go of its object without logging out.
        COnlineUserDriver driver;
        if (driver.CreateDispatch()) driver.Logout();
    }
    // The console on the platform peer; the login area is the real one.
    MainWndLogic& Start() {
        // Some tests start the console several times, so each start gets a folder of its own and
        // finds no files from the one before.
        static int starts = 0;
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/run" + std::to_string(++starts));
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        // Caps what each messaging request may cost when nobody replies, as with the port without
        // a listener that StartLoggedIn can choose.
        options.messaging.requests.send_timeout = 500ms;
        options.messaging.requests.receive_timeout = 500ms;
        options.areas = [this](MainWndLogic& logic) {
            ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_);
            // Replaces the recording login area with the real one. Login() depends on exactly this
            // type being here.
            areas.login = std::make_unique<ConsoleLogin>(logic);
            return areas;
        };
        // On a repeated Start the new console is built before the old one is destroyed, and the
        // view is then attached to the new one.
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        logic_->ConnectPlatformServices();
        return *logic_;
    }
    // An unchecked cast, valid because Start puts a ConsoleLogin in this place. It must not be
    // called before Start.
    ConsoleLogin& Login() { return static_cast<ConsoleLogin&>(*logic_->Areas().login); }
    // A login through the component's window as teacher01.
    void LogInThroughTheWindow() {
        // Arranged before the login call, because LoginTeacher does not return until the
        // component's window has closed.
        WhenLoginWindowShown(
            [](crest::ui::SkinnedWindow& w) { LogInAs(w, "teacher01", "123456"); });
        Login().LoginTeacher();
    }
    std::size_t UserServiceCalls(const std::string& method) {
        std::size_t n = 0;
        for (const auto& r : g_peer->RequestsTo(kUserService))
            n += r.query.count("method") && r.query.at("method") == method;
        return n;
    }
    // A reference to the live fields, not a copy: it shows later changes and goes stale when the
    // next Start replaces the console.
    const LoginFields& LoginState() { return logic_->Console().login; }
    // The teaching classes A and B; the timetable B again (with other data)
    // and C, running at 13:10; today's courses C again, D, and another
    // teacher's E.
    void DayLists(const std::string& teacher = "T001") {
        const std::string teach = "/UserMgr/TeachInfoMgr/WS/Service_TeachInfo.asmx/";
        const std::string xml = "text/xml; charset=utf-8";
        Answer(teach + "WS_UserMgr_G_GetCourseClassByUser", "",
               AnyTypes({{{"CourseClassID", "CA"},
                          {"CourseClassName", "A"},
                          {"CourseNO", "NA"},
                          {"CourseName", "课A"},
                          {"SubjectID", "S1"}},
                         {{"CourseClassID", "CB"},
                          {"CourseClassName", "B"},
                          {"CourseNO", "NB1"},
                          {"CourseName", "课B"},
                          {"SubjectID", "S1"}}}),
               xml);
        Answer(teach + "WS_UserMgr_G_GetSubjectsByUser", "",
               AnyTypes({{{"SubjectID", "S1"}, {"SubjectName", "语文"}}}), xml);
        // B has course number NB2 here and NB1 among the teaching classes, so a test can tell
        // which of the two lists a value was taken from.
        Answer(teach + "WS_UserMgr_G_GetTodayScheduleByClassRoom", "",
               AnyTypes({{{"TeacherID", teacher},
                          {"StartTime", "08:00"},
                          {"EndTime", "08:45"},
                          {"CourseClassID", "CB"},
                          {"CourseClassName", "B"},
                          {"CourseNO", "NB2"},
                          {"CourseName", "课B"},
                          {"ScheduleID", "SB"}},
                         {{"TeacherID", teacher},
                          {"StartTime", "13:00"},
                          {"EndTime", "13:45"},
                          {"CourseClassID", "CC"},
                          {"CourseClassName", "C"},
                          {"CourseNO", "NC"},
                          {"CourseName", "课C"},
                          {"ScheduleID", "SC"}}}),
               xml);
        // L1 starts at 15:00, far from the platform's clock, so it is on today's list without
        // being live. L3 would be running now but belongs to another teacher, so its class E must
        // not appear.
        Answer("/Orbhall/WebApi/Course.ashx", "method=GetTodayCourseByRoomID",
               R"({"error":"0","data":[)" +
                   Course("L1", teacher.c_str(), "CC", "C", "2024-03-01 15:00:00",
                          "2024-03-01 15:45:00") +
                   "," +
                   Course("L2", teacher.c_str(), "CD", "D", "2024-03-01 16:00:00",
                          "2024-03-01 16:45:00") +
                   "," +
                   Course("L3", "T999", "CE", "E", "2024-03-01 13:00:00", "2024-03-01 13:45:00") +
                   "]}");
        // The platform's clock stands at 13:10, inside the lesson of class C from 13:00 to 13:45.
        // The choice of the lesson therefore does not depend on when the test runs.
        Answer("/Orbhall/WebApi/Common.ashx", "method=getsystemtime",
               R"({"error":"0","data":"2024-03-01 13:10:00"})");
    }

    crest::peer::MainLogLines logs_;
    crest::harness::TempDir dir_{"console-login"};
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    CallLog record_;
    testing::FakeMainWndView view_;
    std::unique_ptr<MainWndLogic> logic_;
};

// The table follows the bits of the kind: 2 adds type3, 4 adds type4, and 6 has both. The lowest
// bit changes nothing, so 3 behaves as 2 and 7 as 6, while 8 and a missing value add no way.
TEST_F(LoginTest, LoginKindsGiveTheComponentsWindowItsExtraKindsAndGivingUpLogsTheFailure) {
    Start();
    struct Case {
        const char* kind;  // nullptr: no value
        const char* ways;
    };
    const Case cases[] = {
        {"0", ""},      {"1", ""},      {"2", "type3"},       {"3", "type3"},
        {"4", "type4"}, {"5", "type4"}, {"6", "type3 type4"}, {"7", "type3 type4"},
        {"8", ""},      {nullptr, ""}};
    for (const Case& c : cases) {
        if (c.kind != nullptr) {
            WriteRegString(kLoginKey, "LoginKind", c.kind);
        } else {
            // A missing value is a case different from an empty one, so the value is really
            // deleted and not written as an empty text.
            crest::registry::Key key;
            ASSERT_TRUE(crest::registry::Ok(
                crest::registry::OpenKey(crest::registry::Root::kLocalMachine, kLoginKey,
                                         crest::registry::Access::kAll, &key)));
            key.DeleteValue("LoginKind");
        }
        std::string ways;
        bool other_shown = false;
        WhenLoginWindowShown([&](crest::ui::SkinnedWindow& w) {
            other_shown = w.FindControl("lbOther")->IsVisible();
            // The slots are not tied to one login way. Which way a visible slot offers is read
            // from its picture.
            for (const char* slot : {"btnType2", "btnType3", "btnType4"}) {
                crest::ui::Control* control = w.FindControl(slot);
                if (!control->IsVisible()) continue;
                std::string image = control->BkImage();
                // Cuts off the folder and then the extension, so a picture path ending in
                // /type3.png gives type3. Several ways are joined with a space, as in the table.
                image = image.substr(image.rfind('/') + 1);
                ways += (ways.empty() ? "" : " ") + image.substr(0, image.rfind('.'));
            }
            // Closing the window is how the user gives up. It lets LoginTeacher return without a
            // login.
            EXPECT_TRUE(drive::Click(w, "btnClose"));
        });
        Login().LoginTeacher();
        EXPECT_EQ(ways, c.ways) << (c.kind ? c.kind : "missing");
        // The label for other ways is expected exactly when the case names at least one.
        EXPECT_EQ(other_shown, *c.ways != '\0') << (c.kind ? c.kind : "missing");
        EXPECT_FALSE(LoginState().m_bLoggedIn);
    }
    // One failure for each of the ten cases, counted over the whole test since the log is not
    // cleared between them.
    EXPECT_EQ(logs_.Count("控件登录：FAILED!"), 10);
    EXPECT_FALSE(view_.calls.Has("BringToFront"));
}

// Logs in once through the component's window and then checks the whole chain: the user's fields,
// the view, the identity check, the FTP data, the teacher-start message, the shared course and the
// log.
TEST_F(LoginTest, TheWindowsLoginFillsTheUserAndRunsTheSequenceAfterIt) {
    Start();
    LogInThroughTheWindow();
    const LoginFields& login = LoginState();
    ASSERT_TRUE(login.m_bLoggedIn);
    EXPECT_EQ(login.m_user.UserID, "teacher01");
    EXPECT_EQ(login.m_user.UserName, "王老师");
    EXPECT_EQ(login.m_user.UserType, 1);
    EXPECT_EQ(login.m_user.PhotoPath, "http://127.0.0.1/photo/teacher01.png");
    EXPECT_EQ(login.m_user.Token.rfind("tk", 0), 0u);
    ASSERT_NE(Login().OnlineUser(), nullptr);
    EXPECT_TRUE(view_.calls.Has("BringToFront"));
    EXPECT_TRUE(logs_.Has("控件登录：SUCCESS!"));
    EXPECT_TRUE(logs_.Has("控件登录用户信息： UserID:teacher01 UserName:王老师"));
    // The steps after the login reached the platform.
    EXPECT_EQ(g_peer->RequestsTo("/api/common/token_identity").size(), 1u);
    EXPECT_EQ(g_peer->RequestsTo("/api/common/token_identity")[0].query.at("moduleId"), "D00001");
    EXPECT_FALSE(g_peer->RequestsTo("/api/pc/getftp").empty());
    EXPECT_EQ(login.m_classroomFtp.userName.empty(), false);
    EXPECT_EQ(login.m_strTeacherStart.rfind("MT|MT_TeacherStart|", 0), 0u);
    EXPECT_NE(login.m_strTeacherStart.find("|teacher01|王老师|"), std::string::npos);
    {
        // The user is also written to the classroom state that other threads read, so it is looked
        // at under its mutex.
        std::lock_guard lock(logic_->Classroom().course_mutex);
        EXPECT_EQ(logic_->Classroom().course.UserID, "teacher01");
    }
    // No token and no password in any line of the main log.
    for (const std::string& line : logs_.Lines()) {
        // A missing token cannot slip through here: an empty text is found at position 0 of each
        // line, which would fail the comparison. The same holds for the FTP password below.
        EXPECT_EQ(line.find(login.m_user.Token), std::string::npos) << line;
        EXPECT_EQ(line.find("123456"), std::string::npos) << line;
        EXPECT_EQ(line.find(login.m_classroomFtp.userPwd), std::string::npos) << line;
    }
}

TEST_F(LoginTest, AValidTokenLogsInWithoutTheWindowFromThePlatformsUserCall) {
    Start();
    // The way round the window has three steps: the platform gives a token for this machine's MAC,
    // confirms it, and then delivers the user for it. Leaving out one of the answers would stop
    // the automatic login.
    Answer(kUserService, "method=GetTokenByMac", "{\"status\":0},{tk-auto-77}",
           "text/plain; charset=utf-8");
    Answer(kUserService, "method=TokenCheck", "{0},{True}", "text/plain; charset=utf-8");
    Answer("/UserMgr/Login/WS/Login.asmx/WS_G_GetUserInfo", "Token=tk-auto-77",
           "<ArrayOfString><string>T777</string><string>平台用户</string><string>女</string>"
           "<string>G1</string><string>一年级</string><string>GR</string><string>组</string>"
           "<string>1</string><string>2</string><string></string><string>t</string>"
           "<string>ip</string><string>s</string><string>sg</string><string>S9</string>"
           "<string>u</string><string>S1</string><string>语文</string><string>i</string>"
           "</ArrayOfString>",
           "text/xml; charset=utf-8");
    // No step is arranged for a window here, so the login has to finish by itself.
    Login().LoginTeacher();
    EXPECT_EQ(LoginWindow(), nullptr);
    ASSERT_TRUE(LoginState().m_bLoggedIn);
    EXPECT_EQ(LoginState().m_user.UserID, "T777");
    EXPECT_EQ(LoginState().m_user.UserName, "平台用户");
    EXPECT_EQ(LoginState().m_user.Token, "tk-auto-77");
    EXPECT_TRUE(logs_.Has("自动登录：SUCCESS!"));
    for (const std::string& line : logs_.Lines())
        EXPECT_EQ(line.find("tk-auto-77"), std::string::npos) << line;

    // The platform does not know the token's user: a prompt, and nobody logged in.
    EndComponentSession();
    // Puts the login fields back to their defaults. Otherwise the success of the first half would
    // still be there and hide a failed second login.
    logic_->Console().EditLogin([](LoginFields& login) { login = LoginFields{}; });
    ASSERT_TRUE(g_peer->Reset());
    // Another token, confirmed as valid again, but this time there is no answer with its user. The
    // login must fail at the last step.
    Answer(kUserService, "method=GetTokenByMac", "{\"status\":0},{tk-auto-78}",
           "text/plain; charset=utf-8");
    Answer(kUserService, "method=TokenCheck", "{0},{True}", "text/plain; charset=utf-8");
    view_.calls.Clear();
    Login().LoginTeacher();
    EXPECT_FALSE(LoginState().m_bLoggedIn);
    EXPECT_TRUE(view_.calls.Has("Prompt(获取用户登录信息失败！)"));
    EXPECT_TRUE(logs_.Has("自动登录：FAILED!"));
}

// User type 2 passes the component's login and is turned away by the console afterwards, so a
// logout has to follow and the object must be released.
TEST_F(LoginTest, AStudentIsLoggedOutAndRefused) {
    Start();
    UserType(2);
    LogInThroughTheWindow();
    EXPECT_FALSE(LoginState().m_bLoggedIn);
    // -1 is the value of a user who is not logged in, so the student's data has been wiped and not
    // just flagged.
    EXPECT_EQ(LoginState().m_user.UserType, -1);
    EXPECT_EQ(Login().OnlineUser(), nullptr);
    EXPECT_EQ(UserServiceCalls("Logout"), 1u);
    EXPECT_TRUE(view_.calls.Has("Prompt(学生账号无使用权限！)"));
    // The refusal comes before the identity check, which is therefore never sent.
    EXPECT_TRUE(g_peer->RequestsTo("/api/common/token_identity").empty());
}

// Each row starts a fresh console with its own version, user type and identity answer. asked says
// whether the platform was consulted and refused whether the program ends; the administrator rows
// show that one does not follow from the other.
TEST_F(LoginTest, ARefusedIdentityEndsTheProgramExceptForAdministrators) {
    struct Case {
        const char* name;
        int version;
        int user_type;
        bool allowed;
        bool web_start;
        bool asked;
        bool refused;
    };
    const Case cases[] = {
        {"allowed", 5303, 1, true, false, true, false},
        {"refused", 5303, 1, false, false, true, true},
        {"administrator 6", 5303, 6, false, false, true, false},
        {"administrator 0", 5303, 0, false, false, true, false},
        // Checked once, by the start-up, before the first window.
        {"web start", 5303, 1, false, true, false, false},
        {"old platform", 5300, 1, false, false, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(g_peer->Reset());
        // The answers have to be set after the reset, and before Start and the login that read
        // them.
        Version(c.version);
        UserType(c.user_type);
        Allow(c.allowed);
        // Set before the console starts, as a web start would do. An empty token stands for an
        // ordinary start.
        g_strWebToken = c.web_start ? "web-start-token" : "";
        // The view and the record outlive a Start, so entries of the previous row would otherwise
        // be found again.
        record_.Clear();
        view_.calls.Clear();
        Start();
        LogInThroughTheWindow();
        // Handles what the login posted, so that a shutdown asked for through the queue is in the
        // record before it is checked.
        testing::Pump();
        EXPECT_EQ(g_peer->RequestsTo("/api/common/token_identity").size(), c.asked ? 1u : 0u)
            << c.name;
        EXPECT_EQ(view_.calls.Has("Prompt(您当前身份没有权限使用本系统，请联系管理员！)"),
                  c.refused)
            << c.name;
        EXPECT_EQ(record_.Has("Exit.ShutdownProgram(0)"), c.refused) << c.name;
        EXPECT_EQ(UserServiceCalls("Logout"), c.refused ? 1u : 0u) << c.name;
        EXPECT_EQ(Login().OnlineUser() == nullptr, c.refused) << c.name;
        // Nothing more is loaded for a refused user.
        EXPECT_EQ(g_peer->RequestsTo("/api/pc/getftp").empty(), c.refused) << c.name;
        // Without this the next row could meet the session of this one, and the step that waits
        // for a login window would not be used.
        EndComponentSession();
    }
}

// Mode 2 logs a teacher out but spares administrators, types 0 and 6. Mode 1 logs out even an
// administrator, and mode 3 keeps even a teacher's session. In each case the console's object is
// gone afterwards.
TEST_F(LoginTest, ReleasingTheObjectLogsOutAllButAdministrators) {
    struct Case {
        int user_type;
        int mode;
        bool logged_out;
    };
    for (const Case c : {Case{0, 2, false}, Case{6, 2, false}, Case{1, 2, true}, Case{0, 1, true},
                         Case{1, 3, false}}) {
        ASSERT_TRUE(g_peer->Reset());
        UserType(c.user_type);
        Allow(true);
        Start();
        LogInThroughTheWindow();
        ASSERT_TRUE(LoginState().m_bLoggedIn);
        // Copied before the release, so that the platform can be asked about this token whatever
        // happens to the login fields.
        const std::string token = LoginState().m_user.Token;
        EXPECT_TRUE(Login().ReleaseLoginObject(c.mode));
        EXPECT_EQ(Login().OnlineUser(), nullptr);

        EXPECT_EQ(UserServiceCalls("Logout"), c.logged_out ? 1u : 0u)
            << c.user_type << " " << c.mode;
        // An administrator's token still holds on the platform.
        EXPECT_EQ(TokenCheck("127.0.0.1", std::to_string(g_peer->port()), token), !c.logged_out)
            << c.user_type << " " << c.mode;
        // Releasing again without an object has to succeed, so callers need not check first.
        EXPECT_TRUE(Login().ReleaseLoginObject(c.mode));  // nothing left to release
        EndComponentSession();
    }
}

TEST_F(LoginTest, CheckLoggedInPromptsOnlyWhileLoggedOut) {
    Start();
    EXPECT_FALSE(logic_->CheckLoggedIn());
    // The view's record is not cleared, so a count that is still 1 at the end proves that the
    // second call prompted nothing.
    EXPECT_EQ(view_.calls.Count("Prompt(请先登录！)"), 1);
    logic_->Console().EditLogin([](LoginFields& login) { login.m_bLoggedIn = true; });
    EXPECT_TRUE(logic_->CheckLoggedIn());
    EXPECT_EQ(view_.calls.Count("Prompt(请先登录！)"), 1);
}

// ---- the panel's rules ----

TodayScheduleInfo Lesson(const char* start, const char* end, const char* name = "A") {
    TodayScheduleInfo lesson;
    // Written in lower case on purpose: the searches below ask for T001 and must still find the
    // lesson.
    lesson.TeacherID = "t001";
    lesson.StartTime = start;
    lesson.EndTime = end;
    lesson.CourseClassName = name;
    return lesson;
}

// Seconds since midnight, the unit in which the rules take the clock. At(13, 20, 0) is 48000.
int At(int h, int m, int s) { return h * 3600 + m * 60 + s; }

// Checks the rules as plain functions, without a console or a peer, so the exact second at which a
// result changes can be tested.
TEST(CoursePanelRulesTest, LessonsLiveCoursesSelectionLabelsAndPreferences) {
    const auto found = FindScheduledLesson({Lesson("14:00", "14:45")}, "T001", At(13, 20, 0));
    ASSERT_TRUE(found.has_value());
    // The lead is the time to the start in seconds: 14:00 is 50400, less 48000 leaves 2400.
    EXPECT_EQ(found->lead, 2400);  // pass 9
    // At 12:59:59 the lead would be 3601, one second more than an hour, and the lesson is not
    // offered yet.
    EXPECT_FALSE(FindScheduledLesson({Lesson("14:00", "14:45")}, "T001", At(12, 59, 59)));
    EXPECT_FALSE(FindScheduledLesson({Lesson("14:00", "14:45")}, "T002", At(14, 10, 0)));
    // A lesson without an end time is skipped, even though the clock is already past its start.
    EXPECT_FALSE(FindScheduledLesson({Lesson("14:00", "")}, "T001", At(14, 10, 0)));
    for (const bool later_first : {false, true}) {
        std::vector<TodayScheduleInfo> two = {Lesson("13:30", "14:15", "late"),
                                              Lesson("13:10", "13:55", "soon")};
        // Tries both orders of the same two lessons. The nearer one must win by its time, 13:10
        // less 13:00 being 600 seconds, and not by its place in the list.
        if (!later_first) std::swap(two[0], two[1]);
        const auto first = FindScheduledLesson(two, "T001", At(13, 0, 0));
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(two[first->index].CourseClassName, "soon");
        EXPECT_EQ(first->lead, 600);
    }

    TodayCourseInfo live;
    live.TeacherID = "T001";
    live.StartTime = "2024-03-01 13:00:00";
    live.EndTime = "2024-03-01 13:45:00";
    live.ClassName = "L";
    // A course counts as live from ten minutes before its start, here 12:50:00, and one second
    // earlier it does not. The end is exclusive: at 13:45:00 it is over. The teacher's ID again
    // differs in case.
    EXPECT_TRUE(FindLiveCourse({live}, "t001", At(12, 50, 0)));
    EXPECT_FALSE(FindLiveCourse({live}, "t001", At(12, 49, 59)));
    EXPECT_FALSE(FindLiveCourse({live}, "t001", At(13, 45, 0)));

    // A live course without a timetable lesson selects nothing; with one, its class.
    int listed = 0;
    const auto entries =
        BuildClassList({}, {Lesson("13:00", "14:00", "A")}, {live}, "T001", listed);
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(ChooseClassEntry(entries, false, true, {}, live), -1);
    // Entry 0 is the timetable's class A and entry 1 the live course's class L. When both are
    // found the live one is selected; with the lesson alone it is A, and with neither it is the
    // first entry.
    EXPECT_EQ(ChooseClassEntry(entries, true, true, Lesson("13:00", "14:00", "A"), live), 1);
    EXPECT_EQ(ChooseClassEntry(entries, true, false, Lesson("13:00", "14:00", "A"), live), 0);
    EXPECT_EQ(ChooseClassEntry(entries, false, false, {}, live), 0);
    const auto none = BuildClassList({}, {}, {}, "T001", listed);
    // listed counts real classes, so it is 0 although the list has one entry, the placeholder. The
    // size of the list cannot serve as the number of classes.
    EXPECT_EQ(listed, 0);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].text, kNoClassText);

    // The width does not go on growing with the name: one ideograph needs 25 and the three of the
    // user card test 55, but these thirteen stop at 120.
    EXPECT_EQ(NameLabelFor("一二三四五六七八九十甲乙丙").width, "120");
    EXPECT_EQ(NameLabelFor("王").width, "25");  // one ideograph counts 2
    // The logout button moves with the width of the name: 95 for these three Latin letters, 110
    // for the three ideographs in the user card test.
    EXPECT_EQ(NameLabelFor("Ann").logout_pos, "95,29,0,0");
    // A remark with two parts is not used: the result is 2, 1, 1 and not its own 1 and 3. With
    // four parts, the first three give side, colour and signal.
    const DisplayPreferences two = ReadRemark("1#3");
    EXPECT_EQ(two.side + two.colour + two.signal, "211");
    const DisplayPreferences four = ReadRemark("1#3#2#1");
    EXPECT_EQ(four.side + four.colour + four.signal, "132");
}

// ---- the panel at the platform peer ----

class CoursePanelTest : public LoginTest {
  protected:
    void SetUp() override {
        LoginTest::SetUp();
        // Checked here, so a peer that could not open its socket ends the test before any console
        // connects to it.
        ASSERT_TRUE(service_.ok()) << service_.error();
    }
    // A logged-in teacher on a platform of `version`, without the window.
    // The messaging service is the ZeroMQ peer, or with `zmq_service` false
    // a port where nothing listens: a platform that publishes sends MQTT
    // there, which a ZeroMQ socket cannot take (libzmq aborts on it).
    MainWndLogic& StartLoggedIn(int version, bool zmq_service = true) {
        Version(version);
        // The last colon is the one before the port, as an endpoint has an earlier one after its
        // scheme.
        const auto colon = service_.RequestEndpoint().rfind(':');
        const std::string port = zmq_service ? service_.RequestEndpoint().substr(colon + 1)
                                             : std::to_string(crest::harness::FreeLoopbackPort());
        Answer(
            "/Orbhall/WebApi/Server.ashx", "method=GetServerInfo&params=ZmqSend",
            R"({"error":"0","data":[{"ServerNo":"ZmqSend","ServerIP":"127.0.0.1","ServerPort":")" +
                port + R"("}]})");
        MainWndLogic& logic = Start();
        // The fields are filled in by hand after the start, so the component holds no session and
        // the panel is tested without its window.
        logic.Console().EditLogin([](LoginFields& login) {
            login.m_bLoggedIn = true;
            login.m_user.UserID = "T001";
            login.m_user.UserName = "王老师";
            login.m_user.Token = "tok-panel-1";
            login.m_user.PhotoPath = "http://127.0.0.1/p.png";
        });
        return logic;
    }
    crest::comm::CourseFields CurrentClass() {
        // The copy is made under the lock, since other threads read and write the course as well.
        std::lock_guard lock(logic_->Classroom().course_mutex);
        return logic_->Classroom().course;
    }

    crest::peer::MsgServicePeer service_;
};

// Loads the panel for the lists of DayLists and then chooses further classes. Each choice has to
// reach the shared course, the registry, the messaging service and the class module, so the counts
// of notices and requests grow together.
TEST_F(CoursePanelTest, ClassListInOrderOnceEachAndTheChoiceReachesEveryone) {
    StartLoggedIn(5101);
    DayLists();
    Login().LoadCoursePanel();
    const CourseFields& course = logic_->Console().course;
    EXPECT_TRUE(course.m_bScheduledLesson);
    // The clock of 13:10 falls into the lesson of class C, whose schedule is SC.
    EXPECT_EQ(course.m_todaySchedule.ScheduleID, "SC");
    EXPECT_FALSE(logic_->Console().live.m_bLiveCourse);
    // A and B come from the teaching classes, C from the timetable and D from today's courses. B
    // and C occur twice but are listed once, and E belongs to another teacher, which leaves four
    // with C at index 2.
    EXPECT_EQ(course.m_nClassItems, 4);
    EXPECT_TRUE(view_.calls.Has("Combo(ClassCombo,A|B|C|D,2)"));

    // C is chosen: today's course of that name gives the class last.
    EXPECT_EQ(ReadRegString(crest::registry::Root::kLocalMachine, 0, kLecternKey, "ClassName"),
              "C");
    const crest::comm::CourseFields current = CurrentClass();
    // The timetable alone would have given the course number NC. L1 shows that today's course was
    // applied after it.
    EXPECT_EQ(current.m_strClassID + "|" + current.m_strCourseNo, "CC|L1");
    EXPECT_EQ(logic_->Console().live.m_liveCourse.CourseID, "L1");
    ASSERT_TRUE(service_.WaitForRequests(1));
    // The text kept in m_strTeacherStart begins with MT and a bar; what goes over the wire has a
    // further prefix before it.
    EXPECT_EQ(service_.Requests()[0].rfind("MT0000MT|MT_TeacherStart|", 0), 0u);
    EXPECT_NE(service_.Requests()[0].find("|T001|王老师|http://127.0.0.1/p.png|C||"),
              std::string::npos)
        << service_.Requests()[0];
    EXPECT_TRUE(record_.Has("Messaging.StartInClassInfoThread"));
    auto notices = bindings_->CallsTo("CallNotifyToViewdeck");
    ASSERT_EQ(notices.size(), 1u);
    // The first field after the name is the kind, 2 for a class with a course. Class, course,
    // token and teacher follow.
    EXPECT_EQ(notices[0].args[0], "ClassInfoUpdate|2|CC|C|L1|直播L1|tok-panel-1|T001|王老师");

    // B is both a teaching class and a lesson of the timetable: the lesson's data.
    Login().OnClassChosen("B");
    EXPECT_EQ(CurrentClass().m_strCourseNo, "NB2");
    // The teaching class keeps its own number NB1 in the console's fields, while the shared course
    // has the timetable's NB2.
    EXPECT_EQ(logic_->Console().course.m_courseClass.CourseNO, "NB1");
    // A class that the class module added has no course: kind "1".
    logic_->Console().EditCourse([](CourseFields& c) {
        // The class has an ID and a name but no course fields, so the notice below has to carry
        // them as empty texts.
        c.m_vecAddedClasses.push_back({"X9", "X", "", "", "", ""});
    });
    Login().OnClassChosen("X");
    notices = bindings_->CallsTo("CallNotifyToViewdeck");
    // The notices add up over the test: one each for C, B and X.
    ASSERT_EQ(notices.size(), 3u);
    EXPECT_EQ(notices[2].args[0], "ClassInfoUpdate|1|X9|X|||tok-panel-1|T001|王老师");
    EXPECT_TRUE(service_.WaitForRequests(3));

    // The placeholder is no class.
    Login().OnClassChosen(kNoClassText);
    // Still three, so choosing the placeholder sent nothing to the class module.
    EXPECT_EQ(bindings_->CallsTo("CallNotifyToViewdeck").size(), 3u);
}

TEST_F(CoursePanelTest, TheTeacherStartGoesOutOnlyWhereThePlatformExchangesIt) {
    // 5303 keeps it; 6300 publishes it (there is no broker here: the start
    // of the publication shows).
    for (const int version : {5303, 6300}) {
        // For 6300 the messaging port is one without a listener, because that version sends MQTT
        // there and the ZeroMQ peer could not take it.
        StartLoggedIn(version, version != 6300);
        DayLists();
        Login().OnClassChosen("A");
        EXPECT_EQ(logic_->Console().login.m_strTeacherStart.rfind("MT|MT_TeacherStart|", 0), 0u);
    }
    EXPECT_TRUE(logs_.WaitForCount("PUB MSG START!", 1));
    // Leaves time for a second publication to show up. Without the pause the count of 1 could be
    // read before a wrong one was logged.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(logs_.Count("PUB MSG START!"), 1);
    // The ZeroMQ peer was there for 5303 and got nothing, in contrast to 5101 in the test above,
    // where the same message arrives.
    EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(CoursePanelTest, ALiveCourseFoundAtLoginStartsItsWatch) {
    StartLoggedIn(5303);
    DayLists();
    Answer("/Orbhall/WebApi/Course.ashx", "method=GetTodayCourseByRoomID",
           R"({"error":"0","data":[)" +
               Course("L1", "T001", "CC", "C", "2024-03-01 13:15:00", "2024-03-01 14:00:00") +
               "]}");
    // The answer set just before replaces today's courses of DayLists. L1 now starts at 13:15,
    // five minutes after the platform's clock, which lies within the ten minutes in which a course
    // already counts as live.
    Login().LoadCoursePanel();
    EXPECT_TRUE(logic_->Console().live.m_bLiveCourse);
    // The watch is given the platform's time and not that of this machine.
    EXPECT_TRUE(record_.Has("Messaging.BeginLiveCourseWatch(2024-03-01 13:10:00,1000)"));
    // Both found: the live course's class is selected.
    EXPECT_TRUE(view_.calls.Has("Combo(ClassCombo,A|B|C,2)"));

    // Without a timetable lesson the live course alone selects nothing.
    view_.calls.Clear();
    Answer(
        "/UserMgr/TeachInfoMgr/WS/Service_TeachInfo.asmx/WS_UserMgr_G_GetTodayScheduleByClassRoom",
        "", AnyTypes({}), "text/xml; charset=utf-8");
    // The reset also clears the user, so the login fields have to be set again before the panel
    // can be loaded a second time.
    Login().ResetCourseState();
    logic_->Console().EditLogin([](LoginFields& login) {
        login.m_bLoggedIn = true;
        login.m_user.UserID = "T001";
    });
    Login().LoadCoursePanel();
    // Class C is still listed through today's course, but with no lesson on the timetable the
    // selection is -1.
    EXPECT_TRUE(view_.calls.Has("Combo(ClassCombo,A|B|C,-1)"));
}

TEST_F(CoursePanelTest, UserCardTeacherSetupStoredOnceAndKnownTablets) {
    StartLoggedIn(5303);
    // Two teachers with one tablet each, so the check below shows that the list is filtered by the
    // user logged in.
    ASSERT_TRUE(AppendMacEntry(MacListPath(), "T001", "AA-BB-CC-00-00-01"));
    ASSERT_TRUE(AppendMacEntry(MacListPath(), "T002", "AA-BB-CC-00-00-02"));
    Answer("/Orbhall/WebApi/Teach.ashx", "method=GetTeacherSetup", R"({"error":"1","data":[]})");
    Login().LoadUserCard();
    // Refers to the live login fields, so the checks after each later LoadUserCard see the new
    // values through the same name.
    const LoginFields& login = LoginState();
    const std::string photo = logic_->Console().platform.m_folders.DownLoad + "/Nopic1.jpg";
    ASSERT_EQ(bindings_->CallsTo("DownloadPhoto").size(), 1u);
    // The file name holds the photo's number, here 1, and the same path must end up as the picture
    // of the button.
    EXPECT_EQ(bindings_->CallsTo("DownloadPhoto")[0].args,
              (std::vector<std::string>{"http://127.0.0.1/p.png", photo}));
    EXPECT_TRUE(login.m_bPhotoLoaded);
    for (const std::string& call :
         {"SetAttribute(LoginPictureBtn,normalimage," + photo + ")",
          std::string("SetAttribute(LoginPictureBtn,borderround,15,15)"),
          std::string("SetVisible(LoginPicture,1)"), std::string("SetText(LoginNameBtn,王老师)"),
          std::string("SetAttribute(LoginNameBtn,width,55)"),
          std::string("SetAttribute(LogoutBtn,pos,110,29,0,0)"),
          std::string("SetVisible(LogoutBtn,1)")}) {
        EXPECT_TRUE(view_.calls.Has(call)) << call;
    }
    // No set-up on the platform: the default one is stored.
    auto inserts = [] {
        // Counts on the peer's whole record, so the total of 1 has to hold through all the later
        // loads of the card.
        std::size_t n = 0;
        for (const auto& r : g_peer->RequestsTo("/Orbhall/WebApi/Teach.ashx"))
            n += r.query.at("method") == "InsertTeacherSetup";
        return n;
    };
    EXPECT_EQ(inserts(), 1u);
    // The error answer with an empty list is taken as the platform's statement that there is no
    // set-up, and that alone leads to an insert.
    EXPECT_EQ(login.m_teacherSetup.Remark, "2#4#1#1");
    EXPECT_EQ(login.m_strLayoutSide + login.m_strColourScheme + login.m_strSignalPrompt, "211");
    {
        std::lock_guard lock(logic_->Classroom().tablet_mutex);
        EXPECT_EQ(logic_->Classroom().m_vecKnownTablets,
                  std::vector<std::string>{"AA-BB-CC-00-00-01"});
    }

    // The next login finds it and stores nothing; a failed photo keeps the default picture.
    Answer("/Orbhall/WebApi/Teach.ashx", "method=GetTeacherSetup",
           R"({"error":"0","data":[{"TeacherID":"T001","Remark":"1#3#2#1"}]})");
    bindings_->photo_downloads = false;
    view_.calls.Clear();
    Login().LoadUserCard();
    EXPECT_EQ(inserts(), 1u);
    // The stored remark 1#3#2#1 now decides the three preferences, in place of the default 211.
    EXPECT_EQ(login.m_strLayoutSide + login.m_strColourScheme + login.m_strSignalPrompt, "132");
    EXPECT_FALSE(login.m_bPhotoLoaded);
    // The number of the photo has moved on to 2 although this download failed.
    EXPECT_EQ(login.m_nPhotoIndex, 2);
    EXPECT_EQ(view_.calls.Count("SetVisible(LoginPicture,1)"), 0);

    // The platform cannot be asked: the default serves this login, and the
    // set-up the platform may hold is not overwritten.
    for (const int status : {200, 500}) {
        crest::harness::PeerAnswer failing;
        failing.path = "/Orbhall/WebApi/Teach.ashx";
        failing.query = "method=GetTeacherSetup";
        failing.status = status;
        // The two failures differ: a 200 whose body is not JSON, and a 500 whose body is the very
        // one that meant no set-up above. So neither the status nor the body is enough by itself
        // to allow an insert.
        failing.body = status == 200 ? "<html>busy</html>" : R"({"error":"1","data":[]})";
        ASSERT_TRUE(g_peer->SetAnswer(failing));
        // Changes one preference first, so that finding 211 afterwards proves the default was
        // applied and not merely left over.
        logic_->Console().EditLogin([](LoginFields& l) { l.m_strLayoutSide = "1"; });
        Login().LoadUserCard();
        EXPECT_EQ(inserts(), 1u) << status;
        EXPECT_EQ(login.m_teacherSetup.Remark, "2#4#1#1") << status;
        EXPECT_EQ(login.m_strLayoutSide + login.m_strColourScheme + login.m_strSignalPrompt, "211");
    }
}

TEST_F(CoursePanelTest, LastCourseAndTextbookLinksFollowTheLoginAndTheBindings) {
    StartLoggedIn(5303);
    // The bindings answer for the class module: 1 means that a previous lesson was saved, and the
    // three texts describe it. Setting it to 0 later plays the empty case.
    bindings_->save_class_info = 1;
    bindings_->saved_course_name = "语文";
    bindings_->saved_ftp_path = "第一课";
    bindings_->saved_at = "2024-02-29 10:00";
    Login().GetLastCourseInfo();
    for (const char* call :
         {"SetVisible(LastCourseName,1)", "SetVisible(NoCourseMsg,0)",
          "SetAttribute(LastCourseBtn,enabled,true)", "SetText(LastCourseName,语文)"})
        EXPECT_TRUE(view_.calls.Has(call)) << call;
    EXPECT_TRUE(logs_.Has("获取上一堂课信息成功！"));

    view_.calls.Clear();
    bindings_->save_class_info = 0;
    Login().GetLastCourseInfo();
    for (const char* call : {"SetVisible(LastCourseName,0)", "SetVisible(NoCourseMsg,1)",
                             "SetAttribute(LastCourseBtn,enabled,false)"})
        EXPECT_TRUE(view_.calls.Has(call)) << call;
    EXPECT_TRUE(logs_.Has("获取上一堂课信息失败！"));

    // The links of the school levels: only those the school set, with their
    // labels; no built-in address is offered.
    WriteRegString(kTextbookLinksKey, "School2Label", "本校教材");
    WriteRegString(kTextbookLinksKey, "School2Url", "http://books.school.example/");
    WriteRegString(kTextbookLinksKey, "School3Url", "http://library.school.example/");
    WriteRegString(kTextbookLinksKey, "Other1Url", "http://other.example/");
    // Selects the level whose links are shown. At level 2 the buttons take the School2 and School3
    // links set above, while buttons 1 and 4 have no address and stay hidden.
    logic_->Console().EditPlatform([](PlatformFields& p) { p.m_strSchoolLevel = "2"; });
    Login().SetTextbookLinks();
    for (const char* call : {"SetVisible(TextbookBtn_1,0)", "SetVisible(TextbookBtn_2,1)",
                             "SetVisible(TextbookBtn_3,1)", "SetVisible(TextbookBtn_4,0)",
                             "SetAttribute(TextbookBtn_2,text,本校教材)",
                             "SetAttribute(TextbookBtn_2,tooltip,本校教材)",
                             "SetAttribute(TextbookBtn_2,userdata,http://books.school.example/)"})
        EXPECT_TRUE(view_.calls.Has(call)) << call;
    EXPECT_TRUE(view_.calls.Has(
        "SetAttribute(TextbookBtn_3,normalimage,file='Main/Book/书1.png' source='0,0,69,85' "
        "dest='0,0,69,85' )"));
    // Other1 belongs to another group than the level shown, so its address must not appear on the
    // first button even though it is set.
    EXPECT_FALSE(view_.calls.Has("SetAttribute(TextbookBtn_1,userdata,http://other.example/)"));
    for (const auto& site : LoadTextbookSites("3"))
        EXPECT_EQ(site.url.find("smartedu"), std::string::npos);

    // Logged out: no previous lesson is asked for and no link is shown.
    Login().ResetCourseState();
    // Both records are cleared after the reset, so what is found below was caused by the two calls
    // made while logged out.
    view_.calls.Clear();
    bindings_->Clear();
    Login().GetLastCourseInfo();
    Login().SetTextbookLinks();
    EXPECT_TRUE(bindings_->CallsTo("CallGetSaveClassInfo").empty());
    EXPECT_FALSE(view_.calls.Has("SetVisible(TextbookBtn_1,1)"));
    const LoginFields& login = LoginState();
    // -1 marks user type and card number as not set, whereas 0 would be an administrator's type.
    EXPECT_EQ(login.m_user.UserType, -1);
    EXPECT_EQ(login.m_user.CardRandom, -1);
    EXPECT_TRUE(login.m_user.UserID.empty());
}

// Bindings whose photo download is the shell's own.
class PhotoBindings : public RecordingBindings {
  public:
    bool DownloadPhoto(const std::string& url, const std::string& path) override {
        // Called for the record; its answer is dropped, and what counts is the result of the real
        // download.
        RecordingBindings::DownloadPhoto(url, path);
        // The namespace is needed here: inside the class the plain name means this method, which
        // would call itself.
        return lectern::DownloadPhoto(url, path);
    }
};

TEST_F(LoginTest, TheConsoleShowsTheUserCardTheClassesAndTheLinksAfterALogin) {
    // The lists are given for teacher01, the account that logs in through the window. With the
    // default teacher the timetable and today's courses would not match the user.
    DayLists("teacher01");
    // A real image is encoded, so that the download, the file and the picture button work on data
    // that can be decoded.
    QImage photo(88, 88, QImage::Format_ARGB32);
    photo.fill(QColor("#3A7BD5"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    crest::harness::PeerAnswer picture;
    picture.path = "/photo/teacher01.png";
    picture.body = png.toStdString();
    picture.content_type = "image/png";
    ASSERT_TRUE(g_peer->SetAnswer(picture));
    // Replaces the user record by one whose photo address leads to the picture that the peer now
    // serves.
    Answer(kUserService, "method=GetUserInfo", UserRecord(1, g_peer->Url("/photo/teacher01.png")),
           "text/plain; charset=utf-8");

    MainWndOptions options;
    // A free port for each run, so a console that already listens on this machine does not get in
    // the way.
    options.tcp_port = crest::harness::FreeLoopbackPort();
    options.listen_address = "127.0.0.1";
    auto bindings = std::make_shared<PhotoBindings>();
    options.bindings = bindings;
    options.comm_log = [] { return std::make_unique<crest::comm::CommLog>(nullptr); };
    options.areas = [this](MainWndLogic& logic) {
        ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_);
        areas.login = std::make_unique<ConsoleLogin>(logic);
        return areas;
    };
    crest::ui::Owned<CMainWnd> window(options);
    ASSERT_NE(window.Create(0, "Aulora"), 0u);
    window.ShowWindow(true);
    // The step is queued while the main window is up, and the login call on the next line opens
    // the component's window and runs its loop.
    WhenLoginWindowShown([](crest::ui::SkinnedWindow& w) { LogInAs(w, "teacher01", "123456"); });
    window.Logic().Areas().login->LoginTeacher();
    ASSERT_TRUE(window.Logic().Console().login.m_bLoggedIn);
    // Lets the window handle the changes that the login queued before its controls are read.
    drive::ProcessEvents();

    const std::string file = window.Logic().Console().platform.m_folders.DownLoad + "/Nopic1.jpg";
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(window.FindControl("LoginPictureBtn")->GetAttribute("normalimage"), file);
    EXPECT_TRUE(window.FindControl("LoginPicture")->IsVisible());
    EXPECT_EQ(window.FindControl("LoginNameBtn")->GetText(), "王老师");
    EXPECT_EQ(window.FindControl("LoginNameBtn")->GetAttribute("width"), "55");
    EXPECT_TRUE(window.FindControl("LogoutBtn")->IsVisible());
    auto* combo = window.Find<crest::ui::Combo>("ClassCombo");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 4);
    // Class C is the one whose lesson runs at the peer's clock of 13:10, so it is selected among
    // the four.
    EXPECT_EQ(combo->GetText(), "C");
    // No link of the school's is set: no tile, and no public address to open.
    EXPECT_FALSE(window.FindControl("TextbookBtn_1")->IsVisible());
    EXPECT_FALSE(window.FindControl("LastCourseBtn")->IsEnabled());
    EXPECT_TRUE(crest::harness::drive::SaveGrab(window, dir_.File("console-logged-in.png")));
    // Optional: with the variable set, a second copy of the picture goes to a folder that remains
    // after the test's temporary one.
    if (const char* keep = std::getenv("CONSOLE_PNG_DIR")) {
        EXPECT_TRUE(
            crest::harness::drive::SaveGrab(window, std::string(keep) + "/console-logged-in.png"));
    }
    // The close is followed by a round of events, so the window has finished closing before it is
    // destroyed and the fixture is taken down.
    window.Close(0);
    drive::ProcessEvents();
}

}  // namespace
}  // namespace lectern

namespace lectern {
namespace {

// The pass phrase the system settings save is what the component's
// pass-phrase login accepts; the store and the logs never hold it in clear.
TEST_F(LoginTest, APassPhraseSavedInTheSystemSettingsLogsInThroughTheComponent) {
    Start();
    WriteRegString(kLoginKey, "LoginKind", "0");
    SystemSettingsLogic settings;
    // The server text is read and passed back unchanged, so that saving alters the login way and
    // the pass phrase but not the server.
    const std::string server = settings.Load().server_text;
    ASSERT_EQ(settings.Save({true, false}, "Kou1ing7", server), SystemSettingsLogic::Saved::kClose);
    // Kind 2 is the one that adds the type3 way to the login window, as the table of kinds above
    // shows.
    EXPECT_EQ(ReadRegString(crest::registry::Root::kLocalMachine, 0, kLoginKey, "LoginKind"), "2");
    EXPECT_EQ(ReadRegString(crest::registry::Root::kLocalMachine, 0, kLoginKey, "LoginPwd")
                  .find("Kou1ing7"),
              std::string::npos);
    struct Case {
        const char* typed;
        int successes;
    } cases[] = {{"Kou1ing8", 0}, {"Kou1ing7", 1}};
    for (const Case& c : cases) {
        WhenLoginWindowShown([&](crest::ui::SkinnedWindow& w) {
            // The slot that shows the pass-phrase way ("type3"), among the other ways.
            EXPECT_TRUE(drive::Click(w, "btnSelect"));  // opens the list of the other ways
            bool picked = false;
            for (const char* slot : {"btnType2", "btnType3", "btnType4"}) {
                crest::ui::Control* control = w.FindControl(slot);
                // Stops at the first match, because a click may change what the slots show. The
                // dot after type3 makes the whole name count.
                if (!picked && control->IsVisible() &&
                    control->BkImage().find("type3.") != std::string::npos)
                    picked = drive::Click(w, slot);
            }
            // Leaves just this step when no slot matched; the window is then closed from outside
            // and the check after the login reports the case.
            ASSERT_TRUE(picked);
            EXPECT_TRUE(drive::Click(w, "lbPwdTip"));
            ASSERT_TRUE(drive::Type(w, "txtPwd", c.typed));
            ASSERT_TRUE(drive::Click(w, "btnLogin"));
        });
        Login().LoginTeacher();
        EXPECT_EQ(logs_.Count("控件登录：SUCCESS!"), c.successes) << c.typed;
    }
    // Searches for the beginning that both typed phrases share, so the refused one must not be in
    // the log either.
    for (const std::string& line : logs_.Lines())
        EXPECT_EQ(line.find("Kou1ing"), std::string::npos) << line;
}

}  // namespace
}  // namespace lectern
