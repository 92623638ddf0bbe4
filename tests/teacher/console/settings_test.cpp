// The console's settings, signal-source and tool-button windows offscreen,
// driven by their control names: the registry store, the platform peer
// (the teacher set-up record), our messaging-service peer (MT0000) and a
// stand-in URL opener that records its argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "comm/comm_log.h"
#include "comm/message_ids.h"
#include "common/passphrase/pass_phrase.h"
#include "console/console_messages.h"
#include "console/recording_bindings.h"
#include "console/settings_logic.h"
#include "console/settings_wnds.h"
#include "console/tool_area.h"
#include "console/tool_window_factory.h"
#include "console_testing.h"
#include "harness/harness.h"
#include "harness/ui_test.h"
#include "msgservice_peer/msgservice_peer.h"
#include "platform/win/messaging.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"
#include "shell/registry_config.h"
#include "shell/startup_globals.h"

namespace lectern {
namespace {

namespace win = crest::win;
namespace ui = crest::ui;
namespace drive = crest::harness::drive;
using crest::harness::kUiDeadline;
using crest::harness::WaitUntilUi;
using crest::harness::WhenShown;
using namespace std::chrono_literals;

auto* g_peer = static_cast<crest::harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Reads the registry store itself, so a check sees what was really written and not what a window
// still holds in its controls.
std::string Reg(const char* key, const char* value) {
    return ReadRegString(crest::registry::Root::kLocalMachine, 0, key, value);
}

// Keeps the signal switches posted to the console's window.
class PostedSwitches final : public win::WindowProc {
  public:
    // Puts itself in front of the window's current procedure and keeps that one, to forward to it
    // and to restore it in the destructor. The window must therefore outlive this object.
    explicit PostedSwitches(win::Hwnd window)
        : window_(window), previous_(win::SetWindowProc(window, this)) {}
    ~PostedSwitches() override { win::SetWindowProc(window_, previous_); }
    win::Lresult Handle(win::Message& m) override {
        if (m.id == crest::comm::WM_SIGNAL_DORIDED_MSG ||
            m.id == crest::comm::WM_SIGNAL_LAPTOP_MSG) {
            // The two switch messages end here and never reach the console's own handler, so a
            // test sees that a switch was asked for without the switch being carried out. The
            // order of arrival is kept.
            ids.push_back(m.id);
            return 0;
        }
        return previous_ ? previous_->Handle(m) : win::DefWindowProc(m);
    }
    std::vector<win::MessageId> ids;

