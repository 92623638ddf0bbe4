#include "shell/server_setting_wnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/dialogs/waiting_ticket.h"
#include "platform/registry/registry.h"
#include "platform/ui/control.h"
#include "platform/ui/test_driver.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "shell_windows_app.h"

namespace lectern {
namespace {

namespace t = crest::ui::testing;
namespace win = crest::win;
namespace reg = crest::registry;

constexpr const char* kWaitingTitle = "GenericWaitingWnd";

std::string Stored(const char* value) {
    return ReadRegString(reg::Root::kLocalMachine, 0, kWebServiceKey, value);
}

// The hidden host dialog: records 2025 and keeps the ticket it carries.
class Host {
  public:
    Host()
        : window_(win::WindowSpec::Of("#32770", "LecternDlg"), [this](win::Message& m) {
              // Other messages need the default handling, or the window would not be created and
              // destroyed properly.
              if (m.id != kWmRestartLoginMsg) return win::DefWindowProc(m);
              ++restarts;
              // Has to look at the payload before TakePayload moves it out of the message.
              carried_ticket = m.Data<crest::dialogs::WaitingTicket>() != nullptr;
              // Taking the payload extends the ticket's life beyond this handler; otherwise it is
              // destroyed with the message.
              if (keep_ticket) ticket = m.TakePayload();
              return win::Lresult{0};
          }) {}
    win::Hwnd hwnd() const { return window_.hwnd(); }

    int restarts = 0;
    bool carried_ticket = false;
    bool keep_ticket = true;
    std::unique_ptr<win::Payload> ticket;

  private:
    // Declared last so that it is destroyed first: its handler writes to the fields above, which
    // must outlive it.
    win::MessageWindow window_;
};

class ServerSetWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        test::EnsureApp();
        // The key outlasts a test, so an address saved by an earlier one would otherwise show up
        // in the edits.
        reg::DeleteTree(reg::Root::kLocalMachine, kWebServiceKey);
    }
    void TearDown() override {
        *alive = false;
        // A ticket still held here keeps a waiting box open. Dropping it and running the queue
        // closes the box, so one found afterwards was leaked.
        host.ticket.reset();
        t::ProcessEvents();
        EXPECT_TRUE(win::FindWindowsByTitle(kWaitingTitle).empty());
    }
    std::string Focused(CServerSetWnd& w) {
        // GetFocus may be null, which is reported as an empty name.
        return w.GetFocus() ? w.GetFocus()->GetName() : std::string();
    }
    // Clicks away every prompt that shows, recording its message.
    void AnswerPrompts() {
        test::WhenShown(
            "GenericPromptWnd",
            [this](crest::ui::SkinnedWindow& p) {
                prompts.push_back(p.FindControl("MessageText")->GetText());
                prompt_owner = win::GetOwner(p.GetHWND());
                EXPECT_TRUE(t::Click(p, "comfirmBtn"));
                // WhenShown serves one window and then stops, so it is armed again for the next
                // prompt. The shared flag ends this chain in TearDown, before the fixture that the
                // lambda points to is gone.
                AnswerPrompts();
            },
            alive);
    }

    // Shared with the queued callbacks, which can still read it after the fixture is destroyed.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    Host host;
    std::vector<std::string> prompts;
    win::Hwnd prompt_owner = 0;
};

TEST_F(ServerSetWindow, OpensWithTheStoredValuesAndTheFocusOnTheAddress) {
    ASSERT_TRUE(WriteRegString(kWebServiceKey, "WebServiceIP", "10.20.30.40"));
    ASSERT_TRUE(WriteRegString(kWebServiceKey, "WebServicePort", "8090"));
    CServerSetWnd w(host.hwnd());
    ASSERT_NE(w.Create(0, kServerSetTitle), 0u);
    EXPECT_EQ(win::FindWindow("IPPortPromptWnd", "ServerSetWnd"), w.GetHWND());
    EXPECT_EQ(w.FindControl("IP_Edit")->GetText(), "10.20.30.40");
    EXPECT_EQ(w.FindControl("Port_Edit")->GetText(), "8090");
    EXPECT_EQ(Focused(w), "IP_Edit");
    EXPECT_EQ(w.model().focus_index(), 1);
    EXPECT_EQ(w.GetRect().width, kServerSetWidth);
    EXPECT_EQ(w.GetRect().height, kServerSetHeight);

    CServerSetWnd empty(host.hwnd());
    // The key goes after the constructor and before Create, so the blank edit below shows that
    // Create is what reads the registry.
    reg::DeleteTree(reg::Root::kLocalMachine, kWebServiceKey);
    ASSERT_NE(empty.Create(0, kServerSetTitle), 0u);
    EXPECT_EQ(empty.FindControl("IP_Edit")->GetText(), "");
}

