/*
 * Runs the FTP client against a live server whose root folder is on the local disk. A test acts
 * through the client and checks the result in that folder, or prepares files there and reads them
 * through the client, so neither direction is judged by the client alone. One server serves the
 * whole run, and its root is emptied before each fixture test. The last test needs no server and
 * feeds single listing lines to the parser.
 */
#include "platform/net/ftp_client.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;
using crest::harness::FtpFixture;
using crest::harness::ReadFile;
using crest::harness::WriteFile;
using crest::net::FtpAccount;
using crest::net::FtpClient;
using crest::net::FtpSettings;
using crest::net::FtpStatus;

// Registered while globals are initialised, so the server is up before the first test. GoogleTest
// takes ownership and deletes the environment, so the pointer must not be deleted here.
auto* g_ftp = static_cast<FtpFixture*>(::testing::AddGlobalTestEnvironment(new FtpFixture));

class FtpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Empties the root but keeps the folder itself, which the running server goes on serving.
        for (const auto& entry : fs::directory_iterator(g_ftp->root())) fs::remove_all(entry);
    }
    FtpAccount Account() const {
        return {g_ftp->host(), g_ftp->port(), g_ftp->user(), g_ftp->password()};
    }
    FtpClient Client(FtpSettings settings = {}) const { return FtpClient(Account(), settings); }
    // The place on disk of a path on the server, for looking past the client.
    std::string Remote(const std::string& path) const { return g_ftp->root() + "/" + path; }

    crest::harness::TempDir local_;
};

TEST_F(FtpClientTest, UploadsAndDownloadsBinaryFilesWithProgress) {
    std::string bytes;
    // As 7 and 256 have no common factor, the pattern goes through all 256 byte values before it
    // repeats, including zero and both line end characters.
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7 % 256);
    bytes += "\r\n\n\r";  // binary mode: line ends stay as they are
    ASSERT_TRUE(WriteFile(local_.File("in.bin"), bytes));
    fs::create_directory(Remote("Teacher"));

    std::uint64_t last_done = 0;
    const auto client = Client();
    auto result = client.Upload(local_.File("in.bin"), "/Teacher/课件 1.bin",
                                [&](std::uint64_t done, std::uint64_t) {
                                    last_done = done;
                                    // Returning true lets the transfer go on; false would abort
                                    // it, as a later test shows.
                                    return true;
                                });
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(ReadFile(Remote("Teacher/课件 1.bin")), bytes);
    // The last call has to report the full size, so a progress bar reaches its end.
    EXPECT_EQ(last_done, bytes.size());

    std::uint64_t size = 0;
    testing::internal::CaptureStdout();
    // Backslashes are taken as separators here, and the download below leaves out the leading
    // slash; both reach the same file as the path used for the upload.
    ASSERT_TRUE(client.Size("\\Teacher\\课件 1.bin", size));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // the size lines stay inside
    EXPECT_EQ(size, bytes.size());

    result = client.Download("Teacher/课件 1.bin", local_.File("out.bin"));
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(ReadFile(local_.File("out.bin")), bytes);
}

TEST_F(FtpClientTest, ListsFoldersAndFiles) {
    fs::create_directories(Remote("lesson/sub"));
    ASSERT_TRUE(WriteFile(Remote("lesson/a.txt"), "12345"));
    // An empty file with a space and characters beyond ASCII in its name: splitting the listing at
    // spaces would cut the name.
    ASSERT_TRUE(WriteFile(Remote("lesson/名字 b.ppt"), ""));
    const auto client = Client();

    std::vector<std::string> names;
    ASSERT_TRUE(client.ListNames("/lesson", names));
    // The server's order is not part of the check. Strings compare by unsigned bytes, so the name
    // that is not ASCII sorts after the others.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "sub", "名字 b.ppt"}));

    std::vector<crest::net::FtpEntry> entries;
    // The folder is given without a leading slash and with a trailing one, and means the same as
    // "/lesson" above.
    ASSERT_TRUE(client.List("lesson/", entries));
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.txt");
    EXPECT_FALSE(entries[0].is_folder);
    EXPECT_EQ(entries[0].size, 5u);
    EXPECT_EQ(entries[1].name, "sub");
    EXPECT_TRUE(entries[1].is_folder);
    EXPECT_EQ(entries[2].name, "名字 b.ppt");
}

