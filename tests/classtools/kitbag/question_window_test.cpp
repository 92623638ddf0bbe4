// The questioning windows as the teacher program opens them: libkitbag.so's
// ordinal 4, the platform peer for the roster, the program's message thread
// and classroom server, and student clients on 127.0.0.x.

#include <QtCore/qnamespace.h>

#include <filesystem>
#include <functional>

#include "comm/message_ids.h"
#include "comm/student_handlers.h"
#include "console/net_thread.h"
#include "exports_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "harness/ui_test.h"
#include "platform/proc/folders.h"
#include "platform/ui/container.h"
#include "platform/win/message_window.h"
#include "question_students.h"
#include "server_fixture.h"

namespace kitbag::test {
namespace {

namespace comm = crest::comm;
namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using namespace std::chrono_literals;

constexpr const char* kCourse = "/UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx";
// The roster holds three students and kOnline only the first two, so ST003 belongs to the class
// without being online. With a course class the windows count three, as in "（1/3）"; with none the
// panel starts from the two online.
constexpr const char* kRoster =
    R"({"error":"0","data":[{"UserID":"ST001","UserName":"李明"},)"
    R"({"UserID":"ST002","UserName":"王芳"},{"UserID":"ST003","UserName":"赵磊"}]})";
constexpr const char* kOnline =
    R"([{"StudentIP":"127.0.0.2","StudentID":"ST001","StudentName":"李明"},)"
    R"({"StudentIP":"127.0.0.3","StudentID":"ST002","StudentName":"王芳"}])";

// Drives the questioning windows through the exported call, with the console window, network
// thread and student clients behind them. Each test hands its clicks to WhenShown before it calls
// OpenQuestion, and the last click closes the questioning so that the call returns. Values
// collected inside a callback are therefore compared after OpenQuestion, and the locals they are
// stored in must outlive that call.
class QuestionWindows : public comm::testing::ServerFixture {
  protected:
    static void SetUpTestSuite() {
        crest::harness::UiApplication();
        // A fixed screen size keeps the layout independent of the machine, which matters where a
        // click is aimed at a tile's position.
        win::SetScreenSize({1280, 800});
    }
    void SetUp() override {
        // The base fixture goes first, because the console's handler and the network thread below
        // both use hub.
        ServerFixture::SetUp();
        ASSERT_NE(Kitbag().library, nullptr);
        ASSERT_TRUE(peer.Start()) << peer.error();
        ASSERT_TRUE(peer.SetAnswer("GET", kCourse, 200, kRoster));
        // The main window's part: what the thread forwards goes to the
        // students; what the tools tell the program is kept.
        console = std::make_unique<win::MessageWindow>(
            win::WindowSpec::Of("MainWnd", "Aulora"), [this](win::Message& m) {
                // A forwarded message is answered with the hub's result and never reaches
                // DefWindowProc.
                if (m.id == comm::WM_CLIENT_SEND_MSG)
                    return crest::console::OnClientSendMsg(*hub, m);
                // The text is copied out of the message, since host_commands is read long after
                // the handler has returned. A message without string data is passed over, and
                // either way it goes on to DefWindowProc.
                if (m.id == comm::WM_HOST_COMMAND_MSG)
                    if (const auto* text = m.Data<std::string>()) host_commands.push_back(*text);
                return win::DefWindowProc(m);
            });
        // The thread is given the console's window handle, so the console has to exist before it
        // and is destroyed after it in TearDown.
        net = std::make_unique<crest::console::CNetThread>(*hub, console->hwnd());
        ASSERT_TRUE(net->CreateNetThread());
        // The last field of StartText; the saved questions are later looked for under its MyLog
        // folder.
        log_root = crest::proc::DataFolder() + "/D/lesson";
        fs::create_directories(log_root);
        // The two clients use the addresses kOnline gives for ST001 and ST002, so a is ST001 and b
        // is ST002 throughout the tests.
        a = Peer("127.0.0.2");
        b = Peer("127.0.0.3");
    }
    void TearDown() override {
        // Teardown runs against the order of SetUp: the clients, then the thread, then the window
        // whose handle the thread holds. It also runs after a failed assertion in SetUp, when some
        // of these pointers are still empty and reset() does nothing.
        a.reset();
        b.reset();
        net.reset();
        console.reset();
        ServerFixture::TearDown();
        // Whatever the closed windows and connections left in the event queue is worked off here,
        // so that it does not run into the next test.
        drive::ProcessEvents();
    }
    // Supplies the handlers the server side uses for the students; QuestionWindowsThroughTheHub
    // overrides it again to run the same panel check with the program's own.
    std::unique_ptr<comm::StudentHandlers> Students() override {
        return std::make_unique<QuestionStudents>();
    }

