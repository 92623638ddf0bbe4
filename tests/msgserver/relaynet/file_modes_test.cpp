// Save mode and the network test over real loopback sockets.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "relaynet/file_modes.h"
#include "server_fixture.h"

namespace relaynet {
namespace {

namespace fs = std::filesystem;
using testing::Frame;
using testing::ServerTest;
using namespace std::chrono_literals;

// Exercises the two modes in which clients send file frames: saving uploads to disk and measuring
// traffic. The helpers build begin, data and end frames, which the tests write over loopback
// connections after starting the server and switching the mode on. Results are checked in two
// places, the files on disk and the events the server hands to sink_, where kind 4 reports a
// received file and kind 5 a traffic report. Because the server works on its own threads, checks
// wait for an event first, and a short pause follows where something must not happen.
std::string Begin(std::string_view name) { return Frame(std::string(name) + '\0', 1); }
// The flow value matters only to the network test, whose reports carry it; uploads leave it at 0.
std::string Data(std::string_view bytes, std::int32_t flow = 0) { return Frame(bytes, 2, flow); }
std::string End() { return Frame("", 3); }
// The three frames are joined into one string, so a single write carries the whole upload.
std::string Upload(std::string_view name, std::string_view bytes) {
    return Begin(name) + Data(bytes) + End();
}

// The count includes the descriptor the iteration itself holds on the folder. That is the same in
// each call, so only differences between two counts mean anything.
std::size_t OpenDescriptors() {
    std::size_t n = 0;
    for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it)
        ++n;
    return n;
}

std::vector<std::string> Names(const std::vector<testing::SeenEvent>& events) {
    std::vector<std::string> names;
    for (const auto& event : events) names.push_back(event.payload);
    return names;
}

class RelaynetSave : public ServerTest {
  protected:
    void SetUp() override {
        // The save folder and the outside folder are siblings, so a name that climbs out of the
        // first with ".." lands somewhere the tests can look.
        save_ = dir_.path() + "/save";
        outside_ = dir_.path() + "/outside";
        fs::create_directories(save_);
        fs::create_directories(outside_);
    }
    // symlink_status doesn't follow links, so a link whose target is missing still counts as
    // existing.
    bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

