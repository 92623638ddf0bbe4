// The hub's student handlers over real connections: student peers from
// 127.0.0.2, 127.0.0.3, ..., the platform peer for the student records and
// photos, small windows of the tool windows' titles that record what they
// get, and the messaging service's request peer and broker for the reports.
#include <gtest/gtest.h>

#include <json/reader.h>

#include <filesystem>

#include "comm/outside_names.h"
#include "comm/student_handlers.h"
#include "harness/harness.h"
#include "msgservice_peer/broker_account.h"
#include "msgservice_peer/msgservice_peer.h"
#include "msgservice_peer/topic_watcher.h"
#include "server_fixture.h"
#include "shell/photo_download.h"
#include "shell/registry_config.h"
#include "tool_windows.h"

namespace crest::comm {
namespace {

using namespace std::chrono_literals;
using testing::Eventually;
using testing::kDeadline;
using testing::ToolPost;
using testing::ToolWindows;
namespace fs = std::filesystem;

// Googletest takes ownership of a registered environment, so nothing here deletes the pointer.
// Registration happens during static initialization and the environment's SetUp runs only under
// RUN_ALL_TESTS, so tests may use the pointer's port and URLs, but other static initializers may
// not.
auto* g_platform = static_cast<harness::PlatformPeerFixture*>(
    ::testing::AddGlobalTestEnvironment(new harness::PlatformPeerFixture));
// Environments are set up in the order they were registered and torn down in reverse: the platform
// peer starts before the broker and ends after it.
auto* g_broker = static_cast<harness::MosquittoFixture*>(
    ::testing::AddGlobalTestEnvironment(new harness::MosquittoFixture));

// Shared by the helper that sets the record's answer and by the check that no record was
// requested, so both mean the same path.
constexpr const char* kStudentRecordPath =
    "/UserMgr/UserInfoMgr/WS/Service_UserInfo.asmx/WS_UserMgr_G_GetStudent";

// An ASSERT in a void helper returns from the helper alone; the calling test goes on after a
// failed write, marked as failed.
void SetReporting(bool on) {
    ASSERT_TRUE(lectern::WriteRegString(lectern::kDoridedKey, "intCheck", on ? "1" : "0"));
}

// Fixture for the real student handlers. A test sends texts through peers, then polls `owner` or
// the recording windows, because the handlers run on the server's side and a send returns before
// its text is handled. Fields of `owner` are read and written under their mutex.
class StudentHandlersTest : public testing::ServerFixture {
  protected:
    // The folders and the owner's context are filled in before ServerFixture::SetUp, so whatever
    // the base class starts finds them complete.
    void SetUp() override {
        fs::create_directories(ftp_root_);
        fs::create_directories(student_folder_);
        {
            // The inner block releases the mutex before the calls below, so the base SetUp doesn't
            // run with it held.
            std::lock_guard lock(owner.mutex);
            owner.student_context.platform_ip = "127.0.0.1";
            owner.student_context.platform_port = std::to_string(g_platform->port());
            owner.student_context.room_id = "R101";
            // The run's download folder is the FTP root here, so a picture's
            // link path is "CRFTP/<name>".
            owner.student_context.download_folder = ftp_root_;
            owner.student_context.student_folder = student_folder_;
            // The real download, not a stub: a photo test passes only if the bytes were fetched
            // over HTTP from the platform peer and written to the given path.
            owner.download_photo = [](const std::string& url, const std::string& path) {
                return lectern::DownloadPhoto(url, path);
            };
        }
        // Reporting starts off in each test. The tests that expect reports switch it on
        // themselves, after the students are listed.
        SetReporting(false);
        // One platform peer serves the whole program, so it is reset before each test; a later
        // check that no record was requested depends on that.
        ASSERT_TRUE(g_platform->Reset());
        ServerFixture::SetUp();
    }
    void Adjust(HubSettings& settings) override {
        settings.http_port = "8002";
        settings.ftp_root = ftp_root_;
        settings.publisher_folder = fs::path(std::getenv("PUB_BIN")).parent_path();
    }
    // The handlers are built on `*hub`, so the hub must exist by the time this is called.
    std::unique_ptr<StudentHandlers> Students() override {
        return std::make_unique<CStudentHandlers>(*hub);
    }

