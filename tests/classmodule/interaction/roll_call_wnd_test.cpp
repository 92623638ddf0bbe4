// The roll call end to end: the platform peer's pupils and classes, the
// message thread and the pupils' clients, the host main window, offscreen.
#include <filesystem>

#include "classroom.h"
#include "comm/window_posts.h"
#include "deskpanel/board/mask_wnd.h"
#include "deskpanel/board/roll_call_wnd.h"
#include "deskpanel/lectern/exported_functions.h"
#include "platform/proc/folders.h"
#include "platform/text/winpath.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "transfer_env.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WaitShown;
using crest::harness::WaitUntilUi;
using namespace std::chrono_literals;

// The class list and the pupils of an administrative class come from the first service, the pupils
// of a course class from the second. Counting requests by path thus shows which lookup ran.
const char* const kUserInfo = "/UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx";
const char* const kCourse = "/UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx";

// Runs the real window against a peer that answers its web requests and a classroom that supplies
// the message thread, the pupils' clients and the host. A test opens the window, acts as pupil or
// teacher, and checks the cards, the list file and the messages sent.
class RollCallWindow : public InteractionTest {
  protected:
    void SetUp() override {
        InteractionTest::SetUp();
        photos = ShareSubfolder("Teacher\\photo");
        room = std::make_unique<Classroom>();
    }
    void TearDown() override {
        // The window goes first because it was given the classroom's thread. Pumping then handles
        // what is still queued before the room is taken down.
        if (RollCallWnd* w = Window()) w->Destroy();
        Pump();
        room.reset();
        InteractionTest::TearDown();
    }
    // The folder holds the pupils' photos and also receives student.xml, so its place decides
    // which path the pupils are told.
    void Open(const std::string& id, const std::string& name, const std::string& folder,
              bool allowChange = true) {
        ShowRollCallWnd(0, Base().c_str(), "tk-roll", "YW07", "s4", id.c_str(), name.c_str(), "s7",
                        folder.c_str(), room->thread(), allowChange);
    }
    RollCallWnd* Window() { return ui::FromHandle<RollCallWnd>(Module().RollCallWindow); }
    // The card of pupil i and its parts.
    ui::Control* Card(int i) { return Window()->Find<ui::Container>("studentlist")->GetItemAt(i); }
    // In a card button_1 is the state ring, button_2 the photo and button_3 the name.
    ui::Control* Ring(int i) { return Card(i)->FindControl("button_1"); }
    int Cards() { return Window()->Find<ui::Container>("studentlist")->GetCount(); }
    std::string ListFile() const { return photos + "/student.xml"; }
    // Posts the reply straight to the window by its title, skipping the network. The assertion
    // ends just this helper, so a failed post shows up again in the caller's wait.
    static void SignIn(const std::string& address, const std::string& id) {
        ASSERT_TRUE(
            crest::comm::PostToolWindowMsg("RollCallWnd", crest::RollCallReply{address, id, ""}));
    }

    std::string photos;
    std::unique_ptr<Classroom> room;
};

// Covers the whole way of a sign-in: the client's text reaches the message thread, whose handler
// answers the client and posts a reply to the window, which then updates the board.
TEST_F(RollCallWindow, APupilsSignInReachesItsCardThroughTheProgramsHandlers) {
    auto pupil = room->Pupil("127.0.0.3");
    Open("CC701", "七年级1班语文", photos);
    RollCallWnd* w = Window();
    ASSERT_NE(w, nullptr);
    Receive(*pupil);  // the roll call's start
    // The introduction links the address to ST002 and comes before the login, as a client would
    // send it.
    ASSERT_TRUE(pupil->SendText("127.0.0.3S|PS_StudentInfo|127.0.0.3|ST002|王芳"));
    ASSERT_TRUE(pupil->SendText("127.0.0.3S|PS_StudentLogin|ST002"));
    // The introduction is answered with the class state (the roll call's start) first.
    std::optional<std::string> reply;
    // Skips repeated start messages, however many arrive. A timeout yields no value, which ends
    // the loop and fails the comparison below.
    do {
        reply = Receive(*pupil, 30s);
    } while (reply && reply->rfind("T|PT_StartLogin|", 0) == 0);
    EXPECT_EQ(reply, "T|PT_StudentLoginReturn|0");
    // The answer to the client says nothing about the window, which handles its post later on the
    // UI thread, hence the wait.
    ASSERT_TRUE(WaitUntilUi([&] { return w->board().pupils()[1].State == kPresent; }));
    EXPECT_EQ(w->lastReply(), (crest::RollCallReply{"127.0.0.3", "ST002", ""}));
    EXPECT_EQ(CloseRollCallWnd(), 1);
}

