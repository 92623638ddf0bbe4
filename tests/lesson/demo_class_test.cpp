// The demo's own parts: its students answer the teacher's questions through
// the classroom server in the form the answer window stores, each after its
// delay, and a few ask a question with a picture; the demo's share keeps the
// Chinese names that the class module sends.
#include <gtest/gtest.h>

#include <QImage>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "demo_answers.h"
#include "deskpanel/ftp_settings.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "kitbag/answer_intake.h"
#include "kitbag/question_list.h"
#include "lesson_services.h"
#include "server_fixture.h"
#include "student_class.h"

namespace lesson {
namespace {

using namespace std::chrono_literals;
using crest::comm::testing::Eventually;

// Six students, so that the default asking of 3 picks exactly two of them, the 2nd and the 5th.
// The expected two questions and the ids ST001 to ST006 below hang on this number.
constexpr int kClassSize = 6;

// One question of each kind: single and multiple choice, short answer, yes/no.
std::vector<kitbag::QuestionRecord> FourQuestions() {
    std::vector<kitbag::QuestionRecord> questions(4);
    for (int i = 0; i < 4; ++i) {
        questions[i].Index = i + 1;
        questions[i].QueType = i;
        // Kind 3 (yes/no) has two options, the others four. The checks below rely on the four: a
        // single choice must lie in 0 to 3, a multiple choice may use only the letters A to D.
        questions[i].OptionsNum = i == 3 ? 2 : 4;
    }
    return questions;
}

// `chosen` is needed only for mode "3", where the start text names one student; the other modes
// pass null.
std::string StartText(const std::string& mode, const kitbag::StudentRecord* chosen = nullptr) {
    return kitbag::BuildStartCommand(mode, FourQuestions(), chosen).text;
}

class DemoStudentsTest : public crest::comm::testing::ServerFixture {
  protected:
    // Counts the recorded calls that begin with `prefix`. rfind from position 0 can match only at
    // the start, so the same word later in a call does not count.
    int Count(const std::string& prefix) {
        int n = 0;
        for (const std::string& call : calls.All()) n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    // Returns the matching calls with the prefix cut off, so a call "Answer X ..." comes back as
    // "X ...".
    std::vector<std::string> CallsOf(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& call : calls.All())
            if (call.rfind(prefix, 0) == 0) found.push_back(call.substr(prefix.size()));
        return found;
    }
};

TEST_F(DemoStudentsTest, EveryStudentAnswersEveryQuestionAfterADelayAndAFewAskWithAPicture) {
    crest::harness::TempDir download("demo_download");
    DemoAnswerOptions options;
    // Shorter than the default 1 to 6 s to keep the test quick, yet long enough that the start
    // texts can usually go out to the whole class before the first answer is due.
    options.least_delay = 400ms;
    options.most_delay = 900ms;
    // The callback holds a reference to `download`, which is declared before `answers` and `desks`
    // and so outlives both.
    options.download_folder = [&download] { return download.path(); };
    DemoAnswers answers(options, 2024);
    const std::vector<Student> pupils = DemoClass(kClassSize);
    StudentClass desks(pupils);
    desks.SetAnswerer([&answers](const Student& student, const std::string& start) {
        return answers.RepliesTo(student, start);
    });
    desks.Start(port, crest::comm::testing::kDeadline);
    // The start text is sent to each student's address, so every desk must have introduced itself
    // first.
    ASSERT_TRUE(Eventually([&] { return desks.Introduced() == kClassSize; })) << desks.Failures();

    const auto sent = std::chrono::steady_clock::now();
    for (const Student& pupil : pupils) hub->SendToClient(pupil.address, StartText("1"));
    // On a slow machine the sending alone may take 400 ms or more. An answer may then rightly have
    // arrived already, so the check for early answers is skipped.
    const bool early = std::chrono::steady_clock::now() - sent < options.least_delay;
    const int answered_at_once = Count("Answer ");
    // Both counts are compared for equality, so a surplus answer or question fails here just as a
    // missing one does.
    ASSERT_TRUE(Eventually([&] {
        return Count("Answer ") == kClassSize && Count("Question ") == 2;
    })) << testing::PrintToString(calls.All());
    if (early) {
        EXPECT_EQ(answered_at_once, 0) << "a student answered before its delay";
    }

    // The answers as the answer window stores them: each student, every question.
    kitbag::QuestionContext context;
    // The answers are matched against this roster and question list, so both must be the same as
    // those the students were given.
    for (const Student& pupil : pupils) context.Students.Add(pupil.id, pupil.name, pupil.address);
    context.QuestionList = FourQuestions();
    std::set<std::string> taken;
    for (const std::string& call : CallsOf("Answer ")) {
        // The answer text ends at the first space of the call, so the text itself must hold none.
        const std::string group = call.substr(0, call.find(' '));
        const auto text = kitbag::SplitAnswerText(group);
        ASSERT_TRUE(text.has_value()) << call;
        EXPECT_EQ(text->kind, "1");
        const std::string who = kitbag::SaveStuAnwerInfo(context, text->sender, text->rest, 0, {});
        EXPECT_FALSE(who.empty()) << "refused: " << call;
        // A set drops duplicates: six calls that give six different entries mean that each student
        // answered once, not that one answered twice for another.
        taken.insert(who);
    }
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(kClassSize));
    for (const auto& record : context.Students) {
        SCOPED_TRACE(record->StudentID);
        ASSERT_EQ(record->Answers.size(), 4u);
        for (const kitbag::AnswerEntry& entry : record->Answers) {
            switch (entry.QueType) {
                case 0:
                    EXPECT_TRUE(entry.Choice >= 0 && entry.Choice < 4) << entry.Choice;
                    break;
                case 1:
                    EXPECT_FALSE(entry.Text.empty());
                    // npos means that no character lies outside the four letters: "AC" passes,
                    // while "AE" gives position 1 and fails.
                    EXPECT_EQ(entry.Text.find_first_not_of("ABCD"), std::string::npos)
                        << entry.Text;
                    break;
                case 2:
                    EXPECT_FALSE(entry.Text.empty());
                    break;
                case 3:
                    EXPECT_TRUE(entry.Judge == 0 || entry.Judge == 1) << entry.Judge;
                    break;
                default:
                    ADD_FAILURE() << "a question of kind " << entry.QueType;
            }
        }
    }