TEST_F(ServerSetWindow, EnterAndTabFromTheKeyboardFilter) {
    AnswerPrompts();
    CServerSetWnd w(host.hwnd());
    ASSERT_NE(w.Create(0, kServerSetTitle), 0u);
    // Tab alternates between the edits and answers 0.
    EXPECT_EQ(win::SendMessage(w.GetHWND(), kWmServerSetTabMsg), 0);
    EXPECT_EQ(Focused(w), "Port_Edit");
    EXPECT_EQ(win::SendMessage(w.GetHWND(), kWmServerSetTabMsg), 0);
    EXPECT_EQ(Focused(w), "IP_Edit");
    // Typing in the port edit makes it the start of the next Tab.
    ASSERT_TRUE(t::Type(w, "Port_Edit", "80"));
    // Two Tabs had brought the index back to 1; typing made it 2, so the next Tab returns to the
    // address.
    EXPECT_EQ(w.model().focus_index(), 2);
    win::PostMessage(w.GetHWND(), kWmServerSetTabMsg);
    t::ProcessEvents();
    EXPECT_EQ(Focused(w), "IP_Edit");

    // Enter with the address empty focuses it, with no prompt, and answers 1.
    EXPECT_EQ(win::SendMessage(w.GetHWND(), kWmServerSetEnterMsg), 1);
    EXPECT_EQ(Focused(w), "IP_Edit");
    t::ProcessEvents();
    EXPECT_TRUE(prompts.empty());
    EXPECT_EQ(host.restarts, 0);
    // The port edit holds 80 by now, but nothing is stored while the other edit is empty.
    EXPECT_EQ(Stored("WebServiceIP"), "");
}

TEST_F(ServerSetWindow, OkWithEmptyEditsPromptsOverTheWindow) {
    AnswerPrompts();
    CServerSetWnd w(host.hwnd());
    ASSERT_NE(w.Create(0, kServerSetTitle), 0u);
    w.ShowWindow(true);
    ASSERT_TRUE(t::Click(w, "OkBtn"));
    // Both edits are empty, yet one prompt appears: the address is checked first and stops the
    // save.
    EXPECT_EQ(prompts, std::vector<std::string>{"请输入基础平台IP（或域名）！"});
    EXPECT_EQ(prompt_owner, w.GetHWND());
    EXPECT_EQ(Focused(w), "IP_Edit");

    ASSERT_TRUE(t::Type(w, "IP_Edit", "10.0.0.9"));
    ASSERT_TRUE(t::Click(w, "OkBtn"));
    EXPECT_EQ(prompts.back(), "请输入基础平台端口号！");
    EXPECT_EQ(Focused(w), "Port_Edit");
    EXPECT_EQ(host.restarts, 0);
    EXPECT_EQ(Stored("WebServiceIP"), "");
}