  private:
    win::Hwnd window_;
    win::WindowProc* previous_;
};

// Runs the real tool area and the real settings windows on a console whose other areas record
// their calls. SetUp points the registry at the peer and registers the window factory, Make builds
// the console, and Click feeds it a control's name as the skin would. Results are read from the
// registry, the peer, the view's calls and the opener's file.
class ConsoleSettingsTest : public crest::harness::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(g_peer->Reset());
        WriteRegString(kLecternKey, "FtpPath", dir_.path() + "/ftp");
        WriteRegString(kWebServiceKey, "WebServiceIP", "127.0.0.1");
        WriteRegString(kWebServiceKey, "WebServicePort", std::to_string(g_peer->port()));
        // The console gets its windows from this factory, so it has to be registered before a
        // click opens one. TearDown takes it out again after the logic is gone.
        RegisterToolWindowFactory(MakeToolWindowFactory());
        // The URL opener: a script that writes its one argument to a file.
        opener_ = dir_.File("opener.sh");
        // The script appends one line per argument. Several runs therefore add up in the same
        // file, and a link that was split into two arguments would show as two lines.
        std::ofstream(opener_) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << dir_.File("opened")
                               << "'\n";
        // The stream above is a temporary that is closed at the end of its statement, so the
        // script is completely written before it is made executable.
        std::filesystem::permissions(opener_, std::filesystem::perms::owner_all);
    }
    void TearDown() override {
        view_.Attach(nullptr);
        logic_.reset();
        RegisterToolWindowFactory(nullptr);
        UiTest::TearDown();
    }
    MainWndLogic& Make(bool started = false) {
        MainWndLogicOptions options = testing::LoopbackOptions(bindings_);
        // As the recording areas are built first, just the tools are real here. They get the
        // script as opener and a fixed start page, so no browser is started.
        options.areas = [this](MainWndLogic& logic) {
            ConsoleAreas areas = testing::MakeRecordingAreas(logic, record_, answers_);
            ToolOptions tools;
            tools.url_opener = opener_;
            tools.default_web_page = "https://start.example/";
            areas.tools = std::make_unique<ConsoleTools>(logic, tools);
            return areas;
        };
        logic_ = std::make_unique<MainWndLogic>(view_, options);
        view_.Attach(logic_.get());
        if (started) logic_->ConnectPlatformServices();
        // The address fields are set after the optional connect, so they name the peer whether or
        // not the services were started.
        logic_->Console().EditPlatform([&](PlatformFields& p) {
            p.m_strWebBase = g_peer->BaseUrl() + "/";
            p.m_strWebServiceIP = "127.0.0.1";
            p.m_strWebServicePort = std::to_string(g_peer->port());
        });
        return *logic_;
    }
    std::vector<std::string> Opened() {
        // Before the first run of the opener the file does not exist. The stream then fails to
        // open, the loop ends at once and the list is empty, which lets a test poll this method.
        std::ifstream in(dir_.File("opened"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    void Click(const std::string& control) { logic_->OnNotify("click", control, ""); }
    // The last teacher set-up record stored on the platform.
    std::string StoredRemark() {
        const auto requests = g_peer->RequestsTo("/Orbhall/WebApi/Teach.ashx");
        if (requests.empty()) return "<none>";
        // The record is the last field of the parameters, and its own parts are separated by '#',
        // so cutting at the last '|' leaves it whole: a|b|2#4#2#1 gives 2#4#2#1.
        const std::string params = requests.back().query.at("params");
        return params.substr(params.rfind('|') + 1);
    }
    std::string PngDir() {
        // With CONSOLE_PNG_DIR set, the window pictures are kept there. Otherwise they go to the
        // test's temporary folder.
        const char* keep = std::getenv("CONSOLE_PNG_DIR");
        return keep ? keep : dir_.path();
    }

    crest::harness::TempDir dir_{"console-settings"};
    std::string opener_;
    std::shared_ptr<RecordingBindings> bindings_ = std::make_shared<RecordingBindings>();
    testing::RecordingAnswers answers_{.logged_in = true};
    testing::CallRecord record_;
    testing::FakeMainWndView view_;
    std::unique_ptr<MainWndLogic> logic_;
};

TEST_F(ConsoleSettingsTest, TheSystemWindowShowsEachLoginKindAndKeepsThePhraseProtected) {
    Make();
    // Kinds 2 and 3 check the phrase box, 4 and 5 the other one, 6 and 7 both, 0 and 1 neither.
    // The edit is shown where the phrase box is checked, and also for 8 and for an unknown kind,
    // where neither box is.
    struct Case {
        const char* kind;
        bool phrase, any, edit;
    } cases[] = {{"0", false, false, false}, {"1", false, false, false}, {"2", true, false, true},
                 {"3", true, false, true},   {"4", false, true, false},  {"5", false, true, false},
                 {"6", true, true, true},    {"7", true, true, true},    {"8", false, false, true},
                 {"x", false, false, true}};  // the skin's state
    for (const Case& c : cases) {
        WriteRegString(kLoginKey, "LoginKind", c.kind);
        // The window is created anew for each kind, because the stored kind has to be in the
        // registry before the window loads it.
        ui::Owned<CSystemSetWnd> w;
        ASSERT_NE(w.Create(view_.Window(), "SystemSetWnd", {}), 0u);
        EXPECT_EQ(w.Find<ui::CheckBox>("koulingCheck")->IsChecked(), c.phrase) << c.kind;
        EXPECT_EQ(w.Find<ui::CheckBox>("renyizifuCheck")->IsChecked(), c.any) << c.kind;
        EXPECT_EQ(w.FindControl("koulingEdit")->IsVisible(), c.edit) << c.kind;
        EXPECT_EQ(w.FindControl("serverEdit")->GetText(),
                  "127.0.0.1:" + std::to_string(g_peer->port()));
    }

    // "3" with a phrase stored: saved unchanged it becomes "2"; the edit starts empty.
    WriteRegString(kLoginKey, "LoginKind", "3");
    WriteRegString(kLoginKey, "LoginPwd", crest::passphrase::ProtectPassPhrase("old1", 1000));
    {
        // The inner scope destroys this window before the refused case below creates another of
        // the same kind.
        ui::Owned<CSystemSetWnd> w;
        ASSERT_NE(w.Create(view_.Window(), "SystemSetWnd", {}), 0u);
        EXPECT_EQ(w.FindControl("koulingEdit")->GetText(), "");
        EXPECT_TRUE(drive::SaveGrab(w, PngDir() + "/system-set-wnd.png"));
        EXPECT_TRUE(w.SaveSettings());  // no prompt: the server text is unchanged
        EXPECT_EQ(Reg(kLoginKey, "LoginKind"), "2");
        // The edit was empty when the settings were saved, so an empty edit means keeping the
        // stored phrase and not clearing it.
        EXPECT_TRUE(crest::passphrase::PassPhraseMatches(Reg(kLoginKey, "LoginPwd"), "old1"));

        // Typed letters and digits stay; a CJK character or '-' goes at once.
        // The phrase holds letters no hexadecimal text has, so finding it in
        // the stored form would mean it was stored in the clear.
        ASSERT_TRUE(drive::Type(w, "koulingEdit", "kq1平-z"));
        // The filter runs while the text is typed: the CJK character and the hyphen disappear as
        // they are entered, and kq1z is left of the six characters.
        EXPECT_EQ(w.FindControl("koulingEdit")->GetText(), "kq1z");
        EXPECT_TRUE(w.SaveSettings());
        const std::string stored = Reg(kLoginKey, "LoginPwd");
        // The three checks belong together: the value has the protected form, does not contain the
        // phrase, and still matches it.
        EXPECT_TRUE(crest::passphrase::IsProtectedForm(stored));
        EXPECT_EQ(stored.find("kq1z"), std::string::npos);
        EXPECT_TRUE(crest::passphrase::PassPhraseMatches(stored, "kq1z"));
    }

    // A checked box with no phrase typed or stored is refused, nothing written.
    WriteRegString(kLoginKey, "LoginPwd", "");
    WriteRegString(kLoginKey, "LoginKind", "0");
    ui::Owned<CSystemSetWnd> w;
    ASSERT_NE(w.Create(view_.Window(), "SystemSetWnd", {}), 0u);
    ASSERT_TRUE(drive::Click(w, "koulingCheck"));
    EXPECT_TRUE(w.FindControl("koulingEdit")->IsVisible());
    std::string prompt;
    // The handler is set up before the save that raises the prompt. It reads the message and
    // closes the window, so the save can come to its end.
    WhenShown<ui::SkinnedWindow>("GenericPromptWnd", [&](ui::SkinnedWindow& p) {
        prompt = p.FindControl("MessageText") ? p.FindControl("MessageText")->GetText() : "?";
        p.Close(0);
    });
    EXPECT_FALSE(w.SaveSettings());
    EXPECT_EQ(prompt, "请先设置登录口令！");
    EXPECT_EQ(Reg(kLoginKey, "LoginKind"), "0");
}

TEST_F(ConsoleSettingsTest, ThePlatformAddressNeedsFourDottedPartsAndAPort) {
    // The accepted text has four dotted parts, one colon and a port after it. Each other row
    // breaks one of these: three parts, a host name, no colon, an empty port, an empty address, a
    // second colon.
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"10.0.0.8:8080", true}, {"10.0.8:8080", false}, {"school.example:80", false},
                 {"10.0.0.8", false},     {"10.0.0.8:", false},   {":80", false},
                 {"10.0.0.8:80:1", false}};
    for (const Case& c : cases) EXPECT_EQ(ReadServerText(c.text).has_value(), c.accepted) << c.text;
    // A pasted text whose last character is a letter is kept whole.
    EXPECT_EQ(FilterPassPhraseText("a-b平x"), "a-b平x");
    // The filter judges the end of the text, so the trailing CJK character is cut while the same
    // character inside a longer text stays. With typing, each character is the last one for a
    // moment, which is how the system window gets rid of them one by one.
    EXPECT_EQ(FilterPassPhraseText("ab平"), "ab");

    Make();
    WriteRegString(kLoginKey, "LoginKind", "0");
    SystemSettingsLogic logic;
    const std::string shown = logic.Load().server_text;
    // A bad address is refused before anything is written, so the registry still holds the old
    // one.
    EXPECT_EQ(logic.Save({}, "", "10.0.8:8080"), SystemSettingsLogic::Saved::kBadServer);
    EXPECT_EQ(Reg(kWebServiceKey, "WebServiceIP"), "127.0.0.1");
    // A new address is stored and reported as a change. Saving the same text again finds no
    // difference, so the result is the plain kClose.
    EXPECT_EQ(logic.Save({}, "", "10.0.0.8:8080"), SystemSettingsLogic::Saved::kServerChanged);
    EXPECT_EQ(Reg(kWebServiceKey, "WebServiceIP"), "10.0.0.8");
    EXPECT_EQ(Reg(kWebServiceKey, "WebServicePort"), "8080");
    EXPECT_EQ(logic.Save({}, "", "10.0.0.8:8080"), SystemSettingsLogic::Saved::kClose);
    (void)shown;
}

TEST_F(ConsoleSettingsTest, SettingBtnOpensTheWindowOfTheUsersType) {
    MainWndLogic& logic = Make();
    // Types 0 and 6 get the system window and type 1 the teaching window. For 2 and 5 the click
    // opens nothing, but the pop-up still has to close and the button has to get its first image
    // back.
    struct Case {
        int type;
        const char* window;  // nullptr: none
    } cases[] = {
        {0, "SystemSetWnd"}, {6, "SystemSetWnd"}, {1, "TeachSetWnd"}, {2, nullptr}, {5, nullptr}};
    for (const Case& c : cases) {
        logic.Console().EditLogin([&](LoginFields& l) { l.m_user.UserType = c.type; });
        view_.calls.Clear();
        Click("setBtn");
        // The pop-up belongs to the console. The pointer is good until the window closes, so it is
        // looked up again after each opening.
        auto* popup = crest::harness::WaitShown<CMoreSetWnd>("MoreSetWnd");
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(view_.calls.Has(std::string("SetAttribute(setBtn,normalimage,") +
                                    kSetBtnOpenImage + ")"));
        bool opened = false;
        // The handler must be waiting before the click, because it is what closes the settings
        // window that the click opens.
        if (c.window != nullptr)
            WhenShown<ui::SkinnedWindow>(c.window, [&](ui::SkinnedWindow& w) {
                opened = true;
                w.Close(0);
            });
        ASSERT_TRUE(drive::Click(*popup, "SettingBtn"));
        EXPECT_EQ(opened, c.window != nullptr) << c.type;
        EXPECT_TRUE(WaitUntilUi([] { return win::FindWindowByTitle("MoreSetWnd") == 0; }));
        const auto calls = view_.calls.Calls();
        const auto on = std::find(calls.begin(), calls.end(), "SetVisible(BkControl,1)");
        ASSERT_NE(on, calls.end()) << c.type;
        // The search starts at the call that showed the cover, so a hide that came earlier cannot
        // satisfy it: the cover has to go on first and off afterwards.
        EXPECT_NE(std::find(on, calls.end(), "SetVisible(BkControl,0)"), calls.end());
        EXPECT_EQ(calls.back(),
                  std::string("SetAttribute(setBtn,normalimage,") + kSetBtnFirstImage + ")");
    }

    // A second click on "setBtn" closes the open pop-up; a press outside does too.
    Click("setBtn");
    auto* popup = crest::harness::WaitShown<CMoreSetWnd>("MoreSetWnd");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(drive::SaveGrab(*popup, PngDir() + "/more-set-wnd.png"));
    Click("setBtn");
    EXPECT_TRUE(WaitUntilUi([] { return win::FindWindowByTitle("MoreSetWnd") == 0; }));
    Click("setBtn");
    popup = crest::harness::WaitShown<CMoreSetWnd>("MoreSetWnd");
    ASSERT_NE(popup, nullptr);
    drive::CursorMoves moves;
    // The rectangle is copied before the press, since the pop-up is gone afterwards and its
    // position is still needed for the last check.
    const win::Rect rect = popup->GetRect();
    EXPECT_NE(drive::ClickScreen(QPoint(rect.x - 40, rect.y + 10)), nullptr);
    EXPECT_TRUE(WaitUntilUi([] { return win::FindWindowByTitle("MoreSetWnd") == 0; }));
    ASSERT_EQ(moves.Moves().size(), 1u);
    // The press is 40 to the left of the pop-up and 10 below its top. The cursor is then moved
    // once, straight down by 15, which makes 25 below the top.
    EXPECT_EQ(moves.Moves()[0], QPoint(rect.x - 40, rect.y + 25));
}

TEST_F(ConsoleSettingsTest, TeachingSettingsKeepTheRecordAndAChangedClassIsAnnounced) {
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok());
    MainWndLogic& logic = Make(true);
    WriteRegString(kLecternKey, "ClassName", "高一(1)班");
    // 5303 comes first on purpose of the count below: a start text sent in that round would arrive
    // as the first request and make two in all.
    for (const int version : {5303, 5101}) {
        logic.Console().EditPlatform([&](PlatformFields& p) {
            p.m_nServerVersion = version;
            p.m_strZmqSend = service.RequestEndpoint();
        });
        logic.Console().EditLogin([](LoginFields& l) {
            // The first part of the record is the layout side and the second the colour scheme, so
            // 2 and 4 must show RightOpt and HeiBanOpt as selected. The two fields below repeat
            // the same values.
            l.m_teacherSetup.Remark = "2#4#1#1";
            l.m_strLayoutSide = "2";
            l.m_strColourScheme = "4";
        });
        record_.Clear();
        // The version is part of the name, so the class differs from the stored one in both rounds
        // and each confirm counts as a change.
        const std::string name = "高一(" + std::to_string(version) + ")班";
        ui::Owned<CTeachSetWnd> w(logic);
        ASSERT_NE(w.Create(view_.Window(), "TeachSetWnd", {}), 0u);
        EXPECT_TRUE(w.Find<ui::Option>("RightOpt")->IsSelected());
        EXPECT_TRUE(w.Find<ui::Option>("HeiBanOpt")->IsSelected());
        EXPECT_EQ(w.FindControl("HeiBanOpt")->GetAttribute("bordercolor"), "#FF1ec500");
        // The side is changed for good, while the colour goes to WenXinOpt and back. The border
        // colour must follow each click, and the record must end with the new side and the old
        // colour.
        ASSERT_TRUE(drive::Click(w, "LeftOpt"));
        ASSERT_TRUE(drive::Click(w, "WenXinOpt"));
        EXPECT_EQ(w.FindControl("WenXinOpt")->GetAttribute("bordercolor"), "#FF1ec500");
        EXPECT_EQ(w.FindControl("HeiBanOpt")->GetAttribute("bordercolor"), "#FFe6e6e6");
        ASSERT_TRUE(drive::Click(w, "HeiBanOpt"));
        if (version == 5101) {
            EXPECT_TRUE(drive::SaveGrab(w, PngDir() + "/teach-set-wnd.png"));
        }
        w.FindControl("classnameEdit")->SetText(name);
        ASSERT_TRUE(drive::Click(w, "ConfirmBtn"));

        // Just the first part went from 2 to 1; the parts this window does not offer are carried
        // over unchanged.
        EXPECT_EQ(StoredRemark(), "1#4#1#1");
        const LoginFields login = logic.Console().CopyLogin();
        EXPECT_EQ(login.m_strLayoutSide, "1");
        EXPECT_EQ(login.m_strColourScheme, "4");
        EXPECT_EQ(login.m_teacherSetup.CourseName, name);
        EXPECT_EQ(Reg(kLecternKey, "ClassName"), name);
        EXPECT_TRUE(record_.Has("Messaging.StartInClassInfoThread"));
        EXPECT_NE(login.m_strTeacherStart.find("MT|MT_TeacherStart|"), std::string::npos);
    }
    // MT0000 below 5303 (and on 6300) only.
    ASSERT_TRUE(service.WaitForRequests(1, kUiDeadline));
    // The wait ends at the first request, so the exact count is checked separately: one request
    // for two confirmed windows.
    EXPECT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].rfind("MT0000MT|MT_TeacherStart|", 0), 0u);
}

