/*
 * Hands texts straight to a MessageRouter and checks which handler was called, what was replied
 * and what was logged. A fake link takes the place of the network and keeps the replies by
 * connection, while recording handlers keep the calls. Routing is finished when Route returns, so
 * the tests compare at once without waiting. A text is tied to its connection's address, so the
 * connection number given to Route matters as much as the text.
 */
#include <gtest/gtest.h>

#include "comm/message_router.h"
#include "comm/stand_in_owner.h"
#include "fake_link.h"
#include "memory_sink.h"
#include "recording_handlers.h"

namespace crest::comm {
namespace {

class RouterTest : public ::testing::Test {
  protected:
    RouterTest()
        : students(calls),
          tablets(calls),
          slots{&students, &tablets},
          router(link, owner, log.log, slots) {
        link.Connect(1, "10.0.0.5");
        link.Connect(2, "10.0.0.9");
    }
    void Route(ConnectionId id, const std::string& text) {
        router.Route(id, text, text.size() + 29);
    }

    // Members are built in this order, and the later ones refer to the earlier: the handlers to
    // calls, slots to the handlers, and router to link, owner, log and slots.
    testing::FakeLink link;
    StandInOwner owner;
    testing::MemoryLog log;
    testing::CallLog calls;
    testing::RecordingStudents students;
    testing::RecordingTablets tablets;
    HandlerSlots slots;
    MessageRouter router;
};

TEST_F(RouterTest, RegistrationRepliesGetStudentInfo) {
    Route(1, "****CLIENTIPIS****,10.0.0.5");
    EXPECT_EQ(link.RepliesTo(1), std::vector<std::string>{"T|PT_GetStudentInfo"});
    EXPECT_EQ(link.table.FindByAddress("10.0.0.5")->id, 1u);
    // A third field, a ';' or another connection's address registers nothing.
    Route(2, "****CLIENTIPIS****,10.0.0.9,x");
    Route(2, "****CLIENTIPIS****;10.0.0.9");
    // The address belongs to connection 1, so connection 2 gets no reply and the table still gives
    // connection 1 for it.
    Route(2, "****CLIENTIPIS****,10.0.0.5");
    EXPECT_TRUE(link.RepliesTo(2).empty());
    EXPECT_EQ(link.table.FindByAddress("10.0.0.5")->id, 1u);
    EXPECT_TRUE(calls.All().empty());
}

TEST_F(RouterTest, HeartBeatNeedsAWordAndIsNotLogged) {
    // Without a '|' there is no word in the text, so it gets no answer.
    Route(1, "HeartBeat");
    EXPECT_TRUE(link.replies.empty());
    Route(1, "10.0.0.5S|HeartBeat");
    EXPECT_EQ(link.RepliesTo(1), std::vector<std::string>{"T|PT_HEARTBEAT|HeartBeat"});
    // Both the received text and the reply contain this fragment, so its absence covers the two
    // directions.
    EXPECT_FALSE(log.Contains("HeartBeat"));
}

TEST_F(RouterTest, WordsReachTheirHandlersWithTheirForms) {
    struct Case {
        const char* text;
        const char* call;   // first recorded call
        const char* reply;  // nullptr: none
    };
    const Case cases[] = {
        {"10.0.0.5S|PS_StudentQuestion|q", "Question 10.0.0.5,PS_StudentQuestion|q", nullptr},
        {"10.0.0.5S|PS_StudentLogin|1234", "Login 10.0.0.5,PS_StudentLogin|1234",
         "T|PT_StudentLoginReturn|1"},
        {"10.0.0.5S|PS_QuestionAnswer|2|A",
         "Answer \"10.0.0.5\",\"PS_QuestionAnswer|2|A\" 10.0.0.5S|PS_QuestionAnswer|2|A",
         "T|PT_QuestionAnswer|Received|2"},
        {"10.0.0.5S|PS_StudentExitClass", "Leave 10.0.0.5,PS_StudentExitClass PS_StudentExitClass",
         nullptr},
        {"10.0.0.5S|PS_QuestionAgree|n", "Agree 10.0.0.5,PS_QuestionAgree|n", nullptr},
        {"10.0.0.5S|MP_GET_PCINFO|mac", "ScanConnect 10.0.0.5,MP_GET_PCINFO|mac",
         "MT|MT_GeneralConnect|x"},
        {"10.0.0.5S|PC_GeneralConnect|k", "Connected 10.0.0.5,PC_GeneralConnect|k", nullptr},
        {"10.0.0.5S|PC_GeneralClient_Upload_Photo|p",
         "Photo 10.0.0.5,PC_GeneralClient_Upload_Photo|p", nullptr},
        {"10.0.0.5S|PC_GeneralFileChange|1", "FileChange 10.0.0.5,PC_GeneralFileChange|1", nullptr},
        {"10.0.0.5S|MP_DISCONNECT_PC", "TabletGone 10.0.0.5,MP_DISCONNECT_PC", nullptr},
        {"10.0.0.5S|MP_MOBILESCREEN_EXIT", "ScreenExit 10.0.0.5,MP_MOBILESCREEN_EXIT", nullptr},
        {"10.0.0.5S|MP_START_SCREEN", "ScreenStart 10.0.0.5,MP_START_SCREEN", nullptr},
        {"10.0.0.5S|PC_GeneralClientQuit|a", "FileList 10.0.0.5,PC_GeneralClientQuit|a", nullptr},
    };
    for (const auto& c : cases) {
        // Each case starts empty, so front() is its own first call and not one left by the case
        // before.
        calls.calls.clear();
        link.replies.clear();
        Route(1, c.text);
        ASSERT_FALSE(calls.All().empty()) << c.text;
        EXPECT_EQ(calls.All().front(), c.call);
        if (c.reply) {
            EXPECT_EQ(link.RepliesTo(1), std::vector<std::string>{c.reply}) << c.text;
        } else {
            // Checks the replies of the whole link, so an answer to the wrong connection fails as
            // well.
            EXPECT_TRUE(link.replies.empty()) << c.text;
        }
    }
    // The group-teaching view sees every text in its group form.
    EXPECT_EQ(owner.viewdeck_texts.back(), "\"10.0.0.5\",\"PC_GeneralClientQuit|a\"");
}

TEST_F(RouterTest, StudentInfoSendsTheSetClassStateTextsInOrder) {
    {
        // The class state has its own mutex, which is held while the texts are set.
        std::lock_guard lock(owner.state.class_state_mutex);
        owner.state.class_state.m_strQuestionFinishText = "T|PT_QuestionFinish";
        owner.state.class_state.m_strStartLoginText = "T|PT_StartLogin|x";
    }
    Route(1, "10.0.0.5S|PS_StudentInfo|10.0.0.5|S01|张三");
    EXPECT_EQ(calls.All(),
              std::vector<std::string>{
                  "StudentInfo 10.0.0.5 S01 张三 10.0.0.5,PS_StudentInfo|10.0.0.5|S01|张三"});
    // The start-login text comes first although it was set last: the order is the router's own.
    // Class-state texts left unset send nothing, hence just two replies.
    EXPECT_EQ(link.RepliesTo(1),
              (std::vector<std::string>{"T|PT_StartLogin|x", "T|PT_QuestionFinish"}));
}

TEST_F(RouterTest, FaultyTextsAreDroppedWithoutAReply) {
    // Too few fields for the word, a sender that is not the connection's
    // address, and unknown words.
    Route(1, "10.0.0.5S|PS_StudentInfo|10.0.0.5");
    Route(1, "10.0.0.6S|PS_StudentExitClass");
    Route(1, "10.0.0.5S|PS_Unknown|1");
    Route(1, "10.0.0.5S|PS_FileDownload|1");
    EXPECT_TRUE(calls.All().empty());
    EXPECT_TRUE(link.replies.empty());
    EXPECT_TRUE(log.Contains("与连接地址10.0.0.5不符"));
}

// No machine speaks as another: a text with a word names its sender with
// "S|" (without it, the handlers' ','-split would take one unchecked), and a
// student's information is its own.
TEST_F(RouterTest, EveryTextThatCarriesAWordNamesItsOwnSender) {
    // The first three lack an address followed by "S|"; split at its comma, the first would pass
    // for 10.0.0.9. The last names its sender correctly, but the address inside the information is
    // another student's.
    for (const char* text : {"10.0.0.9,x|PS_StudentLogin|1234", "X|PS_StudentExitClass",
                             "|HeartBeat", "10.0.0.5S|PS_StudentInfo|10.0.0.9|S01|李四"}) {
        Route(1, text);
        EXPECT_TRUE(calls.All().empty()) << text;
        EXPECT_TRUE(link.replies.empty()) << text;
    }
    EXPECT_TRUE(log.Contains("未注明发送者地址"));
    EXPECT_TRUE(log.Contains("学生地址10.0.0.9与发送者地址不符"));
    // The login word is accepted when connection 2 names its own address, so it was the missing
    // sender that stopped the first text. The single recorded call also confirms that the refused
    // ones left none.
    Route(2, "10.0.0.9S|PS_StudentLogin|1234");
    EXPECT_EQ(calls.All(), std::vector<std::string>{"Login 10.0.0.9,PS_StudentLogin|1234"});
}

}  // namespace
}  // namespace crest::comm