    // The 2nd and the 5th student ask, each with a picture that lies in the
    // download folder by the name their question gives.
    std::set<std::string> asking;
    for (const std::string& call : CallsOf("Question ")) {
        const std::size_t word = call.find("PS_StudentQuestion|");
        ASSERT_NE(word, std::string::npos) << call;
        const std::size_t picture_end = call.rfind("|(null)");
        ASSERT_NE(picture_end, std::string::npos) << call;
        // The search starts one before picture_end to skip the bar of "|(null)" itself. In a text
        // ending "|ST002_1.png|(null)" it finds the bar before ST002, so the picture is
        // "ST002_1.png" and the part before its first underscore, "ST002", is the asking student.
        const std::size_t picture_start = call.rfind('|', picture_end - 1) + 1;
        const std::string picture = call.substr(picture_start, picture_end - picture_start);
        asking.insert(picture.substr(0, picture.find('_')));
        // QImage is null both when the file is missing and when it can't be decoded, so this one
        // check covers the name in the question and the picture's content.
        QImage shown(QString::fromStdString(download.File(picture)));
        EXPECT_FALSE(shown.isNull()) << picture << " is no picture in the download folder";
    }
    EXPECT_EQ(asking, (std::set<std::string>{"ST002", "ST005"}));
    desks.Stop();
}

// Calls RepliesTo directly, without server or desks: the delays are only read from the replies,
// never waited for.
TEST(DemoAnswersTest, OnlyTheStudentsAQuestionIsForAnswerIt) {
    DemoAnswerOptions options;
    // Without questions to the teacher a student's reply list holds the answer alone, which the
    // size check of 1 below relies on.
    options.asking = 0;
    DemoAnswers answers(options, 1);
    const std::vector<Student> pupils = DemoClass(kClassSize);
    kitbag::StudentRecord chosen;
    chosen.StudentID = pupils[2].id;
    chosen.StudentName = pupils[2].name;
    chosen.StudentIP = pupils[2].address;
    // A start text, the students who must answer it, and the mode their answers must repeat; the
    // mode stays empty where nobody answers.
    struct Case {
        std::string start;
        std::set<std::string> answering;
        std::string kind;
    };
    const std::set<std::string> everybody = {"ST001", "ST002", "ST003", "ST004", "ST005", "ST006"};
    for (const Case& c : {
             // Modes 1 and 2 are for the whole class, mode 3 for the chosen student only. The last
             // three must draw no reply: another command, questions that are not JSON, and an
             // empty question list, even though that one names ST003.
             Case{StartText("1"), everybody, "1"},
             Case{StartText("2"), everybody, "2"},
             Case{StartText("3", &chosen), {"ST003"}, "3"},
             Case{"T|PT_QuestionFinish", {}, ""},
             Case{"T|PT_QuestionStart|1|not json", {}, ""},
             Case{"T|PT_QuestionStart|3|[]|ST003", {}, ""},
         }) {
        SCOPED_TRACE(c.start);
        std::set<std::string> answering;
        for (const Student& pupil : pupils) {
            const std::vector<Reply> replies = answers.RepliesTo(pupil, c.start);
            // No reply is no failure yet: comparing the sets after the loop shows both a student
            // who should have answered and one who should not.
            if (replies.empty()) continue;
            ASSERT_EQ(replies.size(), 1u);
            // The answer must begin with the mode, the student's own id and name, and the bracket
            // that opens the JSON array, as in "PS_QuestionAnswer|1|ST001|name|[".
            EXPECT_EQ(
                replies[0].text.rfind(
                    "PS_QuestionAnswer|" + c.kind + "|" + pupil.id + "|" + pupil.name + "|[", 0),
                0u)
                << replies[0].text;
            EXPECT_GE(replies[0].delay, options.least_delay);
            EXPECT_LE(replies[0].delay, options.most_delay);
            answering.insert(pupil.id);
        }
        EXPECT_EQ(answering, c.answering);
    }
}

// The class module uploads with GBK names, as the school's server takes them;
// the demo's share, set up as the classroom's, keeps them as they were.
TEST(DemoShareTest, ChineseNamesSurviveTheUpload) {
    crest::harness::FtpFixture share(ClassroomShareOptions());
    ASSERT_TRUE(share.Start()) << share.error();
    crest::harness::TempDir local("demo_share");
    const std::string document = local.File("第一课讲义.txt");
    ASSERT_TRUE(crest::harness::WriteFile(document, "第一课的讲义"));
    // The last two levels of this path are the teacher and classroom names handed to the upload
    // below, so they have to stay the same in both places.
    const std::string lesson = share.root() + "/teacher01/七年级1班语文";
    std::filesystem::create_directories(lesson);
    deskpanel::ResetModuleFtpSettings();
    ASSERT_EQ(deskpanel::Public::FtpUpLoadFile("127.0.0.1", share.user(), share.password(),
                                               std::to_string(share.port()), "teacher01",
                                               "七年级1班语文", document, "/", "第一课讲义.txt"),
              1);
    // Reads the file by its original name; a name garbled on the way would leave nothing to read
    // here.
    EXPECT_EQ(crest::harness::ReadFile(lesson + "/第一课讲义.txt"), "第一课的讲义");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(lesson))
        names.push_back(entry.path().filename().string());
    // The whole listing is compared, so a second file left under a garbled name fails the test as
    // well.
    EXPECT_EQ(names, std::vector<std::string>{"第一课讲义.txt"});
}

}  // namespace
}  // namespace lesson