    // Joins five fields with "$": platform URL, token, class, thread id and log folder. Class C01
    // gives "$tk$C01$" after the URL; an empty class leaves two "$" side by side, so the later
    // fields keep their places.
    std::string StartText(const std::string& class_id) {
        return peer.BaseUrl() + "/$tk$" + class_id + "$" + std::to_string(net->ThreadId()) + "$" +
               log_root;
    }
    int OpenQuestion(const std::string& class_id, const std::string& online = kOnline) {
        // The temporary start text lives until the end of this full expression, so its c_str() is
        // valid for the whole call and no longer. A result of 1 is what the tests expect from a
        // questioning that was opened and closed.
        return Kitbag().open_question(0, StartText(class_id).c_str(), online.c_str());
    }
    // The next questioning text a student gets, while the windows go on.
    static std::string NextQuestionText(crest::peers::StudentPeer& student,
                                        const std::string& prefix = "T|PT_Question") {
        std::string text;
        crest::harness::WaitUntilUi([&] {
            // Each poll takes at most 5 ms, so the UI wait keeps its turn. rfind(prefix, 0)
            // matches only at the start of the text, and a text that does not match is consumed
            // and dropped.
            if (auto got = student.Receive(5ms); got && got->rfind(prefix, 0) == 0) text = *got;
            return !text.empty();
        });
        // Still empty if nothing matched before the wait ended, so a comparison with the expected
        // text fails.
        return text;
    }
    static int TileCount(ui::SkinnedWindow& w) {
        return w.Find<ui::Container>("stu_list")->GetCount();
    }
    // The panel's student tiles before a student joins, once it has joined and
    // once it has left by `leave`, with the questioning opened for no class.
    std::vector<int> TilesAsAStudentJoinsAndLeaves(
        const std::function<void(crest::peers::StudentPeer&)>& leave) {
        // Filled from inside the callback; with two students online and one joining, the callers
        // expect 2, 3, 2.
        std::vector<int> tiles;
        crest::harness::WhenShown<ui::SkinnedWindow>("AskQuestionWnd", [&](ui::SkinnedWindow& w) {
            // The tiles are counted in the mode where the teacher picks one student from them.
            EXPECT_TRUE(drive::Click(w, "radio_select"));
            tiles.push_back(TileCount(w));
            auto c = Peer("127.0.0.5");
            // The student becomes known through this text, not through the connection alone. It
            // starts with the sender's address and "S", then carries the address, id and name
            // between bars.
            ASSERT_TRUE(c->SendText("127.0.0.5S|PS_StudentInfo|127.0.0.5|ST005|新同学"));
            EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return TileCount(w) == 3; }));
            tiles.push_back(TileCount(w));
            // The caller decides how the connection ends, so one sequence covers both Close() and
            // Reset().
            leave(*c);
            // The leave arrives by way of the network, so the count is waited for rather than read
            // at once.
            EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return TileCount(w) == 2; }));
            tiles.push_back(TileCount(w));
            EXPECT_TRUE(drive::Click(w, "closebtn"));
        });
        // Returns only after the closebtn click above, which is why tiles is complete on the next
        // line.
        EXPECT_EQ(OpenQuestion(""), 1);
        return tiles;
    }

    crest::harness::PlatformPeerFixture peer;
    std::unique_ptr<win::MessageWindow> console;
    std::unique_ptr<crest::console::CNetThread> net;
    std::unique_ptr<crest::peers::StudentPeer> a, b;
    // Commands in the order they arrived. Tests compare the whole vector, so a repeated or
    // additional command fails them too.
    std::vector<std::string> host_commands;
    std::string log_root;
};

// Spells out the start command byte for byte: mode number, then the question array with its
// three-space indent and a final line break. The doubled backslash in QueTitle is a JSON escape,
// so the wire carries a backslash and n between the two lines, not a real line break. In mode 3
// the chosen student follows after that final line break.
std::string Golden(const std::string& mode) {
    return "T|PT_QuestionStart|" + mode +
           "|[\n"
           "   {\n"
           "      \"Content\" : \"\",\n"
           "      \"Index\" : 1,\n"
           "      \"OptionsNum\" : 4,\n"
           "      \"QueAnswer\" : \"\",\n"
           "      \"QueTitle\" : \"第一行\\n第二行\",\n"
           "      \"QueType\" : 0,\n"
           "      \"StuAnswer\" : \"\"\n"
           "   }\n"
           "]\n";
}