TEST_F(RollCallWindow, OpeningCallsThePupilsAndSignInsTurnTheirCardsPresent) {
    auto first = room->Pupil("127.0.0.2");
    auto second = room->Pupil("127.0.0.3");
    Open("CC701", "七年级1班语文", photos);
    RollCallWnd* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->IsVisible());
    EXPECT_TRUE(w->IsTopmost());
    EXPECT_EQ(w->GetRect(), (win::Rect{0, 0, kScreenWidth, kScreenHeight}));
    // The photo folder lies in the share, so the path is sent from CRFTP on.
    const std::string start = "T|PT_StartLogin|七年级1班语文|CRFTP/Teacher/photo/student.xml";
    EXPECT_EQ(Receive(*first), start);
    EXPECT_EQ(Receive(*second), start);

    ASSERT_EQ(Cards(), 3);
    EXPECT_EQ(w->Find<ui::Label>("label_1")->GetText(), "七年级1班语文");
    EXPECT_EQ(w->Find<ui::Label>("label_2")->GetText(), "应到位3名学生");
    EXPECT_TRUE(w->Find<ui::Label>("label_2")->IsVisible());
    EXPECT_EQ(Card(2)->FindControl("button_3")->GetText(), "赵磊");
    // The photo is looked up in the given folder under the pupil's ID.
    EXPECT_EQ(Card(2)->FindControl("button_2")->BkImage(), "file='" + photos + "/ST003.jpg'");
    // Seven cards a row on a 1280-pixel screen.
    EXPECT_EQ(Card(1)->GetFixedPos(), (ui::Quad{230, 55, 360, 215}));
    EXPECT_EQ(Ring(1)->BkImage(), "rollcall/3-1.png");

    SignIn("127.0.0.3", "ST002");
    ASSERT_TRUE(WaitUntilUi([&] { return w->board().pupils()[1].State == kPresent; }));
    EXPECT_EQ(Ring(1)->BkImage(), "rollcall/3-3.png");
    EXPECT_EQ(w->lastReply(), (crest::RollCallReply{"127.0.0.3", "ST002", ""}));
    // A sign-in is saved at once, and the list names every pupil, not just the one who signed in.
    EXPECT_EQ(ListedStates(ListFile()),
              (std::vector<std::pair<std::string, std::string>>{
                  {"ST001", kAbsent}, {"ST002", kPresent}, {"ST003", kAbsent}}));

    // A second sign-in keeps the state and writes the list again; an unknown
    // pupil changes nothing.
    fs::remove(ListFile());
    SignIn("127.0.0.3", "ST999");
    SignIn("127.0.0.3", "ST002");
    ASSERT_TRUE(WaitUntilUi([&] { return fs::exists(ListFile()); }));
    EXPECT_EQ(ListedStates(ListFile())[1].second, kPresent);
    EXPECT_EQ(ListedStates(ListFile())[0].second, kAbsent);
    // A post from another process carries no record: it is ignored.
    ASSERT_TRUE(win::PostMessage(w->GetHWND(), crest::WM_TOOL_WND_MSG, 0, 0));
    EXPECT_TRUE(drive::SaveGrab(*w, GrabFile("roll_call.png")));

    EXPECT_EQ(CloseRollCallWnd(), 1);
    EXPECT_EQ(Receive(*first), "T|PT_CompleteLogin");
    EXPECT_EQ(Receive(*second), "T|PT_CompleteLogin");
    // Closing hides the window without destroying it, so the pointer can still be used here.
    EXPECT_FALSE(w->IsVisible());
    EXPECT_TRUE(Logged("电子点名：post message success,WM_MSG_SEND"));
    // The third argument of the opening call must not turn up in the log.
    EXPECT_EQ(log().Text().find("tk-roll"), std::string::npos);
}