    void Introduce(peers::StudentPeer& peer, const std::string& id, const std::string& name) {
        const std::string& a = peer.local_address();
        ASSERT_TRUE(peer.SendText(a + "S|PS_StudentInfo|" + a + "|" + id + "|" + name));
    }
    // The class students are `expected`, in any order (texts of different
    // connections are served in any order).
    bool Listed(std::vector<ClassStudent> expected) {
        const auto by_address = [](const ClassStudent& a, const ClassStudent& b) {
            return a.address < b.address;
        };
        // `expected` is a copy, so it can be sorted once here, while the live list is fetched and
        // sorted afresh at each poll. Both sides need the same order because vector equality
        // compares place by place. An empty `expected` waits until the last student has gone.
        std::sort(expected.begin(), expected.end(), by_address);
        return Eventually([&] {
            auto students = owner.state.StudentList();
            std::sort(students.begin(), students.end(), by_address);
            return students == expected;
        });
    }
    // The platform knows student `id` with a photo whose bytes are `bytes`.
    void StudentWithPhoto(const std::string& id, const std::string& bytes) {
        // Two answers are needed: the record, matched by the query `UserID=<id>`, whose PhotoPath
        // points back at this same peer, and then the photo at that address. The photo's bytes
        // needn't be a real JPEG, since the tests only compare what was written to disk.
        harness::PeerAnswer record;
        record.path = kStudentRecordPath;
        record.query = "UserID=" + id;
        record.content_type = "text/xml; charset=utf-8";
        record.body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><ArrayOfAnyType><anyType><UserID>" + id +
            "</UserID><UserName>李雷</UserName><PhotoPath>" +
            g_platform->Url("/photos/" + id + ".jpg") + "</PhotoPath></anyType></ArrayOfAnyType>";
        ASSERT_TRUE(g_platform->SetAnswer(record));
        harness::PeerAnswer photo;
        photo.path = "/photos/" + id + ".jpg";
        photo.content_type = "image/jpeg";
        photo.body = bytes;
        ASSERT_TRUE(g_platform->SetAnswer(photo));
    }
    // The server has handled every text `peer` sent so far: one connection's
    // texts are served in order, and an answer is acknowledged.
    void Served(peers::StudentPeer& peer) {
        // An empty answer has no index to give back, so the acknowledgement ends right after the
        // last bar. The text adds no question and no roll call entry, which makes it usable as a
        // marker between steps.
        const std::string& a = peer.local_address();
        ASSERT_TRUE(peer.SendText(a + "S|PS_QuestionAnswer|Q0|"));
        ASSERT_TRUE(peer.WaitFor("T|PT_QuestionAnswer|Received|", kDeadline));
    }
    // The result of the wait is dropped on purpose: on a timeout the caller gets the shorter list,
    // and its own size check reports the failure. The list is fetched again after the wait, so it
    // may hold more than `count` items.
    std::vector<StudentQuestionItem> Questions(std::size_t count) {
        Eventually([&] { return owner.state.QuestionList().size() >= count; });
        return owner.state.QuestionList();
    }
    // Version and endpoint are replaced together under one lock, so a handler that takes the same
    // lock can't see a new version with an old endpoint. The tests pair 5101 with the request peer
    // and 5201 with the broker.
    void Service(int version, const std::string& endpoint) {
        std::lock_guard lock(owner.mutex);
        owner.service = {version, endpoint};
    }
    // Returns a copy made under the lock, so a test can count in it while handlers go on adding
    // texts.
    std::vector<std::string> Viewdeck() {
        std::lock_guard lock(owner.mutex);
        return owner.viewdeck_texts;
    }
    std::vector<std::string> Praised() {
        std::lock_guard lock(owner.mutex);
        return owner.praised;
    }
    // The files anywhere under the test's folder.
    std::vector<std::string> FilesWritten() {
        // Folders are passed over, and the result is sorted because a directory iterator gives no
        // fixed order. That lets a test compare it with an exact list.
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    // Must stay the first of these three members: members are initialized in the order of
    // declaration, and both paths below come from it.
    harness::TempDir dir_{"student-handlers"};
    const std::string ftp_root_ = dir_.File("run/CRFTP");
    // Lies below the FTP root, as Teacher/1/StudentData. The handlers name a photo after the
    // student's ID, so S1's is S1.jpg in this folder.
    const std::string student_folder_ = dir_.File("run/CRFTP/Teacher/1/StudentData");
};

TEST_F(StudentHandlersTest, AStudentKeepsOneEntryAndNoClientSpeaksForAnother) {
    // Opened before the first student connects, so that the first introduction is recorded too.
    ToolWindows windows({"AskQuestionWnd"});
    auto first = Peer("127.0.0.2");
    auto second = Peer("127.0.0.3");
    Introduce(*first, "S1", "李雷");
    Introduce(*second, "S2", "韩梅梅");
    ASSERT_TRUE(Listed({{"127.0.0.2", "S1", "李雷"}, {"127.0.0.3", "S2", "韩梅梅"}}));

    // A client naming another's address changes nothing; one introducing
    // itself again updates its entry in place.
    ASSERT_TRUE(second->SendText("127.0.0.3S|PS_StudentInfo|127.0.0.2|S9|冒名"));
    // Sent on the same connection as the false introduction above, so once the new name shows, the
    // false one has already been handled. Only then does an unchanged first entry prove anything.
    Introduce(*second, "S2", "韩梅梅2");
    ASSERT_TRUE(Listed({{"127.0.0.2", "S1", "李雷"}, {"127.0.0.3", "S2", "韩梅梅2"}}));
    EXPECT_TRUE(log.Contains("丢弃消息：学生地址127.0.0.2与发送者地址不符"));

    // The student leaves, reconnects and introduces itself again.
    first->Close();
    ASSERT_TRUE(Listed({{"127.0.0.3", "S2", "韩梅梅2"}}));
    auto again = Peer("127.0.0.2");
    Introduce(*again, "S1", "李雷雷");
    ASSERT_TRUE(Listed({{"127.0.0.3", "S2", "韩梅梅2"}, {"127.0.0.2", "S1", "李雷雷"}}));

    // The question window heard each introduction as its handler text.
    ASSERT_TRUE(Eventually([&] { return windows.To("AskQuestionWnd").size() >= 5; }));
    // The five posts waited for are the two first introductions, the second student's update, the
    // first one's departure and its return. The false introduction adds none, as the search for
    // its name below confirms.
    std::vector<std::string> texts;
    for (const ToolPost& post : windows.To("AskQuestionWnd")) texts.push_back(post.text);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "127.0.0.2,PS_StudentInfo|127.0.0.2|S1|李雷"),
              1);
    EXPECT_EQ(texts.back(), "127.0.0.2,PS_StudentInfo|127.0.0.2|S1|李雷雷");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "EnetDisconnect|127.0.0.2"), 1);
    for (const std::string& text : texts) EXPECT_EQ(text.find("冒名"), std::string::npos);
}

