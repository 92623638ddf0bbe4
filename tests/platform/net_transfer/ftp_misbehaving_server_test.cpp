// The FTP client against a scripted server that misbehaves as real ones do:
// size answers that are no byte count, transfers that end short or run long,
// stalls and trickles, replies that quote the account, names that do not
// decode in the wire encoding.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ftppeer/scripted_ftp_server.h"
#include "harness/harness.h"
#include "platform/net/ftp_client.h"
#include "platform/text/codepage.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using crest::harness::ReadFile;
using crest::net::FtpClient;
using crest::net::FtpSettings;
using crest::net::FtpStatus;
using ftppeer::FileScript;
using ftppeer::ScriptedFtpServer;

// Gives each test its own scripted server, so the files and scripts of one test cannot affect
// another. Tests that need other server options build their own peer and do not use this fixture.
class MisbehavingServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            peer_.Start(crest::harness::FreeLoopbackPort(), crest::harness::FreeLoopbackPort()));
    }
    FtpClient Client(FtpSettings settings = {}, std::string password = "secret") const {
        // Overrides whatever the caller set: repeated attempts would hide a failed connection and
        // lengthen the timed tests.
        settings.connect_retries = 0;
        // The user comes from the peer's options, while the default password has to equal the one
        // the peer accepts by default.
        return FtpClient({"127.0.0.1", peer_.port(), peer_.options().user, password}, settings);
    }

    ScriptedFtpServer peer_;
    crest::harness::TempDir local_{"ftpmis"};
};

TEST_F(MisbehavingServerTest, SizeAnswersAreReadStrictly) {
    // A count has to be plain digits filling the rest of the reply and fit in 64 bits.
    // 18446744073709551615 is the largest that does, and the row ending in 616 is one too many. A
    // 550 is a different matter: the server answered properly that there is no such file.
    struct Case {
        std::string reply;
        FtpStatus status;
        std::uint64_t size;
    } cases[] = {
        {"213 42", FtpStatus::kOk, 42},
        {"213 18446744073709551615", FtpStatus::kOk, 18446744073709551615ull},
        {"213 -1", FtpStatus::kBadReply, 0},
        {"213 garbage", FtpStatus::kBadReply, 0},
        {"213 " + std::string(25, '9'), FtpStatus::kBadReply, 0},
        {"213 18446744073709551616", FtpStatus::kBadReply, 0},
        {"213 12abc", FtpStatus::kBadReply, 0},
        {"213 1 2", FtpStatus::kBadReply, 0},
        {"213 ", FtpStatus::kBadReply, 0},
        {"550 No such file", FtpStatus::kNotFound, 0},
    };
    const FtpClient client = Client();
    for (const auto& c : cases) {
        // The same path is scripted anew for each row; the content has one byte, so an accepted
        // size can only have come from the reply.
        peer_.PutFile("/f.bin", {.content = "x", .size_reply = c.reply});
        std::uint64_t size = 7;
        const auto result = client.Size("/f.bin", size);
        EXPECT_EQ(result.status, c.status) << c.reply << ": " << result.message;
        // The marker 7 has to survive each failure, including those where the digits could be read
        // in part, as in "12abc".
        EXPECT_EQ(size, c.status == FtpStatus::kOk ? c.size : 7u) << c.reply;
        // Exists agrees with the size query: an unreadable answer counts as not there, just as a
        // 550 does.
        EXPECT_EQ(client.Exists("/f.bin"), c.status == FtpStatus::kOk) << c.reply;
    }
}

TEST_F(MisbehavingServerTest, DownloadsOfAKnownSizeNeverEndShortOrLong) {
    const std::string bytes = "0123456789";
    // An unreadable size counts as unknown, and the transfer is then accepted as it ends. A
    // readable one binds: with 10 bytes of content, both 4 and 20 fail, as does a server that
    // sends 5 of the 10. Without SIZE, the count in brackets in the transfer reply takes its
    // place, so "(10 bytes)" passes and "(20 bytes)" fails.
    struct Case {
        const char* what;
        FileScript script;
        bool ok;
    } cases[] = {
        {"sound size", {.content = bytes}, true},
        {"negative size: unknown, the whole file",
         {.content = bytes, .size_reply = "213 -1"},
         true},
        {"garbage size: unknown", {.content = bytes, .size_reply = "213 ten"}, true},
        {"size too small", {.content = bytes, .size_reply = "213 4"}, false},
        {"size too large", {.content = bytes, .size_reply = "213 20"}, false},
        {"transfer ends short", {.content = bytes, .send_limit = 5}, false},
        {"no SIZE, transfer reply's count matches",
         {.content = bytes,
          .size_reply = "502 No SIZE here",
          .retr_reply = "150 Opening BINARY mode data connection for f.bin (10 bytes)."},
         true},
        {"no SIZE, transfer reply's count too large",
         {.content = bytes,
          .size_reply = "550 No size",
          .retr_reply = "150 Opening BINARY mode data connection for f.bin (20 bytes)."},
         false},
        {"empty file", {.content = ""}, true},
    };
    const FtpClient client = Client();
    for (const auto& c : cases) {
        peer_.PutFile("/f.bin", c.script);
        const std::string local = local_.File("f.bin");
        // Removes the previous row's file, so that the checks below speak of this download alone.
        fs::remove(local);
        const auto result = client.Download("/f.bin", local);
        EXPECT_EQ(result.ok(), c.ok) << c.what << ": " << result.message;
        if (c.ok) {
            EXPECT_EQ(ReadFile(local), c.script.content) << c.what;
        } else {
            // A count that does not match is a failed transfer and not a bad reply, whichever of
            // the two was wrong.
            EXPECT_EQ(result.status, FtpStatus::kTransferFailed) << c.what;
            EXPECT_FALSE(fs::exists(local)) << c.what;
        }
        // The partial file has to be gone either way: renamed after success, removed after
        // failure.
        EXPECT_FALSE(fs::exists(local + ".part")) << c.what;
    }
}