// Opens the first card's text for typing. The process keeps the last
// questioning's questions, so the card may be open already (its open button
// hidden); typing into the text then checks that it is open.
void OpenFirstText(ui::SkinnedWindow& w) {
    ui::Control* open = w.FindControl("btn_input");
    ASSERT_NE(open, nullptr);
    if (open->IsShown()) {
        EXPECT_TRUE(drive::Click(w, "btn_input"));
    }
}

// Runs the three modes in one process and compares the exact start text. Both students are
// expected to get the same text in every mode, so in mode 3 ST002 also receives the command that
// names ST001.
TEST_F(QuestionWindows, TheStartCommandAsTheStudentsReceiveIt) {
    struct Case {
        const char* mode_option;
        std::string expected;
    };
    const Case cases[] = {{"radio_all", Golden("1")},
                          {"radio_rob", Golden("2")},
                          {"radio_select", Golden("3") + "|ST001|李明"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode_option);
        std::string received_a, received_b;
        crest::harness::WhenShown<ui::SkinnedWindow>("AskQuestionWnd", [&](ui::SkinnedWindow& w) {
            // The process keeps the last questioning's questions: start anew.
            w.FindControl("edit_text")->SetText("");
            OpenFirstText(w);
            EXPECT_TRUE(drive::Type(w, "edit_text", "第一行"));
            // Return enters the line break and the second line follows as text, which together
            // make the escaped title in Golden.
            drive::PressKey(w, Qt::Key_Return);
            w.InputKey(0, "第二行");
            EXPECT_TRUE(drive::Click(w, c.mode_option));
            if (std::string(c.mode_option) == "radio_select") {
                // Rendering comes before the click so that the tiles are laid out when GetPos() is
                // asked for the centre of one.
                w.Render();
                auto& tiles = *w.Find<ui::Container>("stu_list");
                // All three roster students have a tile, the offline ST003 included. The first
                // tile is ST001, which gives the "|ST001|李明" at the end of the expected text.
                ASSERT_EQ(tiles.GetCount(), 3);
                drive::ClickAt(w, tiles.GetItemAt(0)->FindControl("btn_select")->GetPos().center());
            }
            EXPECT_TRUE(drive::Click(w, "btn_answer_start"));
            // The narrower prefix skips any other questioning text that comes before the start
            // command. Each client has its own stream, so reading a takes nothing from b.
            received_a = NextQuestionText(*a, "T|PT_QuestionStart");
            received_b = NextQuestionText(*b, "T|PT_QuestionStart");
            // Starting opens the answer window; closing that one ends the questioning and lets
            // OpenQuestion return.
            ui::SkinnedWindow* answer = crest::harness::WaitShown("AnswerWnd");
            ASSERT_NE(answer, nullptr);
            EXPECT_TRUE(drive::Click(*answer, "closebtn"));
        });
        EXPECT_EQ(OpenQuestion("C01"), 1);
        EXPECT_EQ(received_a, c.expected);
        EXPECT_EQ(received_b, c.expected);
    }
}

// Two students are online, ST005 joins as the third and then leaves by Close(), so the tiles go 2,
// 3, 2.
TEST_F(QuestionWindows, StudentsWhoJoinAndLeaveReachThePanel) {
    // No course class: the students online are the class.
    EXPECT_EQ(TilesAsAStudentJoinsAndLeaves([](crest::peers::StudentPeer& c) { c.Close(); }),
              (std::vector<int>{2, 3, 2}));
}

// The same panel with the teacher program's own student handlers.
class QuestionWindowsThroughTheHub : public QuestionWindows {
  protected:
    // These handlers are built on the hub, so the hub must already exist when the base fixture
    // asks for them.
    std::unique_ptr<comm::StudentHandlers> Students() override {
        return std::make_unique<comm::CStudentHandlers>(*hub);
    }
};

// Expects the same 2, 3, 2 when the student's connection ends by Reset() instead of Close().
TEST_F(QuestionWindowsThroughTheHub, StudentsWhoJoinAndLeaveReachThePanel) {
    EXPECT_EQ(TilesAsAStudentJoinsAndLeaves([](crest::peers::StudentPeer& c) { c.Reset(); }),
              (std::vector<int>{2, 3, 2}));
}