// Runs three departures from the same address: an exit text with the connection left open, an
// orderly close and a reset. Each must empty the class list and send EnetDisconnect to the
// question window; only the reset may leave a StudentDisconnect in `viewdeck_texts`.
TEST_F(StudentHandlersTest, EveryDepartureTellsTheQuestionWindowAndOnlyAnAbnormalOneTheGroupView) {
    ToolWindows windows({"AskQuestionWnd"});
    enum class How { kExitText, kClose, kReset };
    struct Case {
        How how;
        bool group_view_told;
    };
    const Case cases[] = {{How::kExitText, false}, {How::kClose, false}, {How::kReset, true}};
    for (const Case& c : cases) {
        // Each case must see its own posts only; an EnetDisconnect left from the case before has
        // the same text and would count as this one's.
        windows.Clear();
        auto peer = Peer("127.0.0.2");
        Introduce(*peer, "S1", "李雷");
        ASSERT_TRUE(Listed({{"127.0.0.2", "S1", "李雷"}}));
        // The peer stays connected here, so it is the text alone that takes the student off the
        // list.
        if (c.how == How::kExitText) {
            ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_StudentExitClass"));
        }
        if (c.how == How::kClose) peer->Close();
        if (c.how == How::kReset) peer->Reset();
        ASSERT_TRUE(Listed({})) << static_cast<int>(c.how);
        ASSERT_TRUE(Eventually([&] {
            const auto posts = windows.To("AskQuestionWnd");
            return !posts.empty() && posts.back().text == "EnetDisconnect|127.0.0.2";
        }));
        const auto texts = Viewdeck();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), "StudentDisconnect|127.0.0.2"),
                  c.group_view_told ? 1 : 0)
            << static_cast<int>(c.how);
        // After the exit text this peer is still connected. It is destroyed before the next case
        // opens a peer from the same address.
        peer.reset();
        {
            std::lock_guard lock(owner.mutex);
            owner.viewdeck_texts.clear();
        }
    }
}

