// The tablet handlers over real classroom connections: the student peer
// plays the tablet (from 127.0.0.3) and other clients; our messaging-service
// peer receives the connect data of key pairing.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/text_helpers.h"
#include "comm/service_messages.h"
#include "comm/tablet_pairing.h"
#include "harness/temp_dir.h"
#include "msgservice_peer/msgservice_peer.h"
#include "server_fixture.h"

namespace crest::comm::testing {
namespace {

// The classroom server knows its clients by address, and each text a client sends opens with that
// address and an S, so every simulated client needs a loopback address of its own.
constexpr const char* kTablet = "127.0.0.3";
constexpr const char* kMac = "AA-BB-CC-DD-EE-01";
// The file list for no materials: a count of 0, a shown position of 0, then a single entry whose
// name and link are blank and whose shown flag is 0. Connecting a tablet sends it, so a test has
// to read it before it expects another text.
constexpr const char* kEmptyList = "T|PT_GeneralFileList|0|0|**0";
// Also the end marker for TextsBeforeHeartBeat, so it must match the server's answer exactly.
constexpr const char* kHeartBeatReply = "T|PT_HEARTBEAT|HeartBeat";

// What the console gives the tablet handlers, with a record of what they asked.
class FakeTabletOwner final : public TabletOwner {
  public:
    // Returns a copy made under the lock, so a test can change context between two requests while
    // the server's threads keep asking for it.
    TabletContext Tablet() override {
        std::lock_guard lock(mutex);
        return context;
    }
    // This and the calls below do nothing but leave a line in calls. Tests compare those lines as
    // whole strings or by prefix, so a changed wording here breaks them.
    void ClosePairingWindows() override { calls.Add("ClosePairingWindows"); }
    void ResetTabletButton() override { calls.Add("ResetTabletButton"); }
    // The tests see code 1 when a tablet connects, 2 on MP_START_SCREEN and 3 on MP_DISCONNECT_PC.
    void PostScreenCast(int code) override { calls.Add("ScreenCast " + std::to_string(code)); }
    void PostHostCommand(std::string command) override { calls.Add("Host " + command); }
    void RememberTablet(const std::string& user_id, const std::string& mac) override {
        calls.Add("Remember " + user_id + " " + mac);
    }
    void ClearScreenCastShown() override { calls.Add("ClearScreenCastShown"); }
    void RenewPairingKey() override { calls.Add("RenewPairingKey"); }

    std::mutex mutex;  // guards context
    TabletContext context;
    CallLog calls;
};

// Puts real TabletPairing handlers on the fixture's server. Scan pairing runs wholly over a peer's
// connection; key pairing starts with a direct call to the hub and its answer goes out through the
// messaging-service peer, because that tablet has no connection yet.
class TabletPairingTest : public ServerFixture {
  protected:
    // Starts every test logged in and with a pairing window open, the state in which a scan is
    // answered. A test that needs a refusal switches one of them off.
    void Adjust(HubSettings& settings) override {
        settings.ftp_port = "8221";
        settings.ftp_user = "padftp";
        settings.http_port = "8002";
        tablet_owner->context.logged_in = true;
        tablet_owner->context.pairing_window_open = true;
        tablet_owner->context.user_id = "T001";
        tablet_owner->context.download_folder = downloads.path();
        tablet_owner->context.download_link = "CRFTP/Teacher/run/DownLoad";
        // The root is the parent of the download folder, so a file in that folder gets a link of
        // CRFTP, the folder's own name and the file name. The material list test builds its
        // expected link the same way.
        settings.ftp_root = std::filesystem::path(downloads.path()).parent_path();
        tablet_owner->context.room_name = "302教室";
        tablet_owner->context.screen_width = 1920;
        tablet_owner->context.screen_height = 1080;
    }
    std::unique_ptr<TabletHandlers> Tablets() override {
        // The handlers work on the same owner object the test holds, so later changes to context
        // take effect and their calls can be read back.
        return std::make_unique<TabletPairing>(*hub, tablet_owner, nullptr);
    }