TEST_F(RollCallWindow, EachLoadTellsThePupilsWhereTheListLies) {
    auto pupil = room->Pupil("127.0.0.2");
    const std::string data = crest::proc::DataFolder();
    const std::string drive = crest::text::ToNativePath("D:\\CRFTP", data);
    const std::string lower = crest::text::ToNativePath("c:\\crftp\\x", data);
    // Both folders lie outside the share and have to exist before the window can write its list
    // there.
    fs::create_directories(drive);
    fs::create_directories(lower);
    Open("CC1", "一班", photos);
    EXPECT_EQ(Receive(*pupil), "T|PT_StartLogin|一班|CRFTP/Teacher/photo/student.xml");
    // Another course class reloads the window with the host's new texts.
    Open("CC2", "二班", drive);
    EXPECT_EQ(Receive(*pupil), "T|PT_StartLogin|二班|" + drive + "/student.xml");
    Open("CC3", "三班", lower);
    EXPECT_EQ(Receive(*pupil), "T|PT_StartLogin|三班|" + lower + "/student.xml");
    EXPECT_TRUE(fs::exists(lower + "/student.xml"));
    // The same class again shows the window without loading.
    Open("CC3", "三班", lower);
    // Silence for 300 ms stands for "nothing sent". The request count below confirms it: four
    // calls to open, three loads.
    EXPECT_EQ(Receive(*pupil, 300ms), std::nullopt);
    EXPECT_EQ(Peer().RequestsTo(kCourse).size(), 3u);
}

TEST_F(RollCallWindow, AFailedLoadEmptiesTheCards) {
    auto pupil = room->Pupil("127.0.0.2");
    Open("CC701", "七年级1班语文", photos);
    // Takes the first start message out of the queue, so the silence checked later can only
    // concern the failed load.
    ASSERT_TRUE(Receive(*pupil).has_value());
    ASSERT_EQ(Cards(), 3);
    // No course class: the administrative lookup with the empty ID fails too.
    Open("", "空班", photos);
    EXPECT_EQ(Cards(), 0);
    EXPECT_TRUE(Window()->board().pupils().empty());
    EXPECT_EQ(Window()->Find<ui::Label>("label_1")->GetText(), "空班");
    // The count is hidden after a failure, so nobody reads it as a class of zero pupils, while the
    // title still changes to the new class.
    EXPECT_FALSE(Window()->Find<ui::Label>("label_2")->IsVisible());
    EXPECT_EQ(Receive(*pupil, 300ms), std::nullopt);
    const auto requests = Peer().RequestsTo(kUserInfo);
    ASSERT_EQ(requests.size(), 1u);
    // Eight bars make nine fields, all empty here; the class ID would stand in the third.
    EXPECT_EQ(requests[0].query.at("params"), "||||||||");
    // The one course request is from the first opening. An empty course class ID goes directly to
    // the administrative lookup.
    EXPECT_EQ(Peer().RequestsTo(kCourse).size(), 1u);
}