// Three questions in three situations: no lecture, a lecture with the question window open, and a
// lecture without it. The list grows to 1, 2 and 3 items, while the seen count is 2 after the
// second question and stays 2 after the third.
TEST_F(StudentHandlersTest, AQuestionCarriesItsTextPicturesPhotoAndReachesTheLectureWindows) {
    StudentWithPhoto("S1", "photo-bytes");
    auto peer = Peer("127.0.0.2");
    Introduce(*peer, "S1", "李雷");
    ASSERT_TRUE(Listed({{"127.0.0.2", "S1", "李雷"}}));

    // No lecture: the question is kept and no window is told.
    ToolWindows windows({"StudentQuestionWnd", "ClassRightMiddleWnd", "ClassMoreFuncWnd"});
    // The last two fields are the pictures and everything before them is the question, so its own
    // bar survives: `a|b|p1.jpg|(null)` gives the text `a|b`, the picture p1.jpg and, for
    // `(null)`, an empty second picture.
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_StudentQuestion|a|b|p1.jpg|(null)"));
    // The question is listed before its handler looks for the windows: the
    // lecture may open only once the handler is done.
    Served(*peer);
    auto questions = Questions(1);
    ASSERT_EQ(questions.size(), 1u);
    const StudentQuestionItem& item = questions[0];
    EXPECT_EQ(item.sStudentIP, "127.0.0.2");
    EXPECT_EQ(item.sStudentID, "S1");
    EXPECT_EQ(item.sStudentName, "李雷");
    EXPECT_EQ(item.sQuestion, "a|b");
    // No p1.jpg exists on disk in this test: the item carries the path built from the name,
    // whether or not the file is there.
    EXPECT_EQ(item.sImage1, ftp_root_ + "/p1.jpg");
    EXPECT_EQ(item.sImage2, "");
    EXPECT_EQ(item.sStudentPhoto, student_folder_ + "/S1.jpg");
    EXPECT_EQ(harness::ReadFile(item.sStudentPhoto), "photo-bytes");
    // The question's text brings no time of its own, so the exact value can't be known here and
    // only the length is checked.
    EXPECT_EQ(item.sTime.size(), 19u) << item.sTime;
    // The server thread handles a client's texts in order: once a later
    // text is answered, the question's handler has run to its end.
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_QuestionAnswer|sync|[]"));
    ASSERT_TRUE(peer->WaitFor("T|PT_QuestionAnswer|Received|", kDeadline));
    // All three windows are open and could have been told. What is absent is the lecture window,
    // 课堂讲解, which is opened next.
    EXPECT_TRUE(windows.Pump().empty());

    // During the lecture with the question window open: the window gets the
    // item, the right strip a refresh, and the question counts as seen.
    ToolWindows lecture({"课堂讲解"});
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_StudentQuestion|为什么？|(null)|q2.png"));
    ASSERT_TRUE(Eventually([&] { return windows.To("ClassRightMiddleWnd").size() == 1; }));
    // Read without a wait of its own: this relies on the handler posting the item to the question
    // window before it refreshes the right strip, which was waited for above.
    auto posts = windows.To("StudentQuestionWnd");
    ASSERT_EQ(posts.size(), 1u);
    ASSERT_TRUE(posts[0].item);
    EXPECT_EQ(posts[0].item->sQuestion, "为什么？");
    EXPECT_EQ(posts[0].item->sImage1, "");
    EXPECT_EQ(posts[0].item->sImage2, ftp_root_ + "/q2.png");
    EXPECT_TRUE(windows.To("ClassMoreFuncWnd").empty());
    {
        std::lock_guard lock(owner.state.question_mutex);
        // Two, though only the second question was posted to the window: the first, asked before
        // the lecture, counts as seen as well. The count follows the length of the list, not the
        // number of posts.
        EXPECT_EQ(owner.state.m_nQuestionsSeen, 2);
    }

    // Without the question window both strips are refreshed and nothing is seen.
    windows.Close("StudentQuestionWnd");
    // Drops the refresh the right strip got for the second question; otherwise the count of one
    // below would be two.
    windows.Clear();
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_StudentQuestion|c|(null)|(null)"));
    ASSERT_TRUE(Eventually([&] { return windows.To("ClassMoreFuncWnd").size() == 1; }));
    EXPECT_EQ(windows.To("ClassRightMiddleWnd").size(), 1u);
    EXPECT_EQ(Questions(3).size(), 3u);
    {
        std::lock_guard lock(owner.state.question_mutex);
        // Still 2 with three questions listed, so exactly one is left as unseen.
        EXPECT_EQ(owner.state.m_nQuestionsSeen, 2);
    }
}