    void SetKey(const std::string& key) { owner.state.SetTabletKey(key); }
    // Has to run before the first key request whose answer a test waits for. A fatal assertion in
    // a helper like this leaves the helper, not the test that called it.
    void UseService() {
        ASSERT_TRUE(service.ok()) << service.error();
        std::lock_guard lock(owner.mutex);
        owner.service.server_version = 5101;
        owner.service.send_endpoint = service.RequestEndpoint();
    }
    std::vector<std::string> Calls() { return tablet_owner->calls.All(); }
    // Counts since the start of the test; callers compare two readings.
    std::size_t Renewals() {
        const auto all = Calls();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), "RenewPairingKey"));
    }
    // Polls, because the handlers run on the server's side and may not have got there yet. It
    // finds a matching line from any earlier moment of the test too, so it cannot tell a second
    // identical call from the first.
    bool Asked(const std::string& call) {
        return Eventually([&] {
            const auto all = Calls();
            return std::find(all.begin(), all.end(), call) != all.end();
        });
    }
    // The texts `peer` receives until its heartbeat is answered: everything
    // the server sent it before (the server answers in order).
    std::vector<std::string> TextsBeforeHeartBeat(peers::StudentPeer& peer) {
        // The heartbeat serves as a barrier: once it is answered, the texts this peer sent earlier
        // have been handled as well. That lets a test prove that nothing was sent without waiting
        // out a time limit.
        EXPECT_TRUE(peer.SendText(peer.local_address() + "S|HeartBeat"));
        std::vector<std::string> texts;
        // A time-out ends the loop too; the test is then marked failed and the caller still gets
        // what had arrived.
        while (auto text = peer.Receive(kDeadline)) {
            if (*text == kHeartBeatReply) return texts;
            texts.push_back(*text);
        }
        ADD_FAILURE() << "no heartbeat answer for " << peer.local_address();
        return texts;
    }
    // `peer` pairs by scanning and then connects: it is the current tablet.
    void PairByScan(peers::StudentPeer& peer, const std::string& mac) {
        // The reply is taken as the very next text, so the peer must have nothing unread when this
        // is called. The file list that follows the connect is left for the caller to read.
        ASSERT_TRUE(peer.SendText(peer.local_address() + "S|MP_GET_PCINFO|" + mac + "|pad"));
        auto reply = peer.Receive(kDeadline);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->rfind("MT|MT_GeneralConnect|" + mac + "|", 0), 0u) << *reply;
        Connect(peer, mac);
    }
    void Connect(peers::StudentPeer& peer, const std::string& mac) {
        ASSERT_TRUE(peer.SendText(peer.local_address() + "S|PC_GeneralConnect|" + mac + "|pad"));
        // The handler sets the current address on its own thread, so the state is polled rather
        // than read once.
        ASSERT_TRUE(
            Eventually([&] { return owner.state.TabletAddress() == peer.local_address(); }));
    }
    // A copy taken under the lock, so a test can look through it while the server goes on changing
    // the list.
    std::vector<FileItem> Materials() {
        std::lock_guard lock(owner.state.materials_mutex);
        return owner.state.m_vecMaterials;
    }

    crest::harness::TempDir downloads{"tablet-downloads"};
    std::shared_ptr<FakeTabletOwner> tablet_owner = std::make_shared<FakeTabletOwner>();
    crest::peer::MsgServicePeer service;
};

