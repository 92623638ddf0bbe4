// The program's lecture hub on the console's real hub: a student client on
// loopback hears what the lecture shows, a live course's material upload
// takes the lesson's files, and the unread questions follow the console's
// question list.
#include "lecture/lecture_hub.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "comm/communicate.h"
#include "console/stand_in_console.h"
#include "harness/temp_dir.h"
#include "student_peer/student_peer.h"

namespace lectern {
namespace {

using namespace std::chrono_literals;
// An upper limit for waits on the hub's and the students' threads. A wait ends as soon as its
// condition holds, so the length only matters when something fails.
constexpr auto kDeadline = 60s;

// Drops every line, so the hub's log neither fills the test output nor writes a file.
class SilentSink : public crest::comm::CommLogSink {
  public:
    void WriteLine(std::string_view) override {}
};

// The stand-in console with the live course the upload reads.
class HubConsole : public StandInConsole {
  public:
    // Hands out a copy of the field below, so a test must fill in upload before it calls
    // StartMaterialUpload. Left as constructed, it stands for a classroom without a live course.
    crest::comm::MaterialUploadContext MaterialUpload() override { return upload; }
    crest::comm::MaterialUploadContext upload;
};

// Starts a real CCommunicate on loopback and reaches it only through the LectureHub made for the
// console, with student peers at the other end of the socket.
class LectureHubTest : public ::testing::Test {
  protected:
    void SetUp() override {
        crest::comm::HubSettings settings;
        settings.local_address = "127.0.0.1";
        settings.http_port = "8002";
        settings.ftp_root = dir_.File("ftp");
        settings.server.listen_address = "127.0.0.1";
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The real
        // number is known only once the server listens, which is why it is waited for and kept in
        // port_.
        console_.Classroom().m_nTcpPort = 0;
        hub_ = std::make_unique<crest::comm::CCommunicate>(console_, log_, settings);
        ASSERT_TRUE(hub_->CreateTcpThread());
        const auto port = hub_->Server().WaitUntilListening(kDeadline);
        ASSERT_TRUE(port);
        port_ = *port;
        console_.hub = hub_.get();
        lecture_hub_ = MakeConsoleLectureHub(console_);
    }
    void TearDown() override {
        // The console's pointer is cleared before the hub is destroyed, so nothing that goes
        // through the console can reach a dead hub.
        console_.hub = nullptr;
        hub_.reset();
    }
    // The hub answers a registration by asking for the student's details. Waiting for that request
    // means the hub knows the student, so a broadcast sent right afterwards will reach it.
    std::unique_ptr<crest::peers::StudentPeer> Student() {
        auto student = std::make_unique<crest::peers::StudentPeer>();
        EXPECT_TRUE(student->Connect("127.0.0.2", "127.0.0.1", port_));
        EXPECT_TRUE(student->Register());
        EXPECT_TRUE(student->WaitFor("T|PT_GetStudentInfo", kDeadline));
        return student;
    }
    std::string DataShowText() {
        std::lock_guard lock(console_.Classroom().class_state_mutex);
        return console_.Classroom().class_state.m_strDataShowText;
    }