TEST_F(StudentHandlersTest, NamesFromOutsideStayInsideTheRunsFolders) {
    // A student whose ID is a path, and pictures that are paths: no photo,
    // no picture, no file anywhere but where the run keeps its photos.
    StudentWithPhoto("S1", "photo-bytes");
    auto peer = Peer("127.0.0.2");
    // Used as a file name this ID would climb three folders up from StudentData, through 1 and
    // Teacher, and end as evil.jpg in the FTP root.
    Introduce(*peer, "../../../evil", "坏人");
    // The list keeps the ID exactly as sent. It is only refused where it would become part of a
    // path or a request for a photo.
    ASSERT_TRUE(Listed({{"127.0.0.2", "../../../evil", "坏人"}}));
    // Each string fills both picture fields: a parent folder and a subfolder, the two dot names,
    // then a drive path and an absolute path. Both fields must come out empty while the question
    // itself is still listed.
    for (const char* pictures : {"../x.jpg|a/b.jpg", "..|.", "C:\\x.jpg|/etc/passwd"}) {
        // The count is taken before the send, so waiting for one more makes back() this round's
        // question; a single client is sending.
        const std::size_t before = owner.state.QuestionList().size();
        ASSERT_TRUE(peer->SendText(std::string("127.0.0.2S|PS_StudentQuestion|q|") + pictures));
        const auto questions = Questions(before + 1);
        ASSERT_EQ(questions.size(), before + 1) << pictures;
        EXPECT_EQ(questions.back().sImage1, "") << pictures;
        EXPECT_EQ(questions.back().sImage2, "") << pictures;
        EXPECT_EQ(questions.back().sStudentPhoto, "") << pictures;
    }
    {
        std::lock_guard lock(owner.mutex);
        EXPECT_TRUE(owner.photo_requests.empty());
    }
    EXPECT_TRUE(g_platform->RequestsTo(kStudentRecordPath).empty());

    // A cloud question's picture addresses: only http and https are
    // fetched, and only under a plain last part.
    Json::Value ask;
    ask["Code"] = "msg_event";
    ask["Params"]["MessageType"] = "ask";
    // S1 is the student the platform does know, so this question's photo is fetched. That explains
    // the single file expected at the end.
    ask["Params"]["SenderId"] = "S1";
    ask["Params"]["MessageBody"]["Message"] = "云端";
    ask["Params"]["MessageBody"]["PicURL"].append("file:///etc/passwd");
    // The scheme is allowed here but the last part is `..`, which is no file name; the address
    // above it fails on its scheme instead.
    ask["Params"]["MessageBody"]["PicURL"].append(g_platform->Url("/pics/.."));
    // Called directly on the test's thread, so the question is in the list when the call returns
    // and no polling is needed.
    hub->OnCloudChatMessage(ask);
    const auto questions = owner.state.QuestionList();
    EXPECT_EQ(questions.back().sImage1, "");
    EXPECT_EQ(questions.back().sImage2, "");
    EXPECT_EQ(FilesWritten(), std::vector<std::string>{student_folder_ + "/S1.jpg"});
}