TEST_F(TabletPairingTest, ScanPairingAnswersTheConnectDataAndTheConnectMakesTheTablet) {
    auto tablet = Peer(kTablet);
    ASSERT_TRUE(tablet->SendText(std::string(kTablet) + "S|MP_GET_PCINFO|" + kMac + "|pad"));
    auto reply = tablet->Receive(kDeadline);
    ASSERT_TRUE(reply);
    const auto fields = lectern::SplitString(*reply, '|');
    // The whole answer is compared, so a field added, dropped or moved fails the test. The port is
    // the one the server really bound; 8221, padftp, the link, the screen size and the room name
    // come from Adjust.
    EXPECT_EQ(fields,
              (std::vector<std::string>{"MT", "MT_GeneralConnect", kMac, "127.0.0.1",
                                        std::to_string(owner.state.m_nTcpPort), "127.0.0.1", "8221",
                                        "padftp", "ftp-secret", "CRFTP/Teacher/run/DownLoad",
                                        "30000", "1920", "1080", "302教室"}));
    // Answered, not yet paired.
    EXPECT_EQ(owner.state.TabletAddress(), "");

    Connect(*tablet, kMac);
    EXPECT_EQ(tablet->Receive(kDeadline), kEmptyList);
    EXPECT_TRUE(Asked("Remember T001 " + std::string(kMac)));
    EXPECT_TRUE(Asked("ScreenCast 1"));
    EXPECT_TRUE(Asked("ClosePairingWindows"));
    // The password goes to the tablet, never into the communication log.
    EXPECT_FALSE(log.Contains("ftp-secret"));
}

// Each case breaks one condition and keeps the others, so a missing check shows up in its own
// case.
TEST_F(TabletPairingTest, ScanIsAnsweredOnlyWhileLoggedInWithAPairingWindowOpen) {
    auto tablet = Peer(kTablet);
    struct Case {
        bool logged_in;
        bool window_open;
        const char* text;
    } cases[] = {
        {false, true, "|MP_GET_PCINFO|AA|pad"},
        {true, false, "|MP_GET_PCINFO|AA|pad"},
        {true, true, "|MP_GET_PCINFO|AA"},  // too few fields
    };
    for (const Case& c : cases) {
        {
            // The lock is released before the request goes out, because answering it calls
            // Tablet(), which takes the same mutex.
            std::lock_guard lock(tablet_owner->mutex);
            tablet_owner->context.logged_in = c.logged_in;
            tablet_owner->context.pairing_window_open = c.window_open;
        }
        ASSERT_TRUE(tablet->SendText(std::string(kTablet) + "S" + c.text));
        // The loop body runs only if the server sent something, and the comparison then prints
        // that text.
        for (const std::string& text : TextsBeforeHeartBeat(*tablet)) EXPECT_EQ(text, "") << c.text;
    }
    // A connect without an answer outstanding makes no tablet.
    ASSERT_TRUE(tablet->SendText(std::string(kTablet) + "S|PC_GeneralConnect|AA|pad"));
    // Makes sure the connect has been handled before the address is checked; otherwise the check
    // could pass too early.
    TextsBeforeHeartBeat(*tablet);
    EXPECT_EQ(owner.state.TabletAddress(), "");
    EXPECT_TRUE(Calls().empty());
}

TEST_F(TabletPairingTest, KeyAndKnownTabletRequestsSendTheConnectDataOnlyWhenTheyMatch) {
    UseService();
    {
        std::lock_guard lock(owner.state.tablet_mutex);
        // Stored in lower case while the request below uses upper case, which tests that the
        // comparison ignores case.
        owner.state.m_vecKnownTablets = {"aa-bb-cc-dd-ee-02"};
    }
    const std::string prefix = "MT|MT_MobileConnect|";
    // Split at the bars, field 2 of a request is the tablet's MAC, field 4 the mode and field 5
    // the key. Mode 1 asks as a known tablet and mode 3 by key. In the second case the shown and
    // the entered key are equally blank, and that must not count as a match.
    struct Case {
        const char* key_shown;
        std::string request;
        bool sent;
    } cases[] = {
        {"4321", prefix + "AA-01|x|3|1234", false},          // wrong key
        {"", prefix + "AA-01|x|3|", false},                  // no key shown
        {"4321", prefix + "AA-01|x|3", false},               // too few fields
        {"4321", prefix + "AA-01|x|2|4321", false},          // unknown mode
        {"4321", prefix + "AA-BB-CC-DD-EE-03|x|1|", false},  // not a known tablet
        {"4321", prefix + "AA-BB-CC-DD-EE-02|x|1|", true},   // known (any case)
        {"4321", prefix + "AA-01|x|3|4321", true},           // the key
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SetKey(c.key_shown);
        hub->OnTabletKeyConnect(c.request);
        if (c.sent) {
            ++sent;
            ASSERT_TRUE(service.WaitForRequests(sent, kDeadline)) << c.request;
            const std::string request = service.Requests().back();
            EXPECT_EQ(request.rfind(std::string(kTabletConnectCode) + "MT|MT_GeneralConnect|" +
                                        lectern::SplitString(c.request, '|')[2] + "|",
                                    0),
                      0u)
                << request;
        }
    }
    // An answer to any refused case would raise this total above the two accepted ones.
    EXPECT_EQ(service.Requests().size(), sent);
    // The key never reaches the log.
    for (const std::string& line : log.All()) EXPECT_EQ(line.find("4321"), std::string::npos);

    // A known tablet does not displace a current one.
    auto first = Peer(kTablet);
    // From here a tablet is current. The key shown is still 4321 from the last case, so 9999 is a
    // wrong one.
    PairByScan(*first, kMac);
    hub->OnTabletKeyConnect(prefix + "AA-BB-CC-DD-EE-02|x|1|");
    hub->OnTabletKeyConnect(prefix + "AA-01|x|3|9999");  // and nor does a wrong key
    TextsBeforeHeartBeat(*first);
    EXPECT_EQ(owner.state.TabletAddress(), kTablet);
    EXPECT_EQ(service.Requests().size(), sent);
}