TEST_F(FtpClientTest, MakesAndRemovesFoldersAndDeletesFiles) {
    const auto client = Client();
    ASSERT_TRUE(client.MakeFolder("/t1"));
    ASSERT_TRUE(client.MakeFolder("/t1/课堂资料"));
    EXPECT_TRUE(fs::is_directory(Remote("t1/课堂资料")));
    EXPECT_FALSE(client.MakeFolder("/t1"));  // exists already

    // Put on disk directly, so the folder is not empty when its removal is tried.
    ASSERT_TRUE(WriteFile(Remote("t1/课堂资料/x.doc"), "x"));
    EXPECT_TRUE(client.Exists("/t1/课堂资料/x.doc"));
    // The refusal must leave the folder's contents alone; the next step deletes the file that is
    // still in it.
    EXPECT_EQ(client.RemoveFolder("/t1/课堂资料").status, FtpStatus::kRefused);  // not empty
    ASSERT_TRUE(client.Delete("/t1/课堂资料/x.doc"));
    EXPECT_FALSE(fs::exists(Remote("t1/课堂资料/x.doc")));
    EXPECT_FALSE(client.Exists("/t1/课堂资料/x.doc"));
    // Deleting a file that is gone is a failure and not a silent success.
    EXPECT_FALSE(client.Delete("/t1/课堂资料/x.doc"));
    ASSERT_TRUE(client.RemoveFolder("/t1/课堂资料"));
    EXPECT_FALSE(fs::exists(Remote("t1/课堂资料")));
}

TEST_F(FtpClientTest, UploadCanCreateMissingFolders) {
    ASSERT_TRUE(WriteFile(local_.File("a.txt"), "abc"));
    // With the default settings a missing folder makes the upload fail. The same path succeeds
    // below, where two levels, x and x/y, have to be created.
    EXPECT_FALSE(Client().Upload(local_.File("a.txt"), "/x/y/a.txt"));
    FtpSettings settings;
    settings.create_missing_folders = true;
    ASSERT_TRUE(Client(settings).Upload(local_.File("a.txt"), "/x/y/a.txt"));
    EXPECT_EQ(ReadFile(Remote("x/y/a.txt")), "abc");
}

TEST_F(FtpClientTest, FailuresSayWhatWentWrong) {
    const auto client = Client();
    // The 7 is a marker: a failed query must leave the caller's variable untouched.
    std::uint64_t size = 7;
    EXPECT_EQ(client.Size("/none.bin", size).status, FtpStatus::kNotFound);
    EXPECT_EQ(size, 7u);

    // A failed download leaves the local file as it was.
    ASSERT_TRUE(WriteFile(local_.File("keep.bin"), "mine"));
    const auto missing = client.Download("/none.bin", local_.File("keep.bin"));
    EXPECT_EQ(missing.status, FtpStatus::kNotFound) << missing.message;
    EXPECT_EQ(ReadFile(local_.File("keep.bin")), "mine");
    // The name with .part is where the data would be collected before it replaces the local file;
    // a failure must not leave it lying about.
    EXPECT_FALSE(fs::exists(local_.File("keep.bin.part")));

    EXPECT_EQ(client.Upload(local_.File("absent"), "/a").status, FtpStatus::kLocalFileError);

    FtpAccount wrong = Account();
    // The prefix makes the password wrong whatever the fixture's real one is.
    wrong.password = "not-" + wrong.password;
    const auto denied = FtpClient(wrong).Size("/x", size);
    EXPECT_EQ(denied.status, FtpStatus::kLoginFailed);
    // Messages may end up in logs, so the password must not appear in them.
    EXPECT_EQ(denied.message.find(wrong.password), std::string::npos) << denied.message;

    FtpAccount closed = Account();
    // A port that was just found free has no listener, so the connection is refused.
    closed.port = crest::harness::FreeLoopbackPort();
    EXPECT_EQ(FtpClient(closed).Size("/x", size).status, FtpStatus::kConnectFailed);

    // A path with a line break never reaches the server as a second command.
    EXPECT_EQ(client.Delete("/a\r\nRMD /b").status, FtpStatus::kBadArgument);
    // An account without a host is rejected as a bad argument before any connection is tried.
    EXPECT_EQ(FtpClient({}).Delete("/a").status, FtpStatus::kBadArgument);
}