TEST_F(MisbehavingServerTest, AStallFailsWithinASecondOfTheTimeOut) {
    FtpSettings settings;
    settings.stall_timeout = 1500ms;
    // The first row falls silent after 30000 of 100000 bytes. The second sends the whole content
    // but holds back the closing reply, and that wait has to be limited as well.
    struct Case {
        const char* what;
        FileScript script;
    } cases[] = {
        {"data stops mid-way", {.content = std::string(100000, 'd'), .stall_after = 30000}},
        {"no reply after the data", {.content = "all here", .stall_before_done = true}},
    };
    const FtpClient client = Client(settings);
    for (const auto& c : cases) {
        peer_.PutFile("/s.bin", c.script);
        const auto result = client.Download("/s.bin", local_.File("s.bin"));
        // Taken straight after the call returns, so the checks and the output below do not add to
        // the measured time.
        const auto failed = ScriptedFtpServer::Clock::now();
        EXPECT_EQ(result.status, FtpStatus::kTimeout) << c.what << ": " << result.message;
        // Measured from the last byte sent and not from the start of the download, because the
        // time-out is about silence and not about the whole duration.
        const auto after_last_byte =
            std::chrono::duration_cast<std::chrono::milliseconds>(failed - peer_.LastByteSent());
        std::printf("%s: stall time-out %lld ms, failed %lld ms after the last byte\n", c.what,
                    static_cast<long long>(settings.stall_timeout.count()),
                    static_cast<long long>(after_last_byte.count()));
        // The accepted window runs from 1500 to just under 2500 ms: failing earlier would cut off
        // a server that is still within its time, and later would exceed the limit by a second or
        // more.
        EXPECT_GE(after_last_byte, settings.stall_timeout) << c.what;
        EXPECT_LT(after_last_byte, settings.stall_timeout + 1s) << c.what;
        // Holds for the second row too, although its data was complete: without the closing reply
        // the transfer does not count as done.
        EXPECT_FALSE(fs::exists(local_.File("s.bin"))) << c.what;
    }
}

TEST(MisbehavingServer, AnUploadTheServerStopsTakingTimesOut) {
    ftppeer::PeerOptions options;
    // The options go in through the constructor, which is why this test makes its own peer.
    options.stall_uploads = true;
    ScriptedFtpServer peer(options);
    ASSERT_TRUE(peer.Start(crest::harness::FreeLoopbackPort(), crest::harness::FreeLoopbackPort()));
    crest::harness::TempDir local("ftpmis");
    // More than the socket buffers of both ends hold.
    ASSERT_TRUE(crest::harness::WriteFile(local.File("big.bin"), std::string(48 << 20, 'u')));
    FtpSettings settings;
    settings.stall_timeout = 1s;
    settings.connect_retries = 0;
    const FtpClient client({"127.0.0.1", peer.port(), options.user, options.password}, settings);
    const auto result = client.Upload(local.File("big.bin"), "/big.bin");
    EXPECT_EQ(result.status, FtpStatus::kTimeout) << result.message;
}

TEST_F(MisbehavingServerTest, ASlowButMovingTransferGoesOn) {
    FtpSettings settings;
    settings.stall_timeout = 1s;
    // 1 KB/s for 2.5 s: longer than the stall time-out, never silent for as long.
    std::string bytes(2500, '\0');
    // A pattern that changes from byte to byte, so a lost or repeated chunk of 100 shows in the
    // comparison.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
    // 2500 bytes in chunks of 100 make 25 chunks, and with 100 ms after each that takes about 2.5
    // s. The silence between two chunks is a tenth of the 1 s time-out, so a limit on the total
    // time would fail here and one on silence does not.
    peer_.PutFile("/slow.bin", {.content = bytes, .chunk = 100, .pause = 100ms});
    const auto result = Client(settings).Download("/slow.bin", local_.File("slow.bin"));
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(ReadFile(local_.File("slow.bin")), bytes);
}