// Saving stores the values as typed, opens the waiting box and hands its
// ticket to the host with 2025; the window ends with 1.
TEST_F(ServerSetWindow, SavingStoresPostsTheRestartAndEnds) {
    CServerSetWnd w(host.hwnd());
    ASSERT_NE(w.Create(0, kServerSetTitle), 0u);
    // ShowModal does not return until the window ends, so the typing is queued beforehand and runs
    // inside its loop.
    test::WhenShown(kServerSetTitle, [](crest::ui::SkinnedWindow& s) {
        EXPECT_TRUE(t::Type(s, "IP_Edit", " 192.168.1.10 "));
        EXPECT_TRUE(t::Type(s, "Port_Edit", "8002"));
        // Posted rather than sent, so this callback returns before the window handles Enter and
        // ends.
        win::PostMessage(s.GetHWND(), kWmServerSetEnterMsg);
    });
    EXPECT_EQ(w.ShowModal(), 1);
    EXPECT_EQ(Stored("WebServiceIP"), " 192.168.1.10 ");
    EXPECT_EQ(Stored("WebServicePort"), "8002");

    t::ProcessEvents();
    EXPECT_EQ(host.restarts, 1);
    EXPECT_TRUE(host.carried_ticket);
    // The box stands while the host holds the ticket, and goes with it.
    const std::vector<win::Hwnd> boxes = win::FindWindowsByTitle(kWaitingTitle);
    ASSERT_EQ(boxes.size(), 1u);
    // The box has no owner. If the settings window owned it, it would be destroyed with that
    // window before the host was done.
    EXPECT_EQ(win::GetOwner(boxes[0]), 0u);
    EXPECT_TRUE(win::IsWindowVisible(boxes[0]));
    host.ticket.reset();
    t::ProcessEvents();
    EXPECT_TRUE(win::FindWindowsByTitle(kWaitingTitle).empty());
}

TEST_F(ServerSetWindow, OkButtonSavesAndAHostThatDropsTheTicketClosesTheBox) {
    // The host now returns without taking the payload, so the ticket dies with the message.
    host.keep_ticket = false;
    CServerSetWnd w(host.hwnd());
    ASSERT_NE(w.Create(0, kServerSetTitle), 0u);
    ASSERT_TRUE(t::Type(w, "IP_Edit", "edu.example"));
    ASSERT_TRUE(t::Type(w, "Port_Edit", "80"));
    ASSERT_TRUE(t::Click(w, "OkBtn"));
    t::ProcessEvents();
    EXPECT_EQ(host.restarts, 1);
    EXPECT_EQ(Stored("WebServiceIP"), "edu.example");
    EXPECT_EQ(w.GetHWND(), 0u);  // ended and gone
    EXPECT_TRUE(win::FindWindowsByTitle(kWaitingTitle).empty());
}

TEST_F(ServerSetWindow, WithTheHostGoneTheBoxClosesAtOnce) {
    // Keeps the handle of a window that is destroyed at the end of the inner scope, so the restart
    // message has no receiver.
    win::Hwnd gone = 0;
    {
        win::MessageWindow temp(win::WindowSpec::Of("#32770", "Gone"),
                                [](win::Message& m) { return win::DefWindowProc(m); });
        gone = temp.hwnd();
    }
    CServerSetWnd w(gone);
    ASSERT_NE(w.Create(0, kServerSetTitle), 0u);
    ASSERT_TRUE(t::Type(w, "IP_Edit", "10.0.0.1"));
    ASSERT_TRUE(t::Type(w, "Port_Edit", "80"));
    win::SendMessage(w.GetHWND(), kWmServerSetEnterMsg);
    t::ProcessEvents();
    // An undelivered message must still release its ticket, or the box would stay open with nobody
    // left to close it.
    EXPECT_TRUE(win::FindWindowsByTitle(kWaitingTitle).empty());
}

TEST_F(ServerSetWindow, CloseButtonEndsWithOneAndNoRestart) {
    CServerSetWnd w(host.hwnd());
    ASSERT_NE(w.Create(0, kServerSetTitle), 0u);
    test::WhenShown(kServerSetTitle,
                    [](crest::ui::SkinnedWindow& s) { EXPECT_TRUE(t::Click(s, "CloseBtn")); });
    // Closing gives the same result as saving, so the caller cannot tell the two apart by it; the
    // restart count is what differs.
    EXPECT_EQ(w.ShowModal(), 1);
    t::ProcessEvents();
    EXPECT_EQ(host.restarts, 0);
}

}  // namespace
}  // namespace lectern
