/*
 * Feeds start texts, '$'-separated launch strings, to LoadStartParameters and checks the context
 * it fills, the log it writes and the platform calls it makes. The fixture holds one context and
 * one fake platform, so successive loads in a test build on each other unless the context is
 * reset; some tests depend on that carry-over and others clear it. The student source is followed
 * from course roster to class students to the online list, and MergeOnlineStudents is also tested
 * directly. Log searches cover a whole file, so a test that loads repeatedly clears the log
 * wherever an old line could satisfy or spoil a check.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kitbag/online_students.h"
#include "kitbag/start_text.h"
#include "platform/proc/folders.h"
#include "question_support.h"

namespace kitbag {
namespace {

namespace fs = std::filesystem;
using test::FakePlatform;
using test::LogText;

// Distinctive enough that finding it anywhere in the log can only mean the token itself was
// written there.
constexpr const char* kToken = "tk9SECRETa1";
// Eleven values joined by ten '#'. The tests read the first back as courseId, the seventh as
// teacherName, the ninth as courseClassName and the last as classHourName.
constexpr const char* kClassroom = "K01#NO1#语文#S01#语文学科#T01#王老师#C01#七年级1班#H3#第三课时";
// ST777 stands for a student outside the class: with a roster loaded it is only logged, without
// one it is appended.
constexpr const char* kOnline =
    R"([{"StudentIP":"127.0.0.2","StudentID":"ST001","StudentName":"李明"},)"
    R"({"StudentIP":"127.0.0.3","StudentID":"ST777","StudentName":"外班"}])";

std::string DataFolder() { return crest::proc::DataFolder(); }

// Builds the four leading fields: platform address, token, class id and host thread id. An empty
// class_id leaves "$$", so the count stays four. The tail must bring its own '$', and each '$' in
// it adds a field: "$root" makes five, "$root$classroom" six.
std::string Start(const std::string& class_id, const std::string& tail = "") {
    return "http://127.0.0.1:8080/$" + std::string(kToken) + "$" + class_id + "$4242" + tail;
}

// Each test gets its own context and platform, but within a test both keep their state from one
// Load to the next.
class StartParameters : public ::testing::Test {
  protected:
    // L is created here because the tests that log under it expect L/MyLog, and the log creates
    // only that last level itself.
    void SetUp() override {
        test::ResetContext(context);
        test::ClearLog(DataFolder() + "/MyLog");
        fs::create_directories(DataFolder() + "/L");
    }
    // Returns 0 when the text was accepted and -1 when it was refused or the login has expired.
    // Either way the shared context is the one passed in.
    int Load(const std::string& text, const std::string& online = kOnline) {
        return LoadStartParameters(context, text, online, platform.Services());
    }
    QuestionContext context;
    FakePlatform platform;
};

// One start text each: what loading it gives, and what it logs. The token
// never reaches the log.
TEST_F(StartParameters, StartTextsGiveTheContextAndTheirLogLines) {
    // A Windows path whose drive letter becomes a folder under DataFolder() and whose backslashes
    // become '/', giving D/Cresthall/Log with MyLog appended.
    const std::string d_root = "D:\\Cresthall\\Log";
    const std::string d_folder = DataFolder() + "/D/Cresthall/Log/MyLog";
    const std::string native_d = DataFolder() + "/D/teacher/logs";
    const std::string elsewhere = DataFolder() + "/E/logs";
    // One row of input and expected outcome; an empty last_file means that no earlier question is
    // offered.
    struct Case {
        std::string name;
        std::string text;
        int result;
        std::string log_folder;  // "" for the default
        bool show_last;
        std::string last_file;
        // Texts that must occur somewhere in the log. Their order is not checked, and further
        // lines are allowed.
        std::vector<std::string> lines;
        std::size_t students;
        // The refused three-field row expects true with no students, so this flag alone does not
        // show that a roster has arrived.
        bool roster_loaded;
    };
    // The rows pin how the drive is judged. "D:" offers the last question while "d:" does not,
    // although both log to the same folder, so the letter's case matters. A native path counts as
    // drive D only if it really lies inside DataFolder()/D: "/D/../E" begins that way but leads
    // out again, so nothing is offered.
    const std::vector<Case> cases = {
        {"three fields",
         "http://p/$" + std::string(kToken) + "$C01",
         -1,
         "",
         false,
         "",
         {"启动参数错误"},
         0,
         true},
        {"four fields, empty class id",
         Start(""),
         0,
         "",
         false,
         "",
         {"课程班ID为空...", "不显示上次提问按钮", "传入启动参数：http://127.0.0.1:8080/$***$$4242",
          "Token：***", "SendHwnd：4242", "收到学生列表个数为：2",
          "本班学生列表为空 --> 增加学生：ST777"},
         2,
         false},
        {"log root on D",
         Start("C01", "$" + d_root),
         0,
         d_folder,
         true,
         d_folder + "/C01.json",
         {"日志所在盘：D", "上次提问：" + d_folder + "/C01.json", "日志路径：" + d_folder,
          "课程班ID：C01", "非本班学生：ST777"},
         3,
         true},
        {"log root on d",
         Start("C01", "$d:\\Cresthall\\Log"),
         0,
         DataFolder() + "/D/Cresthall/Log/MyLog",
         false,
         "",
         {"日志所在盘：d"},
         3,
         true},
        {"native root inside drive D",
         Start("C01", "$" + native_d),
         0,
         native_d + "/MyLog",
         true,
         native_d + "/MyLog/C01.json",
         {"日志所在盘：/"},
         3,
         true},
        {"native root elsewhere",
         Start("C01", "$" + elsewhere),
         0,
         elsewhere + "/MyLog",
         false,
         "",
         {},
         3,
         true},
        {"a D root outside drive D",
         Start("C01", "$" + DataFolder() + "/D/../E"),
         0,
         DataFolder() + "/D/../E/MyLog",
         false,
         "",
         {},
         3,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, a last question offered by the "D" row would still be set in the
        // rows after it.
        test::ResetContext(context);
        // The course roster yields three students, which is why rows with a class id expect 3. The
        // row with an empty id expects 2, the length of the online list.
        platform.course_result = 3;
        const std::string folder = c.log_folder.empty() ? DataFolder() + "/MyLog" : c.log_folder;
        test::ClearLog(folder);
        fs::create_directories(fs::path(folder).parent_path());  // the log makes one level
        EXPECT_EQ(Load(c.text), c.result);
        EXPECT_EQ(LogFolder(), folder);
        EXPECT_EQ(context.ShowLastQuestion, c.show_last);
        EXPECT_EQ(context.LastQuestionFile, c.last_file);
        EXPECT_EQ(context.Students.size(), c.students);
        EXPECT_EQ(context.RosterLoaded, c.roster_loaded);
        const std::string log = LogText();
        for (const std::string& line : c.lines)
            EXPECT_NE(log.find(line), std::string::npos) << line;
        // Checked for refused texts too, since an error line could just as easily quote the input.
        EXPECT_EQ(log.find(kToken), std::string::npos) << log;
        if (c.result == 0) {
            EXPECT_EQ(context.PlatformUrl, "http://127.0.0.1:8080/");
            EXPECT_EQ(context.HostThreadId, 4242u);
        }
    }
}

TEST_F(StartParameters, ClassIdsStayInsideTheLogFolder) {
    const std::string root = DataFolder() + "/D/logs";
    // Ids that would climb out of the folder, add a level or confuse the extension if they went
    // into the file name unchanged.
    for (const std::string id : {"../../etc/x", "..", "a/b", "C 01.\\x", "班级_1-a"}) {
        SCOPED_TRACE(id);
        test::ResetContext(context);
        ASSERT_EQ(Load(Start(id, "$" + root)), 0);
        ASSERT_TRUE(context.ShowLastQuestion);
        const fs::path file(context.LastQuestionFile);
        // An unescaped "a/b" would give MyLog/a as the parent and fail here.
        EXPECT_EQ(file.parent_path(), fs::path(root + "/MyLog"));
        EXPECT_EQ(file.extension(), ".json");
        // Normalising removes "." and ".." steps, so an unchanged path proves that none is left in
        // it.
        EXPECT_EQ(file.lexically_normal(), file);
    }
    // Plain ids keep the names existing files have.
    EXPECT_EQ(EscapeFileNamePart("C-01_b7"), "C-01_b7");
    // Each dot becomes %2E and the slash %2F, while the letter stays.
    EXPECT_EQ(EscapeFileNamePart("../a"), "%2E%2E%2Fa");
}

TEST_F(StartParameters, DriveDIsRememberedUntilAClassWithoutId) {
    ASSERT_EQ(Load(Start("C01", "$D:\\logs")), 0);
    ASSERT_TRUE(context.ShowLastQuestion);
    // Another drive leaves the offer of the earlier opening as it was.
    ASSERT_EQ(Load(Start("C02", "$C:\\logs")), 0);
    // The file is still C01.json although C02 is now open, because a load from another drive does
    // not touch either value.
    EXPECT_TRUE(context.ShowLastQuestion);
    EXPECT_NE(context.LastQuestionFile.find("C01.json"), std::string::npos);
    // No course class: nothing to offer.
    ASSERT_EQ(Load(Start("", "$D:\\logs")), 0);
    EXPECT_FALSE(context.ShowLastQuestion);
}

TEST_F(StartParameters, ClassroomFieldOnlyInASixFieldText) {
    const std::string root = "$" + DataFolder() + "/L";
    // Four fields from Start, the log root as the fifth and the classroom text as the sixth.
    ASSERT_EQ(Load(Start("C01", root + "$" + kClassroom)), 0);
    EXPECT_EQ(context.Classroom.courseId(), "K01");
    EXPECT_EQ(context.Classroom.Get("teacherName"), "王老师");
    EXPECT_EQ(context.Classroom.Get("classHourName"), "第三课时");
    EXPECT_NE(LogText().find("courseClassName：七年级1班"), std::string::npos);

    // Nine '#': only the error line; courseId is emptied, the rest stays.
    test::ClearLog(LogFolder());
    // Ten values are one short of eleven. The load still returns 0, so a bad classroom field does
    // not stop the start.
    ASSERT_EQ(Load(Start("C01", root + "$A#B#C#D#E#F#G#H#I#J")), 0);
    EXPECT_NE(LogText().find("课堂信息参数错误！"), std::string::npos);
    EXPECT_EQ(context.Classroom.courseId(), "");
    EXPECT_EQ(context.Classroom.Get("teacherName"), "王老师");

    // Seven fields: the classroom field is not read at all.
    test::ClearLog(LogFolder());
    // The log had to be cleared first: the error line of the previous load also contains the text
    // searched for below.
    ASSERT_EQ(Load(Start("C01", root + "$" + kClassroom + "$extra")), 0);
    EXPECT_EQ(context.Classroom.courseId(), "");
    EXPECT_EQ(LogText().find("课堂信息"), std::string::npos);
}

TEST_F(StartParameters, RosterFallbacksAndExpiredLogin) {
    const std::string text = Start("C01", "$" + DataFolder() + "/L");
    // Course roster empty, class students found.
    platform.course_result = 0;
    platform.class_result = 2;
    ASSERT_EQ(Load(text), 0);
    EXPECT_TRUE(context.RosterLoaded);
    // The order matters: the course roster is asked first, and the class students only because it
    // came back empty.
    EXPECT_EQ(platform.calls,
              (std::vector<std::string>{
                  "course http://127.0.0.1:8080/ " + std::string(kToken) + " C01", "class C01"}));

    // Neither: a valid token takes the online students in place of the
    // earlier class's.
    platform.calls.clear();
    // Negative results, like 0, count as having no students, so the load moves on to the next
    // source.
    platform.course_result = -3;
    platform.class_result = -4;
    ASSERT_EQ(Load(text), 0);
    EXPECT_FALSE(context.RosterLoaded);
    ASSERT_EQ(context.Students.size(), 2u);
    EXPECT_EQ(context.Students[0].StudentID, "ST001");
    EXPECT_EQ(context.Students[1].StudentIP, "127.0.0.3");
    EXPECT_TRUE(platform.prompts.empty());

    // An expired login: the prompt, the finish notice to every student, -1.
    platform.token_valid = false;
    // Both roster lookups still fail as set above; only the token has changed since the load that
    // succeeded.
    EXPECT_EQ(Load(text), -1);
    EXPECT_EQ(platform.prompts, std::vector<std::string>{"用户登录已失效，请重新登录！"});
    EXPECT_EQ(platform.posts, std::vector<std::string>{"T|PT_QuestionFinish->"});
}

TEST(OnlineStudents, MergeWithAndWithoutRoster) {
    // The four records cover a repeated id whose second entry has no name, an id in lower case,
    // and a student without an address.
    const auto online = ParseOnlineStudents(
        R"([{"StudentIP":"127.0.0.2","StudentID":"ST001","StudentName":"李明"},
            {"StudentIP":"127.0.0.3","StudentID":"st002","StudentName":"王芳"},
            {"StudentIP":"127.0.0.5","StudentID":"ST001"},
            {"StudentID":"NEW1","StudentName":"新"}])");
    ASSERT_TRUE(online);
    {
        // With a roster: listed ids (exact case) take the address, the last one wins.
        StudentList list;
        list.Add("ST001", "李明");
        // Differs from the online "st002" only in case, so it must stay without an address.
        list.Add("ST002", "王芳");
        MergeOnlineStudents(*online, true, list);
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].StudentIP, "127.0.0.5");
        EXPECT_EQ(list[1].StudentIP, "");
    }
    {
        // Without: the first occurrence is appended, the second updates it.
        StudentList list;
        MergeOnlineStudents(*online, false, list);
        // Four records make three students, because the second ST001 updates the first instead of
        // adding a row.
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list[0].StudentID, "ST001");
        // The later record carries no name, so the earlier one is kept while the address is
        // replaced.
        EXPECT_EQ(list[0].StudentName, "李明");
        EXPECT_EQ(list[0].StudentIP, "127.0.0.5");
        EXPECT_EQ(list[1].StudentID, "st002");
        // Index is the zero-based position in the list.
        EXPECT_EQ(list[2].Index, 2);
        EXPECT_EQ(list[2].StudentIP, "");
        EXPECT_EQ(list[2].Photo, kDefaultStudentPhoto);
        EXPECT_EQ(list[2].PhotoPath, "");
    }
}

TEST_F(StartParameters, OnlineListThatIsNotAnArrayOfStudentsChangesNothing) {
    // The empty class id keeps rosters out of play, so any student found afterwards could only
    // come from the bad list.
    const std::string text = Start("", "$" + DataFolder() + "/L");
    // Broken JSON, a wrong outer type, wrong elements and wrongly typed fields. The 5000 open
    // brackets check that deep nesting ends in the same logged error and not in a crash.
    const std::vector<std::string> lists = {"",
                                            "[",
                                            "{}",
                                            "[1]",
                                            R"([{"StudentID":7}])",
                                            R"("ST001")",
                                            R"([{"StudentID":"A","StudentIP":["x"]}])",
                                            std::string(5000, '[')};
    for (const std::string& json : lists) {
        SCOPED_TRACE(json.substr(0, 40));
        // Otherwise the message from the previous round would satisfy this one.
        test::ClearLog(LogFolder());
        // An unusable online list is logged but does not fail the start.
        EXPECT_EQ(Load(text, json), 0);
        EXPECT_TRUE(context.Students.empty());
        EXPECT_NE(LogText().find("更新在线学生信息失败！传入Json有误！"), std::string::npos);
    }
}

}  // namespace
}  // namespace kitbag