TEST_F(ConsoleSettingsTest, TheLaptopSwitchAsksUntilTheTeacherSaysNotAgain) {
    MainWndLogic& logic = Make();
    // As a local object this is destroyed at the end of the test body, before TearDown detaches
    // the view, so the window gets its own procedure back in time.
    PostedSwitches posted(view_.Window());
    // Preference 2 skips the prompt. The preference changes just when the box is ticked and the
    // prompt confirmed; closing it with the box ticked stores nothing. The choice goes into the
    // third part of the record: 2#4#1#1 becomes 2#4#2#1. A record without the expected parts, such
    // as a#b, is replaced by 2#1#2#1.
    struct Case {
        const char* preference;
        const char* remark;
        const char* answer;  // the prompt's button, nullptr: no prompt expected
        bool no_prompt_box;
        const char* preference_after;
        const char* stored_remark;  // "<none>": not stored
    } cases[] = {
        {"2", "2#4#2#1", nullptr, false, "2", "<none>"},
        {"1", "2#4#1#1", "closeBtn", true, "1", "<none>"},
        {"1", "2#4#1#1", "comfirmBtn", false, "1", "<none>"},
        {"", "a#b", "comfirmBtn", true, "2", "2#1#2#1"},
        {"1", "2#4#1#1", "comfirmBtn", true, "2", "2#4#2#1"},
    };
    for (const Case& c : cases) {
        // The peer is reset for each row, so that a record stored by an earlier row is not taken
        // for one of this row.
        ASSERT_TRUE(g_peer->Reset());
        posted.ids.clear();
        logic.Console().EditLogin([&](LoginFields& l) {
            l.m_strSignalPrompt = c.preference;
            l.m_teacherSetup.Remark = c.remark;
        });
        ui::Owned<CSignalSourceWnd> w(logic);
        ASSERT_NE(w.Create(view_.Window(), "SignalSourceWnd", {}), 0u);
        EXPECT_TRUE(w.FindControl("CurLab1")->IsVisible());
        bool prompted = false;
        if (c.answer != nullptr)
            WhenShown<ui::SkinnedWindow>("SignalPromptWnd", [&](ui::SkinnedWindow& p) {
                prompted = true;
                // The cover lies over the window while the prompt is open; the check after the
                // click shows that it is taken off again.
                EXPECT_TRUE(w.FindControl("BkControl")->IsVisible());
                if (c.no_prompt_box) {
                    EXPECT_TRUE(drive::Click(p, "NoPromptOpt"));
                }
                if (std::string(c.preference).empty()) {
                    EXPECT_TRUE(drive::SaveGrab(p, PngDir() + "/signal-prompt-wnd.png"));
                }
                EXPECT_TRUE(drive::Click(p, c.answer));
            });
        ASSERT_TRUE(drive::Click(w, "LaptopOpt"));
        EXPECT_EQ(prompted, c.answer != nullptr) << c.remark;
        EXPECT_FALSE(w.FindControl("BkControl")->IsVisible());
        EXPECT_FALSE(w.FindControl("CurLab1")->IsVisible());
        EXPECT_TRUE(w.FindControl("CurLab2")->IsVisible());
        // The switch is posted and not sent, so the events have to be processed before the
        // recorded ids mean anything.
        drive::ProcessEvents();
        // One switch is expected in every row, also where the prompt was closed: the prompt
        // decides about asking again, not about switching.
        EXPECT_EQ(posted.ids, std::vector<win::MessageId>{crest::comm::WM_SIGNAL_LAPTOP_MSG});
        EXPECT_EQ(logic.Console().CopyLogin().m_strSignalPrompt, c.preference_after) << c.remark;
        EXPECT_EQ(StoredRemark(), c.stored_remark) << c.remark;
    }

    // The display device, also while it is current, is switched to again.
    logic.Console().EditLesson([](LessonFields& l) { l.m_nSignalMode = 1; });
    posted.ids.clear();
    ui::Owned<CSignalSourceWnd> w(logic);
    ASSERT_NE(w.Create(view_.Window(), "SignalSourceWnd", {}), 0u);
    EXPECT_TRUE(drive::SaveGrab(w, PngDir() + "/signal-source-wnd.png"));
    ASSERT_TRUE(drive::Click(w, "DoridedDeviceOpt"));
    // The second click hits the option that is already current and must still post a switch, so
    // two messages are expected.
    ASSERT_TRUE(drive::Click(w, "DoridedDeviceOpt"));
    drive::ProcessEvents();
    EXPECT_EQ(posted.ids, (std::vector<win::MessageId>{crest::comm::WM_SIGNAL_DORIDED_MSG,
                                                       crest::comm::WM_SIGNAL_DORIDED_MSG}));
    EXPECT_TRUE(w.FindControl("CurLab1")->IsVisible());
    EXPECT_FALSE(w.FindControl("CurLab2")->IsVisible());
}