// Opens the questioning twice. The first round types a question, closes without starting and
// checks what is sent, removed and saved; the second puts another text in the window and brings
// the saved question back with btn_last.
TEST_F(QuestionWindows, ClosingEndsTheQuestioningAndKeepsTheQuestions) {
    std::string ask_temp;
    crest::harness::WhenShown<ui::SkinnedWindow>("AskQuestionWnd", [&](ui::SkinnedWindow& w) {
        EXPECT_TRUE(w.FindControl("btn_last")->IsShown());
        w.FindControl("edit_text")->SetText("");
        OpenFirstText(w);
        EXPECT_TRUE(drive::Type(w, "edit_text", "保存的题"));
        // The path is kept outside the callback so that the folder, present while the window is
        // open, can be checked again once it has closed.
        ask_temp = crest::proc::DataFolder() + "/AskTemp";
        EXPECT_TRUE(fs::is_directory(ask_temp));
        EXPECT_TRUE(drive::Click(w, "closebtn"));
    });
    EXPECT_EQ(OpenQuestion("C01"), 1);
    // No start was clicked, so the finish is the first questioning text either student gets.
    EXPECT_EQ(NextQuestionText(*a), "T|PT_QuestionFinish");
    EXPECT_EQ(NextQuestionText(*b), "T|PT_QuestionFinish");
    EXPECT_EQ(host_commands, std::vector<std::string>{"T|QuestionWndClose"});
    EXPECT_FALSE(fs::exists(ask_temp));
    // The file is named after the class id given in the start text.
    EXPECT_TRUE(fs::exists(log_root + "/MyLog/C01.json"));

    // The next lesson of another class brings them back from the file, once
    // the teacher agrees to replace what the window shows.
    std::string text;
    std::string question;
    crest::harness::WhenShown<ui::SkinnedWindow>("AskQuestionWnd", [&](ui::SkinnedWindow& w) {
        // A different text makes sure there is something to replace, and that the saved question
        // read back below cannot just be what the window still held.
        w.FindControl("edit_text")->SetText("另一道题");
        // The prompt comes up while btn_last is being clicked, so its answer has to be registered
        // before that click; the text is read after the click has returned.
        crest::harness::WhenShown<ui::SkinnedWindow>("GenericPromptWnd", [&](ui::SkinnedWindow& p) {
            question = p.FindControl("MessageText")->GetText();
            EXPECT_TRUE(drive::Click(p, "comfirmBtn"));
        });
        EXPECT_TRUE(drive::Click(w, "btn_last"));
        text = w.FindControl("edit_text")->GetText();
        EXPECT_TRUE(drive::Click(w, "closebtn"));
    });
    // Opened for C01 again, the class whose file the first round wrote.
    EXPECT_EQ(OpenQuestion("C01"), 1);
    EXPECT_EQ(question, "该操作将覆盖当前题目，是否继续？");
    EXPECT_EQ(text, "保存的题");
}

// Builds a student's answer to question 1. Kind "1", ST001, 李明 and "A" give
// "S|PS_QuestionAnswer|1|ST001|李明|" after the address, then a one-entry array with StuAnswer "A".
// The answer goes into the JSON unescaped, so it must not contain quotes or backslashes.
std::string AnswerFrame(const std::string& address, const std::string& kind, const std::string& id,
                        const std::string& name, const std::string& answer) {
    return address + "S|PS_QuestionAnswer|" + kind + "|" + id + "|" + name +
           R"(|[{"Index":1,"QueType":0,"StuAnswer":")" + answer + R"("}])";
}

// Starts answering question 1 in the mode of `mode_option`, runs `collect`
// with the answer window, and closes the questioning from it.
void Collect(const char* mode_option, const std::function<void(ui::SkinnedWindow&)>& collect) {
    // Captured by value on purpose: Collect returns before OpenQuestion shows the window, and by
    // then the std::function made from the caller's lambda is gone. What collect itself captures
    // by reference belongs to the test and is still alive.
    crest::harness::WhenShown<ui::SkinnedWindow>("AskQuestionWnd", [=](ui::SkinnedWindow& w) {
        EXPECT_TRUE(drive::Click(w, mode_option));
        EXPECT_TRUE(drive::Click(w, "btn_answer_start"));
        ui::SkinnedWindow* answer = crest::harness::WaitShown("AnswerWnd");
        ASSERT_NE(answer, nullptr);
        collect(*answer);
        EXPECT_TRUE(drive::Click(*answer, "closebtn"));
    });
}