TEST_F(StudentHandlersTest, ACloudQuestionGetsItsSenderPhotoAndTwoPictures) {
    StudentWithPhoto("S7", "cloud-photo");
    // Three pictures are offered although an item has room for two. The third is really available,
    // so its absence from the disk later shows that it was left out, not that its download failed.
    for (const char* name : {"a.png", "b.jpg", "c.jpg"})
        ASSERT_TRUE(g_platform->SetAnswer("GET", std::string("/pics/") + name, 200,
                                          std::string("bytes of ") + name));
    Json::Value ask;
    ask["Code"] = "msg_event";
    ask["Params"]["MessageType"] = "ask";
    ask["Params"]["SenderId"] = "S7";
    ask["Params"]["SenderName"] = "远程&学生";
    // Month name and unpadded numbers are deliberate: the time has to reach the item and the log
    // exactly as sent, without being reformatted.
    ask["Params"]["SendTime"] = "2021-Nov-16 10:5:3";
    ask["Params"]["MessageBody"]["Message"] = "老师好";
    for (const char* name : {"a.png", "b.jpg", "c.jpg"})
        ask["Params"]["MessageBody"]["PicURL"].append(
            g_platform->Url(std::string("/pics/") + name));
    // Other events and other kinds of message are no questions.
    Json::Value chat = ask;
    // A full copy of the question with only the type changed, so nothing but the type can be the
    // reason it is ignored.
    chat["Params"]["MessageType"] = "chat";
    Json::Value service;
    service["Code"] = "service_event";
    service["Params"]["Type"] = "connected";
    // The last two are a bare JSON string and a null value, which have no members to look up; they
    // have to pass without adding a question.
    for (const Json::Value& other : {chat, service, Json::Value("ask"), Json::Value()})
        hub->OnCloudChatMessage(other);
    EXPECT_TRUE(owner.state.QuestionList().empty());

    hub->OnCloudChatMessage(ask);
    const auto questions = owner.state.QuestionList();
    ASSERT_EQ(questions.size(), 1u);
    const StudentQuestionItem& item = questions[0];
    // A cloud sender has no classroom connection, so there is no address to record.
    EXPECT_EQ(item.sStudentIP, "");
    EXPECT_EQ(item.sStudentID, "S7");
    EXPECT_EQ(item.sStudentName, "远程&学生");
    EXPECT_EQ(item.sTime, "2021-Nov-16 10:5:3");
    EXPECT_EQ(item.sQuestion, "老师好");
    EXPECT_EQ(item.sStudentPhoto, student_folder_ + "/S7.jpg");
    EXPECT_EQ(item.sImage1, ftp_root_ + "/a.png");
    EXPECT_EQ(item.sImage2, ftp_root_ + "/b.jpg");
    EXPECT_EQ(harness::ReadFile(item.sStudentPhoto), "cloud-photo");
    EXPECT_EQ(harness::ReadFile(item.sImage1), "bytes of a.png");
    EXPECT_EQ(harness::ReadFile(item.sImage2), "bytes of b.jpg");
    EXPECT_FALSE(fs::exists(ftp_root_ + "/c.jpg"));
    EXPECT_TRUE(log.Contains("直播课堂云：  IP:  ID:S7  name:远程&学生  头像:" +
                             item.sStudentPhoto + "  问题:老师好  图1:" + item.sImage1 +
                             "  图2:" + item.sImage2 + "  时间:2021-Nov-16 10:5:3"));

    // A picture that cannot be fetched keeps its path.
    ask["Params"]["MessageBody"]["PicURL"][0] = g_platform->Url("/pics/missing.png");
    hub->OnCloudChatMessage(ask);
    // The path is set even though no file could be written there, so a reader of the item can't
    // take a filled path as proof that the file exists.
    EXPECT_EQ(owner.state.QuestionList().back().sImage1, ftp_root_ + "/missing.png");
}

TEST_F(StudentHandlersTest, RollCallSignsInOnlyTheStudentTheClientIntroducedAsAndOnce) {
    ToolWindows windows({"RollCallWnd"});
    auto peer = Peer("127.0.0.2");
    auto other = Peer("127.0.0.3");
    Introduce(*peer, "S1", "李雷");
    Introduce(*other, "S2", "韩梅梅");
    ASSERT_TRUE(Listed({{"127.0.0.2", "S1", "李雷"}, {"127.0.0.3", "S2", "韩梅梅"}}));

    struct Case {
        peers::StudentPeer* from;
        const char* text;
        const char* reply;
    };
    // An empty reply in this table is an empty text that really arrives, not silence: the loop
    // demands a reply in every case. The code is 0 for the first sign-in and 1 for a repeat by the
    // same student.
    const Case cases[] = {
        {peer.get(), "127.0.0.2S|PS_StudentLogin|S1", "T|PT_StudentLoginReturn|0"},
        {peer.get(), "127.0.0.2S|PS_StudentLogin|S1", "T|PT_StudentLoginReturn|1"},
        {peer.get(), "127.0.0.2S|PS_StudentLogin|S2", ""},  // another student's ID
        {peer.get(), "127.0.0.2S|PS_StudentLogin", ""},     // no ID
        {other.get(), "127.0.0.3S|PS_StudentLogin|S2", "T|PT_StudentLoginReturn|0"},
    };
    // Waiting for each reply before the next send fixes the order across the two connections, so
    // which sign-in is the first and which the repeat is certain.
    for (const Case& c : cases) {
        ASSERT_TRUE(c.from->SendText(c.text));
        const auto reply = c.from->Receive(kDeadline);
        ASSERT_TRUE(reply) << c.text;
        EXPECT_EQ(*reply, c.reply) << c.text;
    }
    EXPECT_EQ(owner.state.RollCallList(),
              (std::vector<RollCallLogin>{{"127.0.0.2", "S1", ""}, {"127.0.0.3", "S2", ""}}));
    // Three posts for five texts: the repeated sign-in is posted again though it adds no second
    // entry to the list, and the two refused ones are not posted.
    ASSERT_TRUE(Eventually([&] { return windows.To("RollCallWnd").size() == 3; }));
    std::vector<RollCallLogin> posted;
    for (const ToolPost& post : windows.To("RollCallWnd")) {
        ASSERT_TRUE(post.login);
        posted.push_back(*post.login);
    }
    EXPECT_EQ(posted,
              (std::vector<RollCallLogin>{
                  {"127.0.0.2", "S1", ""}, {"127.0.0.2", "S1", ""}, {"127.0.0.3", "S2", ""}}));
    EXPECT_TRUE(log.Contains("发送点名回复消息：  T|PT_StudentLoginReturn|1  IP：  127.0.0.2"));
}

