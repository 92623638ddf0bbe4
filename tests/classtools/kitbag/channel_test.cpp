// The question channel posting to a thread of this process.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/records/msg_send_data.h"
#include "common/records/tool_messages.h"
#include "harness/temp_dir.h"
#include "kitbag/ui_pro_interface.h"
#include "platform/win/message_loop.h"
#include "question_support.h"

namespace kitbag {
namespace {

using test::LogText;

// Makes the test's own thread the host thread, so a command posted through the channel comes back
// to this thread's queue and is recorded as "command->target". Nothing is recorded until the test
// pumps its messages.
class Channel : public ::testing::Test {
  protected:
    void SetUp() override {
        // A new folder for each test, so the line count in the log starts from zero.
        SetLogFolder(logs.path());
        crest::win::SetThreadMessageHandler([this](crest::win::Message& m) {
            if (m.id != crest::WM_MSG_SEND) return;
            if (const auto* record = m.Data<crest::MsgSendData>())
                received.push_back(record->command + "->" + record->target_address);
        });
        TheQuestionContext().HostThreadId = crest::win::CurrentThreadId();
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to go before the fixture does; the thread
        // id goes too, because the context is shared with later tests.
        crest::win::SetThreadMessageHandler({});
        TheQuestionContext().HostThreadId = 0;
    }
    crest::harness::TempDir logs;
    std::vector<std::string> received;
};

TEST_F(Channel, CommandsReachTheHostThreadWithTheirTarget) {
    CUIProInterface::PostThreadMsg("T|PT_QuestionStop", "");
    CUIProInterface::PostThreadMsg("T|PT_QuestionAnswer|ReceivedError|2", "127.0.0.3");
    CUIProInterface::PostThreadMsg("", "127.0.0.3");  // nothing at all
    crest::win::ProcessPendingMessages();
    EXPECT_EQ(received,
              (std::vector<std::string>{"T|PT_QuestionStop->",
                                        "T|PT_QuestionAnswer|ReceivedError|2->127.0.0.3"}));
    const std::string log = LogText();
    EXPECT_NE(log.find("发送消息[成功]：T|PT_QuestionStop\n"), std::string::npos) << log;
    EXPECT_NE(log.find("发送消息[成功][127.0.0.3]：T|PT_QuestionAnswer|ReceivedError|2"),
              std::string::npos);
    // Three calls but two lines: the empty command is neither posted nor logged.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
}

TEST_F(Channel, PostWithoutAHostThreadIsLoggedAsFailed) {
    // Undoes what SetUp did, so the channel has no thread to post to.
    TheQuestionContext().HostThreadId = 0;
    CUIProInterface::PostThreadMsg("T|PT_QuestionFinish", "");
    CUIProInterface::PostThreadMsg("T|PT_QuestionFinish", "127.0.0.2");
    crest::win::ProcessPendingMessages();
    EXPECT_TRUE(received.empty());
    const std::string log = LogText();
    // The outcome stands in the first brackets and the target, when there is one, in a second
    // pair, just as for a successful post.
    EXPECT_NE(log.find("发送消息[失败]：T|PT_QuestionFinish"), std::string::npos) << log;
    EXPECT_NE(log.find("发送消息[失败][127.0.0.2]：T|PT_QuestionFinish"), std::string::npos);
}

}  // namespace
}  // namespace kitbag