TEST_F(FtpClientTest, ProgressCallbackCanAbort) {
    // 4 MiB is far more than the 65536 bytes at which the callback gives up, so the abort falls in
    // the middle of the transfer.
    ASSERT_TRUE(WriteFile(Remote("big.bin"), std::string(4 << 20, 'z')));
    const auto result =
        Client().Download("/big.bin", local_.File("big.bin"),
                          [](std::uint64_t done, std::uint64_t) { return done < 65536; });
    EXPECT_EQ(result.status, FtpStatus::kAborted);
    // What had arrived by then must not be left under the final name, where it would pass for a
    // whole file.
    EXPECT_FALSE(fs::exists(local_.File("big.bin")));
}

TEST(FtpListLine, ParsesUnixAndDosForms) {
    // One entry is reused for all lines, so each successful parse has to overwrite what the
    // previous one set.
    crest::net::FtpEntry e;
    ASSERT_TRUE(crest::net::ParseFtpListLine(
        "-rw-r--r--   1 owner    group        1234 Mar 03 10:00 my file.txt", e));
    // The name is the rest of the line after the time, with its spaces.
    EXPECT_EQ(e.name, "my file.txt");
    EXPECT_EQ(e.size, 1234u);
    EXPECT_FALSE(e.is_folder);
    // The older form has a year in place of the time and pads with double spaces; neither may
    // shift the name.
    ASSERT_TRUE(crest::net::ParseFtpListLine("drwxr-xr-x 2 o g 4096 Jan  1  2023 课堂资料", e));
    EXPECT_EQ(e.name, "课堂资料");
    EXPECT_TRUE(e.is_folder);
    ASSERT_TRUE(crest::net::ParseFtpListLine("lrwxrwxrwx 1 o g 4 Jan 1 2023 ln -> target", e));
    // The target of a link is cut off, since the name is what later commands have to use.
    EXPECT_EQ(e.name, "ln");
    ASSERT_TRUE(crest::net::ParseFtpListLine("03-03-24  10:00AM       <DIR>          Lesson 1", e));
    EXPECT_EQ(e.name, "Lesson 1");
    EXPECT_TRUE(e.is_folder);
    ASSERT_TRUE(crest::net::ParseFtpListLine("03-03-24  10:00AM                 77 a.ppt", e));
    EXPECT_EQ(e.size, 77u);
    ASSERT_TRUE(crest::net::ParseFtpListLine(
        "-rw-r--r-- 1 o g 18446744073709551615 Mar 03 10:00 largest", e));
    // The largest value of 64 bits, 2 to the 64th minus 1, is still read; one more is among the
    // lines refused below.
    EXPECT_EQ(e.size, 18446744073709551615u);
    // A size beyond 64 bits or with a sign is a line that cannot be read.
    for (const char* bad : {"total 12", "", "drwxr-xr-x 2 o g 4096 Jan 1 2023 .",
                            "-rw-r--r-- 1 o g big Mar 03 10:00 x", "garbage line here",
                            "-rw-r--r-- 1 o g 1234567890123456789012345 Mar 03 10:00 x",
                            "-rw-r--r-- 1 o g 18446744073709551616 Mar 03 10:00 x",
                            "-rw-r--r-- 1 o g +12 Mar 03 10:00 x",
                            "03-03-24  10:00AM  1234567890123456789012345 a.ppt"}) {
        // The summary line and the entry for the folder itself are refused too, so they do not
        // show up as files in a listing.
        EXPECT_FALSE(crest::net::ParseFtpListLine(bad, e)) << bad;
    }
}

}  // namespace
