// Students joining and leaving the composing window, and their photo files.

#include <gtest/gtest.h>

#include "harness/temp_dir.h"
#include "kitbag/operation_log.h"
#include "kitbag/student_events.h"
#include "question_support.h"

namespace kitbag {
namespace {

// Starts with two listed students: ST001 has a photo address but is not connected, ST002 is
// connected from 127.0.0.3.
class StudentEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        // Sends the log to this test's temporary folder, so the searches below see no lines from
        // other tests.
        SetLogFolder(dir.path() + "/MyLog");
        context.Students.Add("ST001", "李明", "", "http://p/1.png");
        context.Students.Add("ST002", "王芳", "127.0.0.3");
    }
    crest::harness::TempDir dir;
    QuestionContext context;
};

TEST_F(StudentEvents, ArrivalTextsGiveTheirLastThreeFields) {
    // Fields are counted from the end. The extra '|' splits the name in two, so the last three are
    // ST001, 李 and 明, and the id lands in the address.
    const auto arrival = ParseStudentArrival("127.0.0.2,PS_StudentInfo|127.0.0.2|ST001|李|明");
    ASSERT_TRUE(arrival);
    EXPECT_EQ(arrival->address, "ST001");  // a '|' in the name moves every field
    const auto plain = ParseStudentArrival("127.0.0.2,PS_StudentInfo|127.0.0.2|ST001|李明");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->address, "127.0.0.2");
    EXPECT_EQ(plain->id, "ST001");
    EXPECT_EQ(plain->name, "李明");
    // This text and the next split into three fields, one fewer than the accepted text above, and
    // are refused.
    EXPECT_FALSE(ParseStudentArrival("PS_StudentInfo|ST001|李明"));
    EXPECT_FALSE(ParseStudentArrival("|a|b"));
    EXPECT_EQ(ParseStudentDeparture("EnetDisconnect|127.0.0.3"), "127.0.0.3");
    EXPECT_FALSE(ParseStudentDeparture("EnetDisconnect"));
    EXPECT_NE(test::LogText().find("返回数据格式错误！"), std::string::npos);
}

TEST_F(StudentEvents, WithARosterOnlyItsStudentsConnectAndKeepTheirPlace) {
    context.RosterLoaded = true;
    // The arriving name differs on purpose: the match is by id, the address is taken over and the
    // roster's name stays.
    ArrivalResult arrived = ApplyStudentArrival(context, {"127.0.0.2", "ST001", "别名"});
    EXPECT_EQ(arrived.outcome, ArrivalResult::kConnected);
    EXPECT_EQ(context.Students[0].StudentIP, "127.0.0.2");
    EXPECT_EQ(context.Students[0].StudentName, "李明");
    EXPECT_EQ(ApplyStudentArrival(context, {"127.0.0.9", "ST999", "外班"}).outcome,
              ArrivalResult::kRefused);
    EXPECT_EQ(context.Students.size(), 2u);

    // Departures carry only an address, so the student is found by it and the id is reported back.
    const DepartureResult left = ApplyStudentDeparture(context, "127.0.0.3");
    EXPECT_EQ(left.outcome, DepartureResult::kDisconnected);
    EXPECT_EQ(left.id, "ST002");
    EXPECT_EQ(context.Students.size(), 2u);
    EXPECT_EQ(context.Students[1].StudentIP, "");
    // The first departure cleared the address, so a repeated one matches nobody and changes
    // nothing.
    EXPECT_EQ(ApplyStudentDeparture(context, "127.0.0.3").outcome, DepartureResult::kNone);
    const std::string log = test::LogText();
    EXPECT_NE(log.find("非本班学生连接：ST999"), std::string::npos);
    EXPECT_NE(log.find("学生端退出：ST002  --> 本班学生清空IP"), std::string::npos);
}

TEST_F(StudentEvents, WithoutARosterStudentsComeAndGo) {
    context.RosterLoaded = false;
    const ArrivalResult added = ApplyStudentArrival(context, {"127.0.0.4", "ST004", "赵磊"});
    EXPECT_EQ(added.outcome, ArrivalResult::kAdded);
    ASSERT_EQ(context.Students.size(), 3u);
    EXPECT_EQ(context.Students[2].Index, 2);
    EXPECT_EQ(context.Students[2].Photo, kDefaultStudentPhoto);
    // Without a roster the entry exists only while the student is connected, so leaving removes it
    // instead of just clearing its address.
    EXPECT_EQ(ApplyStudentDeparture(context, "127.0.0.4").outcome, DepartureResult::kRemoved);
    EXPECT_EQ(context.Students.size(), 2u);
    EXPECT_NE(test::LogText().find("本班学生列表为空 --> 增加学生：ST004"), std::string::npos);
}

TEST(PhotoFiles, StayInTheirFolderWithAPlainExtension) {
    struct Case {
        const char* id;
        const char* url;
        const char* file;
    };
    // The extension comes from the last path segment only, so dots in the host or in a folder such
    // as "a.b" give none. The query and fragment are cut off first, and the extension ends at the
    // first character that is not plain: ".p-n g" leaves ".p". The case of ".JPG" is kept. Ids are
    // escaped the same way as log file names, so "a/b" becomes a%2Fb.
    const Case cases[] = {
        {"ST001", "http://p/classmodule/photo.png?id=7", "/t/AskTemp/ST001.png"},
        {"ST001", "http://p/a.b/photo", "/t/AskTemp/ST001"},
        {"ST001", "http://p.example.com", "/t/AskTemp/ST001"},
        {"ST001", "http://p/x.JPG#top", "/t/AskTemp/ST001.JPG"},
        {"ST001", "http://p/x.p-n g", "/t/AskTemp/ST001.p"},
        {"../ST001", "http://p/x.png", "/t/AskTemp/%2E%2E%2FST001.png"},
        {"a/b", "http://p/x.png", "/t/AskTemp/a%2Fb.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoFile("/t/AskTemp", c.id, c.url), c.file) << c.id << " " << c.url;
}

}  // namespace
}  // namespace kitbag