    crest::harness::TempDir dir_{"relaynet-save"};
    std::string save_;
    std::string outside_;
};

TEST_F(RelaynetSave, FilesLandInTheSaveFolderAndNamesThatLeaveItAreRefused) {
    StartServer();
    // One link leads to a folder outside and one to a file outside, so a name without ".." can
    // still point out of the save folder.
    fs::create_directory_symlink(outside_, save_ + "/link");
    crest::harness::WriteFile(outside_ + "/target.txt", "keep");
    fs::create_symlink(outside_ + "/target.txt", save_ + "/linkfile.txt");
    auto client = Connect("127.0.0.1,pc");
    ASSERT_EQ(server_->BeginSave(save_.c_str()), 0);

    struct Case {
        std::string name;
        std::string data;
        std::string expect_at;  // the file that must hold `data`; empty when refused
    };
    // Backslashes separate folders just as slashes do. "sub/../../evil2.txt" goes down one level
    // and up two, ending beside the save folder, while "link/evil6.txt" would leave through the
    // folder link.
    const Case cases[] = {
        {"a.txt", "A", save_ + "/a.txt"},
        {"sub/b.txt", "B", save_ + "/sub/b.txt"},
        {"sub\\deep\\c.txt", "C", save_ + "/sub/deep/c.txt"},
        {"../evil1.txt", "X", ""},
        {"sub/../../evil2.txt", "X", ""},
        {outside_ + "/evil3.txt", "X", ""},
        {"C:\\evil4.txt", "X", ""},
        {"\\evil5.txt", "X", ""},
        {"link/evil6.txt", "X", ""},
        {"a.txt", "A2", save_ + "/a.txt"},               // an existing file is replaced
        {"linkfile.txt", "L", save_ + "/linkfile.txt"},  // the link is replaced, not followed
    };
    // Holds the names as sent, backslashes included, because the events report them in that form.
    std::vector<std::string> accepted;
    for (const auto& c : cases) {
        ASSERT_TRUE(client->Write(Upload(c.name, c.data)));
        if (!c.expect_at.empty()) accepted.push_back(c.name);
    }
    // A marker upload: frames of one connection are handled in order, so once its event arrives
    // the refused uploads before it have been dealt with too.
    ASSERT_TRUE(client->Write(Upload("done.txt", "D")));
    accepted.push_back("done.txt");
    ASSERT_TRUE(sink_.WaitFor(4, accepted.size()));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Names(sink_.events(4)), accepted);
    for (const auto& c : cases) {
        if (c.expect_at.empty()) continue;
        // a.txt is uploaded twice and the files are read only after all uploads, so both of its
        // rows must find the second content, "A2".
        EXPECT_EQ(crest::harness::ReadFile(c.expect_at), c.name == "a.txt" ? "A2" : c.data)
            << c.name;
    }
    EXPECT_FALSE(fs::is_symlink(save_ + "/linkfile.txt"));
    EXPECT_EQ(crest::harness::ReadFile(outside_ + "/target.txt"), "keep");
    // Each name is looked for where it would have landed had it been accepted: evil3 and evil6 in
    // the outside folder, evil1 and evil2 beside the save folder.
    for (const char* evil : {"evil1.txt", "evil2.txt", "evil3.txt", "evil6.txt"})
        EXPECT_FALSE(Exists(outside_ + "/" + evil)) << evil;
    EXPECT_FALSE(Exists(dir_.path() + "/evil1.txt"));
    EXPECT_FALSE(Exists(dir_.path() + "/evil2.txt"));
    // The registered client is polled for more.
    const auto poll = client->ReadFrame();
    ASSERT_TRUE(poll);
    // The length is passed explicitly because the text after the first 28 bytes ends in a NUL that
    // belongs to the comparison.
    EXPECT_EQ(poll->substr(28), std::string("\x14\x14\x14\x14\0", 5));
}

TEST_F(RelaynetSave, ASecondBeginClosesAndReportsTheFirstFile) {
    StartServer();
    auto client = Connect("127.0.0.1,pc");
    ASSERT_EQ(server_->BeginSave(save_.c_str()), 0);
    // Only one end frame is sent, so x.txt can be completed only by the begin frame of y.txt.
    ASSERT_TRUE(client->Write(Begin("x.txt") + Data("1") + Begin("y.txt") + Data("2") + End()));
    ASSERT_TRUE(sink_.WaitFor(4, 2));
    EXPECT_EQ(Names(sink_.events(4)), (std::vector<std::string>{"x.txt", "y.txt"}));
    EXPECT_EQ(crest::harness::ReadFile(save_ + "/x.txt"), "1");
    EXPECT_EQ(crest::harness::ReadFile(save_ + "/y.txt"), "2");
}

