/*
 * Passes command records to the hub as window messages and checks three results: whether the
 * command is to be forwarded, which class state texts it leaves behind, and how the record itself
 * is changed. The hub writes to the owner's state and calls the recording handlers, so the tests
 * read their results from there. A last test covers how the lesson list's mutex is found from a
 * pointer to the list.
 */
#include <gtest/gtest.h>

#include "comm/communicate.h"
#include "comm/stand_in_owner.h"
#include "common/records/file_list_guard.h"
#include "memory_sink.h"
#include "recording_handlers.h"

namespace crest::comm {
namespace {

class WindowMessageTest : public ::testing::Test {
  protected:
    WindowMessageTest() : hub(owner, log.log, HubSettings{}) {
        hub.SetStudentHandlers(std::make_unique<testing::RecordingStudents>(calls));
    }
    // The hub may rewrite the record through the pointer, so it is copied to last after the call,
    // where a test can read the resulting target address.
    bool Pass(const std::string& command, std::string address = {}) {
        MsgSendData record{command, std::move(address)};
        last = record;
        const bool forward = hub.OnWindowMessage(&record);
        last = record;
        return forward;
    }
    ClassStateTexts Texts() { return owner.state.ClassState(); }

    StandInOwner owner;
    testing::MemoryLog log;
    testing::CallLog calls;
    // Declared after the owner, the log and the calls it works with, so it is built after them and
    // destroyed before them.
    CCommunicate hub;
    MsgSendData last;
};

TEST_F(WindowMessageTest, CommandsWithoutAWordAreNotForwarded) {
    EXPECT_FALSE(hub.OnWindowMessage(nullptr));
    // A command needs a second field to be forwarded. An unknown word in that field is enough, as
    // the unlisted one below shows.
    EXPECT_FALSE(Pass("T"));
    EXPECT_FALSE(Pass(""));
    EXPECT_TRUE(Pass("T|PT_Unlisted|1"));
    EXPECT_TRUE(log.Contains("接收窗口消息：  T|PT_Unlisted|1 "));
}

TEST_F(WindowMessageTest, QuestionRoundLeavesOnlyTheFinishText) {
    EXPECT_TRUE(Pass("T|PT_QuestionStart|1"));
    EXPECT_TRUE(Pass("T|PT_QuestionSwitch|2"));
    EXPECT_EQ(Texts().m_strQuestionStartText, "T|PT_QuestionStart|1");
    EXPECT_EQ(Texts().m_strQuestionSwitchText, "T|PT_QuestionSwitch|2");
    // Finishing drops the start and switch texts and keeps its own, so the state never holds a
    // finished round beside a running one.
    EXPECT_TRUE(Pass("T|PT_QuestionFinish"));
    const ClassStateTexts texts = Texts();
    EXPECT_TRUE(texts.m_strQuestionStartText.empty());
    EXPECT_TRUE(texts.m_strQuestionSwitchText.empty());
    EXPECT_EQ(texts.m_strQuestionFinishText, "T|PT_QuestionFinish");
    EXPECT_EQ(owner.question_finished, 1);
    // A new round clears the finish text again.
    Pass("T|PT_QuestionStart|2");
    EXPECT_TRUE(Texts().m_strQuestionFinishText.empty());
}

TEST_F(WindowMessageTest, RollCallTextsAndTheFileList) {
    EXPECT_TRUE(Pass("T|PT_StartLogin|a"));
    EXPECT_TRUE(Pass("T|PT_CompleteLogin"));
    EXPECT_EQ(Texts().m_strStartLoginText, "T|PT_StartLogin|a");
    EXPECT_TRUE(owner.state.m_bRollCalled);
    EXPECT_TRUE(Pass("T|PT_FileDownloadList|f1"));
    EXPECT_EQ(Texts().m_strFileListText, "T|PT_FileDownloadList|f1");
    EXPECT_EQ(calls.All(), std::vector<std::string>{"FileDownloadList T|PT_FileDownloadList|f1"});
    // These four words are forwarded but stored nowhere, so the two earlier texts must be all that
    // is left.
    for (const char* word :
         {"T|PT_FileDownload", "T|PT_QuestionStop", "T|PT_QuestionResult", "T|PT_QuestionAgain"}) {
        EXPECT_TRUE(Pass(word));
    }
    EXPECT_EQ(Texts().NonEmpty(),
              (std::vector<std::string>{"T|PT_StartLogin|a", "T|PT_FileDownloadList|f1"}));
}

TEST_F(WindowMessageTest, GeneralFileListGoesToTheTablet) {
    owner.state.SetTabletAddress("10.0.0.9");
    EXPECT_TRUE(Pass("T|PT_GeneralFileList|0|0|**0"));
    EXPECT_EQ(last.target_address, "10.0.0.9");
    EXPECT_TRUE(Pass("T|PT_GeneralFileList|0|0|**0", "10.0.0.5"));
    EXPECT_EQ(last.target_address, "10.0.0.9");
}

// The class module reaches the lesson list through a pointer: it finds the
// list's mutex by the list while the state lives, and nothing after.
TEST(ClassroomStateTest, TheLessonListNamesItsMutexForTheStatesLife) {
    const std::vector<FileItem>* list = nullptr;
    {
        ClassroomState state;
        list = &state.m_vecMaterials;
        // Declared after the state, the lock is released before the state and its mutex are
        // destroyed.
        const auto lock = LockFileList(list);
        EXPECT_TRUE(lock.owns_lock());
        EXPECT_EQ(lock.mutex(), &state.materials_mutex);
    }
    // The pointer dangles by now, so the lookup may use it only as a key and must not read through
    // it. A list that is no longer known gives a lock that owns nothing.
    EXPECT_FALSE(LockFileList(list).owns_lock());
}

}  // namespace
}  // namespace crest::comm