TEST_F(RollCallWindow, TheRingAndTheTableSetStatesThatTheListKeeps) {
    Open("CC701", "七年级1班语文", photos);
    RollCallWnd* w = Window();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(drive::Click(*w, "button_1"));
    ASSERT_TRUE(w->board().enlarged());
    EXPECT_EQ(Ring(0)->GetFixedPos(), (ui::Quad{5, 5, 125, 125}));
    EXPECT_EQ(Ring(0)->BkImage(), "rollcall/4-1.png");
    // Below the centre: present.
    const QPoint below = Ring(0)->GetPos().topLeft() + QPoint(60, 100);
    w->InputMouse(ui::ControlEvent::kMouseMove, below);
    EXPECT_EQ(Ring(0)->BkImage(), "rollcall/4-3.png");
    EXPECT_TRUE(drive::SaveGrab(*w, GrabFile("roll_call_picker.png")));
    // Moving the pointer just previews the choice; the click stores it and writes the list.
    drive::ClickAt(*w, below);
    EXPECT_FALSE(w->board().enlarged());
    EXPECT_EQ(Ring(0)->BkImage(), "rollcall/3-3.png");
    // The ring shrinks from 120 to 80 around the same centre, (65, 65) in the card, so it doesn't
    // jump.
    EXPECT_EQ(Ring(0)->GetFixedPos(), (ui::Quad{25, 25, 105, 105}));
    EXPECT_EQ(ListedStates(ListFile())[0].second, kPresent);

    // Another window titled "MaskWnd" is not the table's mask.
    StandInWindow otherMask("MaskWnd");
    ASSERT_TRUE(drive::Click(*w, "list"));
    auto* table = WaitShown<AttenderWnd>("AttenderWnd");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rows(), 3);
    EXPECT_EQ(table->stateLabel(0)->GetText(), kPresent);
    EXPECT_EQ(table->stateLabel(0)->TextColour(), QColor(0, 0x7e, 0));
    const win::Rect list = win::GetWindowInfo(table->GetHWND())->rect;
    EXPECT_EQ(list.width, 870);
    drive::ClickAt(*table, table->rowOption(2)->GetPos().center());
    ASSERT_TRUE(table->rowOption(2)->IsSelected());
    // The button applies late to the selected row, and the board has the new state while the table
    // is still open.
    ASSERT_TRUE(drive::Click(*table, "button_3"));
    EXPECT_EQ(table->stateLabel(2)->GetText(), kLate);
    EXPECT_EQ(w->board().pupils()[2].State, kLate);
    // Selecting another row leaves one selected.
    drive::ClickAt(*table, table->rowOption(1)->GetPos().center());
    EXPECT_FALSE(table->rowOption(2)->IsSelected());
    // A sign-in while the table is open shows in its row.
    SignIn("127.0.0.2", "ST002");
    ASSERT_TRUE(WaitUntilUi([&] { return table->stateLabel(1)->GetText() == kPresent; }));
    EXPECT_TRUE(drive::SaveGrab(*table, GrabFile("attendance_table.png")));

    // The handle is kept because the table object may no longer exist once the window has closed.
    const win::Hwnd tableWindow = table->GetHWND();
    ASSERT_TRUE(drive::Click(*table, "close"));
    ASSERT_TRUE(WaitUntilUi([&] { return !win::IsWindow(tableWindow); }));
    // The card behind the table must show the late picture too, so the change has to reach the
    // board, the card and the file.
    ASSERT_TRUE(WaitUntilUi([&] { return Ring(2)->BkImage() == "rollcall/3-2.png"; }));
    EXPECT_EQ(ListedStates(ListFile())[2].second, kLate);
    EXPECT_TRUE(otherMask.alive());
    EXPECT_EQ(otherMask.closes(), 0);
}