TEST_F(RelaynetSave, UploadsOverTheLimitOrFromUnregisteredClientsAreDropped) {
    auto settings = testing::TestSettings();
    settings.max_upload_bytes = 8;
    StartServer(settings);
    auto stranger = Connect("");
    auto client = Connect("127.0.0.1,pc");
    ASSERT_EQ(server_->BeginSave(save_.c_str()), 0);
    ASSERT_TRUE(stranger->Write(Upload("stranger.txt", "S")));
    // The limit applies to the whole file, not to a frame: 5 bytes fit in 8, but 5 + 5 = 10 do
    // not, and the part already received must not stay on disk.
    ASSERT_TRUE(client->Write(Begin("big.txt") + Data("12345") + Data("67890") + End()));
    ASSERT_TRUE(client->Write(Upload("small.txt", "1234")));
    // small.txt follows big.txt on the same connection, so its event shows that the oversized
    // upload is over and that the connection still accepts files. The stranger's connection has no
    // such order, hence the pause.
    ASSERT_TRUE(sink_.WaitFor(4, 1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Names(sink_.events(4)), std::vector<std::string>{"small.txt"});
    EXPECT_FALSE(Exists(save_ + "/big.txt"));
    EXPECT_FALSE(Exists(save_ + "/stranger.txt"));
}

TEST_F(RelaynetSave, FilesStillOpenAreClosedAtDisconnectAndAtTheEndOfSaveMode) {
    StartServer();
    auto client = Connect("127.0.0.1,pc");
    auto other = Connect("127.0.0.1,pc-2");
    ASSERT_EQ(server_->BeginSave(save_.c_str()), 0);
    // Wait until the save-queue thread runs, then count descriptors.
    ASSERT_TRUE(client->Write(Upload("warm.txt", "w")));
    ASSERT_TRUE(sink_.WaitFor(4, 1));
    // Taken with both clients connected and the save queue running, so later changes come from the
    // open uploads and the closed connection.
    const std::size_t baseline = OpenDescriptors();
    ASSERT_TRUE(client->Write(Begin("open1.txt") + Data("x")));
    ASSERT_TRUE(other->Write(Begin("open2.txt") + Data("y")));
    // Two unfinished uploads are expected to hold at least two descriptors each.
    ASSERT_TRUE(crest::harness::WaitUntil([&] { return OpenDescriptors() >= baseline + 4; }, 5s));
    client->Close();  // with polls unread the close is a reset
    ASSERT_TRUE(sink_.WaitUntil([](const std::vector<testing::SeenEvent>& all) {
        for (const auto& event : all) {
            // The disconnect may be reported as either kind, so both are accepted.
            if (event.k == 1 || event.k == 3) return true;
        }
        return false;
    }));
    // The other client's upload still holds its two descriptors while the closed client's own
    // socket is gone: 2 - 1 = 1 above the baseline.
    EXPECT_TRUE(crest::harness::WaitUntil([&] { return OpenDescriptors() <= baseline + 1; }, 5s));
    EXPECT_EQ(server_->EndSave(), 0);
    // Ending save mode closes the remaining upload as well, which leaves the count at least one
    // below the baseline.
    EXPECT_LE(OpenDescriptors(), baseline - 1);  // the closed client's socket went too
    // The single event is the one for warm.txt.
    EXPECT_EQ(sink_.events(4).size(), 1u);       // neither raised a file-received event
}

TEST_F(RelaynetSave, ModesRefuseEachOther) {
    StartServer();
    ASSERT_EQ(server_->BeginSave(save_.c_str()), 0);
    EXPECT_EQ(server_->BeginSave(save_.c_str()), -1);
    EXPECT_EQ(server_->BeginTestNet(1), -1);
    EXPECT_EQ(server_->EndSave(), 0);
    ASSERT_EQ(server_->BeginTestNet(1), 0);
    EXPECT_EQ(server_->BeginSave(outside_.c_str()), -1);
    EXPECT_EQ(server_->save_folder(), outside_);  // stored although refused
    EXPECT_EQ(server_->EndTestNet(), 0);
    // Ending a mode that isn't active succeeds, for both modes.
    EXPECT_EQ(server_->EndTestNet(), 0);
    EXPECT_EQ(server_->EndSave(), 0);
}

TEST_F(RelaynetSave, AnEmptySaveFolderIsTheCurrentFolder) {
    StartServer();
    const auto previous = fs::current_path();
    fs::current_path(save_);
    auto client = Connect("127.0.0.1,pc");
    ASSERT_EQ(server_->BeginSave(""), 0);
    ASSERT_TRUE(client->Write(Upload("here/h.txt", "H")));
    // The result is kept in a variable so that the current folder is restored before a failed
    // assertion can leave the test. The folder stays changed until the file has been reported.
    const bool seen = sink_.WaitFor(4, 1);
    fs::current_path(previous);
    ASSERT_TRUE(seen);
    EXPECT_EQ(crest::harness::ReadFile(save_ + "/here/h.txt"), "H");
}

class RelaynetNetTest : public ServerTest {};

TEST_F(RelaynetNetTest, ReportsCountEachClientAndOnlyRegisteredOnesArePolled) {
    StartServer();
    auto a = Connect("127.0.0.1,pc-a");
    auto b = Connect("127.0.0.1,pc-b");
    auto stranger = Connect("");
    // All three must be connected before the test begins, because each of them is expected to
    // receive the opening text.
    ASSERT_TRUE(WaitConnected(3));
    ASSERT_EQ(server_->BeginTestNet(1), 0);
    EXPECT_EQ(a->ReadText(), "TESTNETBEGIN");
    EXPECT_EQ(b->ReadText(), "TESTNETBEGIN");
    EXPECT_EQ(stranger->ReadText(), "TESTNETBEGIN");
    const auto poll = a->ReadFrame();
    ASSERT_TRUE(poll);
    EXPECT_EQ(poll->substr(28), std::string("TESTNET\0", 8));
    // The two frames add up to 150 bytes, while their flow values, 40 and then 90, are not added:
    // the report shows the latest one.
    ASSERT_TRUE(a->Write(Data(std::string(100, 'x'), 40) + Data(std::string(50, 'y'), 90)));
    ASSERT_TRUE(b->Write(Frame("n", 1, 7)));

    // A report with both counts: one record per connected client.
    testing::SeenEvent report;
    // Searches the reports so far for one in which both frames of the first client are counted;
    // earlier reports may show less. Each record takes 60 bytes, so three clients make 180: a
    // length byte, the name from offset 1, the byte count at 52 and the flow at 56.
    ASSERT_TRUE(sink_.WaitUntil([&](const std::vector<testing::SeenEvent>& all) {
        for (const auto& event : all) {
            if (event.k != 5 || event.payload.size() != 180) continue;
            std::int32_t a_bytes = 0;
            for (std::size_t at = 0; at < 180; at += 60) {
                if (event.payload.substr(at + 1, 14) == "127.0.0.1,pc-a")
                    std::memcpy(&a_bytes, event.payload.data() + at + 52, 4);
            }
            if (a_bytes == 150) {
                report = event;
                return true;
            }
        }
        return false;
    }));
    EXPECT_EQ(report.wparam, 180u);
    for (std::size_t at = 0; at < 180; at += 60) {
        // The length byte is read as unsigned, since a plain char may be negative. Records are
        // then matched by name, so their order in the report doesn't matter.
        const std::string name =
            report.payload.substr(at + 1, static_cast<unsigned char>(report.payload[at]));
        std::int32_t flow = 0;
        std::memcpy(&flow, report.payload.data() + at + 56, 4);
        if (name == "127.0.0.1,pc-a") {
            EXPECT_EQ(flow, 90);
        }
        if (name == "127.0.0.1,pc-b") {
            EXPECT_EQ(flow, 7);
        }
        // The unregistered client has a record too, with an empty name and no flow.
        if (name.empty()) {
            EXPECT_EQ(flow, 0);
        }
    }
    EXPECT_EQ(server_->EndTestNet(), 0);
    // The unregistered client saw the begin and the end and no polls between.
    const auto end = stranger->ReadFrame();
    ASSERT_TRUE(end);
    // Had a poll been sent to this client, it would have been read here in place of the end text,
    // which is 10 letters and a NUL.
    EXPECT_EQ(end->substr(28), std::string("TESTNETEND\0", 11));
    EXPECT_EQ(a->ReadText(), "TESTNETEND");
    // Counted once the end text has arrived; the pause then gives a report timer that was still
    // running the chance to add another.
    const std::size_t reports = sink_.events(5).size();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sink_.events(5).size(), reports);
}

}  // namespace
}  // namespace relaynet