TEST_F(TabletPairingTest, TheKeyPairsOnlyWithinItsFirstFiveTries) {
    UseService();
    const std::string prefix = "MT|MT_MobileConnect|AA-01|x|3|";
    struct Case {
        // With 4 wrong keys the right one is the fifth try and still pairs. With 5 the fifth wrong
        // key voids it, so the right one comes too late. With 9 the tries after the voiding must
        // not ask for yet another key, so one renewal is expected there too.
        int wrong;        // wrong keys tried first
        bool renewed;     // the key was voided and a new one asked for
        bool then_pairs;  // the right key after them is answered
    } cases[] = {{0, false, true}, {4, false, true}, {5, true, false}, {9, true, false}};
    // Runs on across the cases, since the peer keeps all its requests: 1 after the first case, 2
    // after the second, and still 2 after the last.
    std::size_t answered = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wrong);
        const std::size_t renewals_before = Renewals();
        // Showing a key starts a new count of tries, so the wrong ones of the previous case do not
        // carry over.
        SetKey("4321");
        for (int i = 0; i < c.wrong; ++i)
            hub->OnTabletKeyConnect(prefix + std::to_string(1000 + i));
        hub->OnTabletKeyConnect(prefix + "4321");
        if (c.then_pairs) ++answered;
        // A wrong key is never answered, the right one only in time.
        ASSERT_TRUE(service.WaitForRequests(answered, kDeadline));
        EXPECT_EQ(service.Requests().size(), answered);
        EXPECT_EQ(Renewals() - renewals_before, c.renewed ? 1u : 0u);
        // Held to the end of the iteration and so released before the next case sets its key.
        std::lock_guard lock(owner.state.tablet_mutex);
        // A voided key is cleared, while a key that has paired stays in place.
        EXPECT_EQ(owner.state.m_strTabletKey, c.renewed ? "" : "4321");
    }
    // The new key the console shows starts its own five tries.
    SetKey("8765");
    // Four wrong tries and the right one make five, the last that still counts.
    for (int i = 0; i < 4; ++i) hub->OnTabletKeyConnect(prefix + "0000");
    hub->OnTabletKeyConnect(prefix + "8765");
    EXPECT_TRUE(service.WaitForRequests(answered + 1, kDeadline));
}