TEST_F(RollCallWindow, SwitchingTheClassTellsTheHostAndLoadsItsPupils) {
    crest::harness::PeerAnswer classes;
    classes.path = kUserInfo;
    classes.query = "method=GetClass";
    std::string data;
    for (int i = 1; i <= 7; ++i) {
        // The sixth name contains a bar, to tell the name as shown and stored from the name as
        // sent.
        const std::string name = i == 6 ? "七年级|6班" : "七年级" + std::to_string(i) + "班";
        data += std::string(data.empty() ? "" : ",") + R"({"ClassID":"C70)" + std::to_string(i) +
                R"(","ClassName":")" + name + R"("})";
    }
    classes.body = R"({"error":0,"data":[)" + data + "]}";
    ASSERT_TRUE(Peer().SetAnswer(classes));
    auto pupil = room->Pupil("127.0.0.2");
    StandInWindow otherMask("MaskWnd");
    Open("CC701", "七年级1班语文", photos);
    ASSERT_TRUE(Receive(*pupil).has_value());
    RollCallWnd* w = Window();

    ASSERT_TRUE(drive::Click(*w, "recall"));
    auto* chooser = WaitShown<GradeListWnd>("GradeListWnd");
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->classes().size(), 7u);
    auto* client = chooser->Find<ui::Container>("client");
    // Seven classes take two rows: 25 + 2 * 65 = 155.
    EXPECT_EQ(client->GetMinHeight(), 155);
    ui::Control* sixth = client->GetItemAt(5);
    EXPECT_EQ(sixth->GetFixedPos(), (ui::Quad{45, 90, 165, 130}));
    drive::ClickAt(*chooser, sixth->GetPos().center());
    // The click just marks the class; switching waits for the ensure button.
    EXPECT_EQ(chooser->chosen().ClassID, "C706");
    // The mark fills the last 20 pixels of an option 120 wide.
    EXPECT_EQ(sixth->GetAttribute("foreimage"), "file='rollcall/11.png' dest='100,0,120,20'");
    EXPECT_TRUE(drive::SaveGrab(*chooser, GrabFile("class_chooser.png")));
    const win::Hwnd chooserWindow = chooser->GetHWND();
    ASSERT_TRUE(drive::Click(*chooser, "ensure"));

    EXPECT_EQ(Receive(*pupil), "T|PT_StartLogin|七年级｜6班|CRFTP/Teacher/photo/student.xml");
    EXPECT_FALSE(win::IsWindow(chooserWindow));
    // The host hears of the switch exactly once, with the full-width bar, while the window's own
    // texts below keep the plain one.
    EXPECT_EQ(room->hostCommands(), std::vector<std::string>{"T|ChangeClass|C706|七年级｜6班"});
    EXPECT_EQ(Module().CurrentRollCallClassId, "C706");
    EXPECT_EQ(w->currentClass().ClassName, "七年级|6班");
    EXPECT_EQ(w->Find<ui::Label>("label_1")->GetText(), "七年级|6班");
    EXPECT_EQ(w->Find<ui::Label>("label_2")->GetText(), "应到位1名学生");
    ASSERT_EQ(Cards(), 1);
    EXPECT_EQ(w->board().pupils()[0].UserID, "ST101");
    // The chosen class is an administrative one, so its ID goes into the third field of the user
    // service's request.
    EXPECT_EQ(Peer().RequestsTo(kUserInfo).back().query.at("params"), "||C706||||||");
    EXPECT_TRUE(otherMask.alive());

    // A class whose pupils cannot be had leaves no card.
    crest::harness::PeerAnswer failing;
    failing.path = kUserInfo;
    failing.query = "method=GetStudent";
    failing.status = 500;
    failing.body = "down";
    ASSERT_TRUE(Peer().SetAnswer(failing));
    ASSERT_TRUE(drive::Click(*w, "recall"));
    // The earlier chooser has been destroyed, so the pointer must be fetched again.
    chooser = WaitShown<GradeListWnd>("GradeListWnd");
    ASSERT_NE(chooser, nullptr);
    drive::ClickAt(*chooser,
                   chooser->Find<ui::Container>("client")->GetItemAt(0)->GetPos().center());
    ASSERT_TRUE(drive::Click(*chooser, "ensure"));
    // The host is told of the switch even though the load fails. The checks below show the new
    // title without cards or count, and no start message for the pupils.
    ASSERT_TRUE(WaitUntilUi([&] { return room->hostCommands().size() == 2; }));
    EXPECT_EQ(Cards(), 0);
    EXPECT_EQ(w->Find<ui::Label>("label_1")->GetText(), "七年级1班");
    EXPECT_FALSE(w->Find<ui::Label>("label_2")->IsVisible());
    EXPECT_EQ(Receive(*pupil, 300ms), std::nullopt);
    EXPECT_EQ(otherMask.closes(), 0);
}

}  // namespace
}  // namespace deskpanel::testing