TEST(MisbehavingServer, AReplyQuotingTheAccountIsMasked) {
    // A space, capitals and an exclamation mark, so that the plain, upper-case and percent-encoded
    // forms all differ from one another.
    const std::string password = "Se cret!9";
    ftppeer::PeerOptions options;
    // Differs from the password the client sends, so the login is refused and the scripted refusal
    // is what comes back.
    options.password = "another";
    options.login_refusal =
        "530 Login incorrect for user teacher (TEACHER) with password Se cret!9, SE CRET!9 "
        "or Se%20cret%219";
    ScriptedFtpServer peer(options);
    ASSERT_TRUE(peer.Start(crest::harness::FreeLoopbackPort(), crest::harness::FreeLoopbackPort()));
    std::uint64_t size = 0;
    const auto result = FtpClient({"127.0.0.1", peer.port(), "teacher", password}).Size("/x", size);
    EXPECT_EQ(result.status, FtpStatus::kLoginFailed);
    // Masking must leave the rest of the server's reply readable, or the user would not learn why
    // the login failed.
    EXPECT_NE(result.message.find("Login incorrect"), std::string::npos) << result.message;
    // In lower case, three search texts cover the different spellings in the refusal, the
    // capitalised user name among them.
    std::string lower = result.message;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* secret : {"teacher", "se cret!9", "se%20cret%219"}) {
        EXPECT_EQ(lower.find(secret), std::string::npos) << result.message;
    }
}

TEST_F(MisbehavingServerTest, NamesThatDoNotDecodeRoundTripThroughListAndDelete) {
    const std::vector<std::string> wire_names = {
        "\xff\xfe.txt",      // valid in neither encoding
        "\xbf\xce.txt",      // GBK "课", not UTF-8
        "\xe8\xaf\xbe.txt",  // UTF-8 "课"; in GBK one character and a lone lead byte
        "\x81\x30.txt",      // a GBK lead byte before a byte no trail may be
        "a\\b.txt",          // a backslash inside the name
        "\xef\x9c\x80.txt",  // a character of the escape range itself
        "plain.txt",
    };
    // The same seven names are used with both encodings, since a name that decodes in one may be
    // broken in the other.
    for (const char* encoding : {"UTF-8", "GBK"}) {
        SCOPED_TRACE(encoding);
        // The content repeats the raw name, so a downloaded file shows which file on the server it
        // came from.
        for (const auto& name : wire_names)
            peer_.PutFile("/d/" + name, {.content = "<" + name + ">"});
        FtpSettings settings;
        settings.path_encoding = encoding;
        const FtpClient client = Client(settings);

        std::vector<std::string> names;
        ASSERT_TRUE(client.ListNames("/d", names));
        ASSERT_EQ(names.size(), wire_names.size());
        // No two names may become the same text: the user could not tell those files apart, and
        // one of them could not be reached.
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
        // Under UTF-8 this name comes from the bytes e8 af be, under GBK from bf ce, so it has to
        // appear in both passes.
        EXPECT_NE(std::find(names.begin(), names.end(), "课.txt"), names.end());
        EXPECT_NE(std::find(names.begin(), names.end(), "plain.txt"), names.end());

        std::vector<crest::net::FtpEntry> entries;
        ASSERT_TRUE(client.List("/d", entries));
        ASSERT_EQ(entries.size(), names.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // List and ListNames have to spell a name alike, so that a name taken from either one
            // can be used in later commands.
            EXPECT_NE(std::find(names.begin(), names.end(), entries[i].name), names.end());
        }

        std::set<std::string> fetched;
        for (const auto& name : names) {
            // Even a name whose bytes do not decode is handed out as valid UTF-8, so it can be
            // shown and stored like other text.
            EXPECT_TRUE(crest::text::IsValidUtf8(name)) << name;
            // The name goes back exactly as it was listed; the client has to turn it into the
            // original bytes for the server to find the file. The local file is overwritten on
            // each turn.
            const auto got = client.Download("/d/" + name, local_.File("got"));
            ASSERT_TRUE(got) << name << ": " << got.message;
            fetched.insert(ReadFile(local_.File("got")));
            EXPECT_TRUE(client.Exists("/d/" + name)) << name;
            ASSERT_TRUE(client.Delete("/d/" + name)) << name;
        }
        // Seven different contents prove that each listed name led to its own file, and that no
        // file was fetched twice under two names.
        EXPECT_EQ(fetched.size(), wire_names.size());
        // The deletions hit the right files as well, and the second encoding starts from an empty
        // folder.
        EXPECT_TRUE(peer_.FilesUnder("/d").empty());
    }
}

}  // namespace