// Pairing by key takes two steps. Accepting the key moves the current tablet to the previous
// address and leaves no current one; the new tablet's connect then sends the previous one its
// disconnect and clears that address.
TEST_F(TabletPairingTest, ASecondTabletByKeyDisconnectsTheFirstOnlyOnceItHasConnected) {
    UseService();
    auto first = Peer(kTablet);
    PairByScan(*first, kMac);
    EXPECT_EQ(first->Receive(kDeadline), kEmptyList);

    SetKey("5678");
    hub->OnTabletKeyConnect("MT|MT_MobileConnect|AA-BB-CC-DD-EE-09|x|3|5678");
    ASSERT_TRUE(service.WaitForRequests(1, kDeadline));
    // The first is now the previous tablet and hears nothing yet.
    EXPECT_EQ(owner.state.TabletAddress(), "");
    EXPECT_TRUE(TextsBeforeHeartBeat(*first).empty());

    auto second = Peer("127.0.0.4");
    Connect(*second, "AA-BB-CC-DD-EE-09");
    EXPECT_TRUE(first->WaitFor("T|MT_DISCONNECT_PAD", kDeadline));
    EXPECT_EQ(second->Receive(kDeadline), kEmptyList);
    {
        std::lock_guard lock(owner.state.tablet_mutex);
        EXPECT_EQ(owner.state.m_strPrevTabletAddress, "");
    }
    // One entry per new tablet; the same tablet pairing again adds none.
    PairByScan(*first, kMac);
    const auto calls = Calls();
    // Three pairings leave two entries: kMac by scan, the second tablet by key, and nothing for
    // kMac's second scan.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("Remember", 0) == 0; }),
              2);
}

TEST_F(TabletPairingTest, WordsOfAClientThatIsNotTheTabletChangeNothing) {
    auto tablet = Peer(kTablet);
    PairByScan(*tablet, kMac);
    {
        std::lock_guard lock(owner.state.materials_mutex);
        // Gives the student's PC_GeneralClientQuit something to damage: if it were obeyed, this
        // single entry would not survive unchanged.
        owner.state.m_vecMaterials = {FileItem{"1", "0", "a.pptx", "/m/a.pptx", ""}};
    }
    const auto before = Calls();

    auto student = Peer("127.0.0.5");
    for (const char* word : {"|PC_GeneralFileChange|a.pptx", "|PC_GeneralClient_Upload_Photo|p.png",
                             "|MP_START_SCREEN", "|MP_MOBILESCREEN_EXIT", "|MP_DISCONNECT_PC",
                             "|PC_GeneralClientQuit|1|1|b.pptx*l*0"})
        ASSERT_TRUE(student->SendText(std::string("127.0.0.5S") + word));
    // All six words have been handled once this returns, so the comparisons below see their full
    // effect.
    TextsBeforeHeartBeat(*student);
    EXPECT_EQ(Calls(), before);
    EXPECT_EQ(owner.state.TabletAddress(), kTablet);
    ASSERT_EQ(Materials().size(), 1u);

    // The tablet's own words do act.
    ASSERT_TRUE(tablet->SendText(std::string(kTablet) + "S|MP_START_SCREEN"));
    ASSERT_TRUE(tablet->SendText(std::string(kTablet) + "S|PC_GeneralFileChange|a.pptx"));
    EXPECT_TRUE(Asked("ScreenCast 2"));
    EXPECT_TRUE(Asked("Host T|SwitchFile|a.pptx"));
    ASSERT_TRUE(tablet->SendText(std::string(kTablet) + "S|MP_DISCONNECT_PC"));
    EXPECT_TRUE(Asked("ScreenCast 3"));
    EXPECT_TRUE(Eventually([&] { return owner.state.TabletAddress().empty(); }));
}