TEST_F(ConsoleSettingsTest, ToolButtonsHandOnWhatTheyShould) {
    MainWndLogic& logic = Make();
    logic.Console().EditPlatform([](PlatformFields& p) { p.m_folders.PC = "/pc"; });

    // Six chosen textbooks fill the four buttons; their links open through the opener.
    for (int i = 1; i <= 6; ++i)
        bindings_->chosen_books.push_back(
            {"教材" + std::to_string(i), "https://books.example/" + std::to_string(i)});
    Click("TextbookLibraryBtn");
    EXPECT_EQ(view_.GetControlAttribute("TextbookBtn_4", "userdata"), "https://books.example/4");
    EXPECT_EQ(view_.GetControlAttribute("TextbookBtn_4", "text"), "教材4");
    // There are six books but four buttons, so the fifth and sixth book must not lead to a call
    // for a button that does not exist.
    EXPECT_FALSE(view_.calls.Has("SetAttribute(TextbookBtn_5,visible,true)"));
    Click("TextbookBtn_4");
    // Two underscores: nothing; a link that is not http or https: not opened.
    view_.SetControlAttribute("Link_A_B", "userdata", "https://x.example/");
    Click("Link_A_B");
    view_.SetControlAttribute("TextbookBtn_3", "userdata", "file:///etc/passwd");
    // This click and the one on Link_A_B must open nothing. They come before the two network
    // buttons, and a link opened by mistake would appear as an extra line in the opener's file.
    Click("TextbookBtn_3");
    Click("CampusNetworkBtn");
    Click("InternetBtn");
    ASSERT_TRUE(WaitUntilUi([&] { return Opened().size() == 3; }));
    // The opener runs apart from the console: its runs may end in any order.
    auto opened = Opened();
    std::sort(opened.begin(), opened.end());
    // The three expected entries are written in sorted order, to match the sorted list: http
    // before https, then books before start.
    EXPECT_EQ(opened,
              (std::vector<std::string>{"http://127.0.0.1:" + std::to_string(g_peer->port()) + "/",
                                        "https://books.example/4", "https://start.example/"}));
    EXPECT_EQ(bindings_->CallsTo("CallShowEBoardWnd").size(), 3u);  // after both links and the page
    EXPECT_EQ(bindings_->CallsTo("CallShowEBoardWnd")[0].args[1], "Desktop");

    // The roll call needs the user's id or name.
    view_.prompt_answers = {1};
    Click("RollCallBtn");
    EXPECT_TRUE(view_.calls.Has("Prompt(未获取到您的登录信息，请使用教师或管理员账号登录！)"));
    EXPECT_TRUE(bindings_->CallsTo("CallShowRollCallWnd").empty());
    logic.Console().EditLogin([](LoginFields& l) { l.m_user.UserID = "T001"; });
    // The user's name is still not set here, so the id alone is enough for the roll call to open.
    Click("RollCallBtn");
    EXPECT_EQ(bindings_->CallsTo("CallShowRollCallWnd").size(), 1u);

    // The device management starts timer 6 once it opened.
    bindings_->hallkeeper_opens = false;
    Click("EquipmentControlBtn");
    // KillTimer returns false for a timer that does not exist, which shows that a failed opening
    // started none. The same call below returns true and also stops the timer.
    EXPECT_FALSE(win::KillTimer(view_.Window(), kDeviceControlTimer));
    bindings_->hallkeeper_opens = true;
    Click("EquipmentControlBtn");
    EXPECT_TRUE(win::KillTimer(view_.Window(), kDeviceControlTimer));
    EXPECT_EQ(bindings_->CallsTo("OpenHallkeeper").back().args[3], "#3");
}

}  // namespace
}  // namespace lectern