std::string CountText(ui::SkinnedWindow& w) { return w.FindControl("text_count")->GetText(); }

// Follows one question from start to finish: an answer that counts, one that does not, the stop
// with its countdown, and an answer after the end. Each client's texts are read in order, so every
// expected text also checks that no other questioning text came before it.
TEST_F(QuestionWindows, AnswersAreAcknowledgedCountedAndEndAfterTheRealCountdown) {
    std::vector<std::string> texts;
    Collect("radio_all", [&](ui::SkinnedWindow& w) {
        NextQuestionText(*a);  // the start
        NextQuestionText(*b);
        // The last field is 0 when the question opens and 1 in the switch sent after the
        // countdown.
        EXPECT_EQ(NextQuestionText(*a), "T|PT_QuestionSwitch|1|0");
        NextQuestionText(*b);
        ASSERT_TRUE(a->SendText(AnswerFrame("127.0.0.2", "1", "ST001", "李明", "A")));
        EXPECT_EQ(NextQuestionText(*a), "T|PT_QuestionAnswer|Received|1");
        // One answer out of the three on the roster, whether or not all of them are online.
        EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return CountText(w) == "（1/3）"; }));
        // A client answering for another student is acknowledged by the
        // program but not counted.
        ASSERT_TRUE(b->SendText(AnswerFrame("127.0.0.3", "1", "ST001", "李明", "C")));
        EXPECT_EQ(NextQuestionText(*b), "T|PT_QuestionAnswer|Received|1");
        // Gives a wrong count the chance to appear before the text is checked to be unchanged.
        drive::ProcessEvents();
        EXPECT_EQ(CountText(w), "（1/3）");

        // Taken before the click, so the measured time covers the whole countdown. Only a lower
        // limit is checked, and a slow machine cannot fail it.
        const auto stopped = std::chrono::steady_clock::now();
        EXPECT_TRUE(drive::Click(w, "btn_stop"));
        EXPECT_EQ(NextQuestionText(*b), "T|PT_QuestionStop");
        EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return CountText(w) == "答案收取完毕"; }));
        const auto waited = std::chrono::steady_clock::now() - stopped;
        EXPECT_GE(waited, 4900ms);
        EXPECT_EQ(NextQuestionText(*b), "T|PT_QuestionSwitch|1|1");
        ASSERT_TRUE(b->SendText(AnswerFrame("127.0.0.3", "1", "ST002", "王芳", "B")));
        // The reply is not compared; waiting for it gives the program time to take in the late
        // answer before the count text is read.
        NextQuestionText(*b);
        drive::ProcessEvents();
        texts.push_back(CountText(w));
    });
    EXPECT_EQ(OpenQuestion("C01"), 1);
    EXPECT_EQ(texts, std::vector<std::string>{"答案收取完毕"});
    // Client a was not read after its acknowledgement, so its stop, switch and finish are still
    // queued here in the order they were sent.
    EXPECT_EQ(NextQuestionText(*a), "T|PT_QuestionStop");
    EXPECT_EQ(NextQuestionText(*a), "T|PT_QuestionSwitch|1|1");
    EXPECT_EQ(NextQuestionText(*a), "T|PT_QuestionFinish");
    EXPECT_EQ(host_commands, std::vector<std::string>{"T|QuestionWndClose"});
}

// The first answer alone ends a race: without a click on btn_stop the student gets the
// acknowledgement, the winner's id and name, and the stop, in that order.
TEST_F(QuestionWindows, ARaceEndsWithItsFirstAnswer) {
    Collect("radio_rob", [&](ui::SkinnedWindow& w) {
        for (int i = 0; i < 2; ++i) NextQuestionText(*b);  // the start and the switch
        ASSERT_TRUE(b->SendText(AnswerFrame("127.0.0.3", "2", "ST002", "王芳", "D")));
        EXPECT_EQ(NextQuestionText(*b), "T|PT_QuestionAnswer|Received|1");
        EXPECT_EQ(NextQuestionText(*b), "T|PT_QuestionResult|ST002|王芳");
        EXPECT_EQ(NextQuestionText(*b), "T|PT_QuestionStop");
        EXPECT_TRUE(crest::harness::WaitUntilUi([&] { return CountText(w) == "答案收取完毕"; }));
        EXPECT_EQ(w.FindControl("btn_stop")->GetText(), "结束抢答");
    });
    EXPECT_EQ(OpenQuestion("C01"), 1);
}

}  // namespace
}  // namespace kitbag::test