// The client never introduces itself here: an answer is passed on and acknowledged all the same.
TEST_F(StudentHandlersTest, AnAnswerGoesToTheAnswerWindowAndIsAcknowledgedWithItsIndex) {
    ToolWindows windows({"AnswerWnd"});
    auto peer = Peer("127.0.0.2");
    struct Case {
        std::string answer;
        std::string reply;
    };
    // The index returned is that of the last element, so 1 and 3 give `3`, and a real 0 gives `0`.
    // A string index, an object instead of an array, elements that are not objects, an empty
    // array, cut-off JSON and an empty answer all give no index.
    const Case cases[] = {
        {R"([{"Index":1,"StuAnswer":"A"},{"Index":3,"StuAnswer":"B"}])", "3"},
        {R"([{"Index":0}])", "0"},
        {R"([{"Index":"2"}])", ""},
        {R"({"Index":4})", ""},
        {R"([1,2])", ""},
        {R"([])", ""},
        {"[{\"Index\":", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_QuestionAnswer|Q1|" + c.answer));
        const auto reply = peer->Receive(kDeadline);
        ASSERT_TRUE(reply) << c.answer;
        EXPECT_EQ(*reply, "T|PT_QuestionAnswer|Received|" + c.reply) << c.answer;
    }
    // Every answer reaches the window, including those whose JSON can't be read: parsing decides
    // the index only, not the delivery.
    ASSERT_TRUE(Eventually([&] { return windows.To("AnswerWnd").size() == std::size(cases); }));
    // The window gets the address and the client's text as two quoted parts. The quotes inside the
    // JSON are not escaped, so the text can't be split at quotes or commas.
    EXPECT_EQ(windows.To("AnswerWnd")[0].text,
              "\"127.0.0.2\",\"PS_QuestionAnswer|Q1|" + cases[0].answer + "\"");
}

TEST_F(StudentHandlersTest, OnlyThePraiseFlagOneShowsAndIsReported) {
    auto peer = Peer("127.0.0.2");
    Introduce(*peer, "S1", "李雷");
    ASSERT_TRUE(Listed({{"127.0.0.2", "S1", "李雷"}}));
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    Service(5101, service.RequestEndpoint());
    SetReporting(true);
    for (const char* flag : {"0", "2", ""})
        ASSERT_TRUE(peer->SendText(std::string("127.0.0.2S|PS_QuestionAgree|") + flag + "|x"));
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_QuestionAgree|1"));  // two fields, not three
    // The only valid praise goes last on the same connection. By the time it shows, the four
    // before it have been handled, so one praise and one request mean that they had no effect.
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_QuestionAgree|1|x"));
    ASSERT_TRUE(Eventually([&] { return !Praised().empty(); }));
    ASSERT_TRUE(service.WaitForRequests(1));
    EXPECT_EQ(service.Requests(), std::vector<std::string>{"VS0000MT|MT_Agree|R101|李雷"});
    EXPECT_EQ(Praised(), std::vector<std::string>{"S1 李雷"});

    // Without the display check the praise shows but is not reported.
    SetReporting(false);
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_QuestionAgree|1|x"));
    ASSERT_TRUE(Eventually([&] { return Praised().size() == 2; }));
    EXPECT_EQ(service.Requests().size(), 1u);
}

TEST_F(StudentHandlersTest, QuestionReportsReachTheServiceOrTheBrokerExactly) {
    // The account is put in place before the version and endpoint select the broker further down.
    ASSERT_TRUE(crest::peer::ConfigureBrokerAccount(g_broker->user(), g_broker->password()));
    auto peer = Peer("127.0.0.2");
    Introduce(*peer, "S1", "李雷");
    ASSERT_TRUE(Listed({{"127.0.0.2", "S1", "李雷"}}));
    SetReporting(true);
    // The picture q1.jpg at the FTP root links as CRFTP/q1.jpg.
    const std::string report =
        "MT|MT_Question|R101|李雷||两个|问题|http://127.0.0.1:8002/CRFTP/q1.jpg|";

    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    Service(5101, service.RequestEndpoint());
    // The bar inside the question goes into the report as it is, 两个|问题, so the report has one
    // field more than it would for a plain question. The missing second picture leaves the empty
    // last field.
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_StudentQuestion|两个|问题|q1.jpg|(null)"));
    ASSERT_TRUE(service.WaitForRequests(1));
    EXPECT_EQ(service.Requests()[0], std::string("VS0000") + report);

    // Subscribed before the second question is sent, because a broker doesn't normally pass an
    // earlier message on to a later subscriber.
    crest::peer::TopicWatcher watcher;
    ASSERT_TRUE(watcher.Start(g_broker->port(), g_broker->user(), g_broker->password(), "Tidecast",
                              dir_.path()))
        << watcher.error();
    Service(5201, g_broker->Uri());
    ASSERT_TRUE(peer->SendText("127.0.0.2S|PS_StudentQuestion|两个|问题|q1.jpg|(null)"));
    ASSERT_TRUE(watcher.WaitForCount(1));
    // The broker gets the same report wrapped in JSON, with the VS0000 code as a member of its own
    // instead of a prefix, and a newline at the end.
    EXPECT_EQ(watcher.Payloads()[0],
              "{\"MQTTType\":\"VS0000\",\"Operation\":\"" + report + "\"}\n");
    // The second report went to the broker alone; the request peer still has just the first.
    EXPECT_EQ(service.Requests().size(), 1u);
}

TEST_F(StudentHandlersTest, TheBroadcastsReachEveryStudent) {
    {
        std::lock_guard lock(owner.state.course_mutex);
        owner.state.course.UserID = "T001";
        owner.state.course.UserName = "王老师";
    }
    crest::peer::MsgServicePeer service;
    ASSERT_TRUE(service.ok()) << service.error();
    Service(5101, service.RequestEndpoint());
    // None of these clients introduces itself: a broadcast goes to every connection, not only to
    // listed students.
    std::vector<std::unique_ptr<peers::StudentPeer>> students;
    for (const char* address : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
        students.push_back(Peer(address));

    hub->BroadcastUserLogout();
    hub->BroadcastTeacherStop();
    // A reference into the class state, not a copy: the broadcast stores the text it sent through
    // it. That stored text is what a late student receives with the class state.
    std::string& shown = owner.state.class_state.m_strDataShowText;
    hub->BroadcastDataShow("第一课.pptx", ftp_root_ + "/Teacher/1/第一课.pptx", shown);
    const std::string data_show =
        "T|PT_DataShow|1|第一课.pptx:http://127.0.0.1:8002/CRFTP/Teacher/1/第一课.pptx";
    for (auto& student : students) {
        for (const std::string& text : {std::string("T|PT_UserLogout|王老师|T001"),
                                        std::string("T|PT_TeacherStop|127.0.0.1"), data_show}) {
            EXPECT_TRUE(student->WaitFor(text, kDeadline)) << student->local_address() << text;
        }
    }
    ASSERT_TRUE(service.WaitForRequests(1));
    // The logout was broadcast earlier, yet the stop is the first request, and it carries the code
    // MT0000 where the students' reports carry VS0000.
    EXPECT_EQ(service.Requests()[0], "MT0000MT|MT_TeacherStop|127.0.0.1");
    EXPECT_EQ(owner.state.ClassState().m_strDataShowText, data_show);

    // A student who comes later gets the data show with the class state.
    auto late = Peer("127.0.0.5");
    Introduce(*late, "S5", "晚到");
    EXPECT_TRUE(late->WaitFor(data_show, kDeadline));
    // An empty name and path clear the students' view.
    hub->BroadcastDataShow("", "", shown);
    // With both arguments empty the text keeps its shape: nothing before the colon, and a link
    // that is just the server's root.
    EXPECT_TRUE(late->WaitFor("T|PT_DataShow|1|:http://127.0.0.1:8002/", kDeadline));
}

}  // namespace
}  // namespace crest::comm