    crest::harness::TempDir dir_{"lecture-hub"};
    HubConsole console_;
    crest::comm::CommLog log_{std::make_unique<SilentSink>()};
    std::unique_ptr<crest::comm::CCommunicate> hub_;
    std::unique_ptr<LectureHub> lecture_hub_;
    int port_ = 0;
};

TEST_F(LectureHubTest, TheStudentsHearWhatIsShownAndALateStudentToo) {
    const auto student = Student();
    // The path lies under the FTP root set in SetUp. The address sent to students replaces that
    // root with the server's CRFTP folder and keeps the rest, Teacher/20240301_080000/Data/PC and
    // the name. The file itself is never written.
    const std::string path = dir_.File("ftp/Teacher/20240301_080000/Data/PC/第一课.pptx");
    const std::string text =
        "T|PT_DataShow|1|第一课.pptx:http://127.0.0.1:8002/CRFTP/Teacher/20240301_080000/Data/"
        "PC/第一课.pptx";
    lecture_hub_->BroadcastDataShow("第一课.pptx", path);
    EXPECT_TRUE(student->WaitFor(text, kDeadline));
    // The sent text is also kept in the class state, from which a student who joins later can be
    // told.
    EXPECT_EQ(DataShowText(), text);
    {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        EXPECT_EQ(console_.Classroom().m_strShownFile, path);
    }
    // A student who comes later is told what is shown once it introduces itself.
    crest::peers::StudentPeer late;
    // The second peer uses another loopback address, so the hub sees a different student. It
    // repeats that address in its introduction.
    ASSERT_TRUE(late.Connect("127.0.0.3", "127.0.0.1", port_));
    ASSERT_TRUE(late.Register());
    ASSERT_TRUE(late.SendText("127.0.0.3S|PS_StudentInfo|127.0.0.3|S02|李四"));
    EXPECT_TRUE(late.WaitFor(text, kDeadline));

    // Nothing shown: the students' view is cleared.
    lecture_hub_->BroadcastDataShow("", "");
    // With an empty name and path the message keeps its shape: nothing before the colon and only
    // the server's root after it.
    EXPECT_TRUE(student->WaitFor("T|PT_DataShow|1|:http://127.0.0.1:8002/", kDeadline));
    std::lock_guard lock(console_.Classroom().materials_mutex);
    EXPECT_EQ(console_.Classroom().m_strShownFile, "");
}

TEST_F(LectureHubTest, TheMaterialUploadStartsOnlyForALiveCourseOfTheClassroom) {
    const std::string material = dir_.File("lesson/a.txt");
    {
        std::lock_guard lock(console_.Classroom().materials_mutex);
        console_.Classroom().m_vecMaterials.push_back({"", "0", "a.txt", material, material});
    }
    // Joining first makes the result final. Without it an empty list could just mean that the
    // upload thread had not got to it yet, and the first half of the test would prove nothing.
    const auto offered = [&] {
        hub_->JoinMaterialUploads();
        std::lock_guard lock(console_.Classroom().materials_mutex);
        return console_.Classroom().m_vecUploadedFiles;
    };
    // No live course: no upload takes the lesson's files.
    lecture_hub_->StartMaterialUpload();
    EXPECT_TRUE(offered().empty());

    // The same call on the same lesson now takes the file, so the live course's details are what
    // made the difference.
    console_.upload.live_course = true;
    console_.upload.room_id = "R101";
    console_.upload.course_key = "LIVE1";
    lecture_hub_->StartMaterialUpload();
    EXPECT_EQ(offered(), std::vector<std::string>{material});
}

TEST_F(LectureHubTest, UnreadQuestionsAreTheListBeyondWhatTheWindowWasGiven) {
    crest::comm::ClassroomState& classroom = console_.Classroom();
    EXPECT_FALSE(lecture_hub_->HasUnreadQuestions());
    {
        std::lock_guard lock(classroom.question_mutex);
        // Only the number of entries counts, so empty ones will do. Two questions with one seen
        // leave one unread; with two seen none is left.
        classroom.m_vecStudentQuestions.resize(2);
        classroom.m_nQuestionsSeen = 1;
    }
    EXPECT_TRUE(lecture_hub_->HasUnreadQuestions());
    {
        std::lock_guard lock(classroom.question_mutex);
        classroom.m_nQuestionsSeen = 2;
    }
    EXPECT_FALSE(lecture_hub_->HasUnreadQuestions());
}

TEST(LectureHubWithoutHubTest, TheCallsAreRefusedWithoutTheHub) {
    // No hub is assigned to this console. Both calls must come back without one, and the class
    // state must not claim that a file was shown to the students.
    StandInConsole console;
    const auto hub = MakeConsoleLectureHub(console);
    hub->BroadcastDataShow("a.ppt", "/ftp/a.ppt");
    hub->StartMaterialUpload();
    std::lock_guard lock(console.Classroom().class_state_mutex);
    EXPECT_EQ(console.Classroom().class_state.m_strDataShowText, "");
}

}  // namespace
}  // namespace lectern