// Covers both directions: the list the server sends, then the list the tablet sends back, which
// sets the new order.
TEST_F(TabletPairingTest, TheTabletsListOrdersTheMaterialsAndRefusesNamesWithSeparators) {
    auto tablet = Peer(kTablet);
    PairByScan(*tablet, kMac);
    EXPECT_EQ(tablet->Receive(kDeadline), kEmptyList);
    const std::string shown = downloads.File("b.jpg");
    {
        std::lock_guard lock(owner.state.materials_mutex);
        owner.state.m_vecMaterials = {FileItem{"1", "0", "a.pptx", "/m/a.pptx", ""},
                                      FileItem{"2", "1", "b.jpg", shown, ""},
                                      FileItem{"3", "0", "c.doc", "/m/c.doc", ""}};
        // The shown file is matched by path. It is the second material, hence the position 2 after
        // the count of 3 and the flag 1 at the end of its entry.
        owner.state.m_strShownFile = shown;
    }
    hub->SendGeneralFileList();
    // A file under the FTP root is linked through CRFTP. The other two lie outside it, so their
    // full path simply follows the host and port.
    const std::string link = "http://127.0.0.1:8002/CRFTP/" +
                             std::filesystem::path(downloads.path()).filename().string() + "/b.jpg";
    EXPECT_EQ(tablet->Receive(kDeadline),
              "T|PT_GeneralFileList|3|2|a.pptx*http://127.0.0.1:8002//m/a.pptx*0|b.jpg*" + link +
                  "*1|c.doc*http://127.0.0.1:8002//m/c.doc*0");

    // Of the six entries, c.doc and a.pptx are known and keep their own paths, and new.png becomes
    // a new material. The two names with a slash or backslash and the entry without stars are
    // dropped. b.jpg is not named, so it leaves the list.
    ASSERT_TRUE(tablet->SendText(std::string(kTablet) +
                                 "S|PC_GeneralClientQuit|4|1|c.doc*l*0|new.png*l*1|../x.png*l*1|"
                                 "a.pptx*l*0|sub\\y.png*l*1|broken"));
    // The front entry was a.pptx before, so c.doc in its place shows that the new order has been
    // stored.
    ASSERT_TRUE(Eventually([&] { return Materials().front().Path == "/m/c.doc"; }));
    const auto materials = Materials();
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[0].Path, "/m/c.doc");
    EXPECT_EQ(materials[1].Name, "new.png");
    EXPECT_EQ(materials[1].ID, "new.png");
    EXPECT_EQ(materials[1].Source, "1");
    // The path is built from the download folder and the name, not from the link the tablet sent.
    EXPECT_EQ(materials[1].Path, downloads.File("new.png"));
    EXPECT_EQ(materials[2].Path, "/m/a.pptx");
}

TEST_F(TabletPairingTest, APhotoIsShownOnlyWhenItIsAPictureInTheDownloadFolder) {
    auto tablet = Peer(kTablet);
    PairByScan(*tablet, kMac);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(downloads.File("p.png"))));
    { std::ofstream(downloads.File("not-a-picture.png")) << "text"; }
    // The valid picture comes last: once its command is seen, the three names before it have been
    // dealt with, and the count below can prove that they led to nothing.
    for (const char* name : {"../p.png", "not-a-picture.png", "missing.png", "p.png"})
        ASSERT_TRUE(
            tablet->SendText(std::string(kTablet) + "S|PC_GeneralClient_Upload_Photo|" + name));
    EXPECT_TRUE(Asked("Host T|UploadPhoto|p.png"));
    TextsBeforeHeartBeat(*tablet);
    const auto calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("Host", 0) == 0; }),
              1);
}

TEST_F(TabletPairingTest, ALostTabletIsForgottenAndTheExitTellsTheTablet) {
    auto tablet = Peer(kTablet);
    PairByScan(*tablet, kMac);
    EXPECT_EQ(tablet->Receive(kDeadline), kEmptyList);
    hub->SendScreenCastExit();
    EXPECT_EQ(tablet->Receive(kDeadline), "T|MT_PCSCREEN_EXIT");
    EXPECT_TRUE(Asked("ClearScreenCastShown"));

    // The connection drops without an MP_DISCONNECT_PC, so the address has to be cleared by the
    // loss of the connection itself.
    tablet->Reset();
    ASSERT_TRUE(Eventually([&] { return owner.state.TabletAddress().empty(); }));
    // Without a receiver the cast windows are left as they are.
    const auto calls = Calls();
    // The tablet's own MP_DISCONNECT_PC does post this code, as an earlier test shows; the lost
    // connection here must not.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ScreenCast 3"), 0);
}

}  // namespace
}  // namespace crest::comm::testing
