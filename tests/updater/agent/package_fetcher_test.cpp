/*
 * Checks how packages and signatures are fetched over FTP and when a local copy may stand in for a
 * transfer. FetchFile looks the file up on the server, compares its size with the local file and
 * then either keeps that file or downloads; FetchSmall also hands the bytes back. The fixture's
 * tests use a working server, and two further tests use a scripted one with odd size answers and
 * one that stalls. Outcomes are read from the status, the files on disk and the lines passed to
 * the log callback.
 */
#include "patchpull/package_fetcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "ftppeer/scripted_ftp_server.h"
#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/ftp_fixture.h"
#include "harness/temp_dir.h"
#include "stall_server.h"

namespace patchpull {
namespace {

namespace harness = crest::harness;

class PackageFetcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ftp_.Start()) << ftp_.error();
        std::filesystem::create_directories(ftp_.root() + "/update");
        ASSERT_TRUE(harness::WriteFile(ftp_.root() + "/update/pkg.run", package_));
        // The prefix ends in a slash, so tests append the bare file name to it.
        account_ = {ftp_.Url("update/"), ftp_.user(), ftp_.password()};
    }

    // The callback writes into the fixture's log_, so the lines of successive fetchers in one test
    // pile up there, and a fetcher must not outlive the fixture.
    PackageFetcher Fetcher(FetchSettings settings = {}) {
        return PackageFetcher(settings, [this](const std::string& line) { log_.push_back(line); });
    }
    // Searches everything logged so far, so a line from an earlier fetch matches too unless log_
    // is cleared in between.
    bool Logged(const std::string& fragment) const {
        for (const std::string& line : log_)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    harness::FtpFixture ftp_;
    harness::TempDir local_;
    // 5003 bytes with a distinct tail, so a copy cut short or missing its last block does not
    // compare equal.
    std::string package_ = std::string(5000, 'p') + "end";
    FtpCredentials account_;
    std::vector<std::string> log_;
};

TEST_F(PackageFetcherTest, DownloadsThePackageAndLogsEachStep) {
    const std::string local = local_.File("pkg.run");
    EXPECT_EQ(Fetcher().FetchFile(account_.url_prefix + "pkg.run", account_, local),
              FetchStatus::kOk);
    EXPECT_EQ(harness::ReadFile(local), package_);
    // Compares the whole list: a missing, extra or reordered line fails the test.
    EXPECT_EQ(log_, (std::vector<std::string>{"记录日志：开始下载文件", "记录日志：查找文件成功",
                                              "记录日志：开始下载", "记录日志：下载成功"}));
}

TEST_F(PackageFetcherTest, FileOfTheServersSizeIsKeptWithoutTransfer) {
    const std::string local = local_.File("pkg.run");
    // Same length but other content. The file is kept all the same, which shows that size alone
    // decides and that kOk does not vouch for the bytes.
    const std::string same_size(package_.size(), 'L');
    ASSERT_TRUE(harness::WriteFile(local, same_size));
    EXPECT_EQ(Fetcher().FetchFile(account_.url_prefix + "pkg.run", account_, local),
              FetchStatus::kOk);
    EXPECT_EQ(harness::ReadFile(local), same_size);
    EXPECT_TRUE(Logged("本地文件已存在，直接返回成功"));

    // Any other size is replaced.
    ASSERT_TRUE(harness::WriteFile(local, "short"));
    // 5 bytes against 5003: the old content is overwritten, neither kept nor continued.
    EXPECT_EQ(Fetcher().FetchFile(account_.url_prefix + "pkg.run", account_, local),
              FetchStatus::kOk);
    EXPECT_EQ(harness::ReadFile(local), package_);
}

TEST_F(PackageFetcherTest, MissingFileAndBadLoginAreReportedWithoutThePassword) {
    const std::string local = local_.File("x.run");
    EXPECT_EQ(Fetcher().FetchFile(account_.url_prefix + "nothere.run", account_, local),
              FetchStatus::kNotFound);
    EXPECT_TRUE(Logged("记录日志：查找文件失败"));

    // Drops the lines of the first fetch, so the checks below see only the failed login.
    log_.clear();
    FtpCredentials wrong = account_;
    // An unusual text, so that finding it in a log line could only mean the password leaked.
    wrong.password = "Wr0ngPassw0rd";
    EXPECT_EQ(Fetcher().FetchFile(account_.url_prefix + "pkg.run", wrong, local),
              FetchStatus::kFailed);
    EXPECT_TRUE(Logged("FTP发生错误："));
    for (const std::string& line : log_) EXPECT_EQ(line.find("Wr0ngPassw0rd"), std::string::npos);
    // Both failed fetches used this path, and neither may leave a file there, not even an empty
    // one.
    EXPECT_FALSE(std::filesystem::exists(local));
}

TEST_F(PackageFetcherTest, SignatureIsFetchedAfreshEveryTime) {
    ASSERT_TRUE(harness::WriteFile(ftp_.root() + "/update/pkg.run.sig", std::string(64, 's')));
    std::string bytes;
    const std::string scratch = local_.File("pkg.run.sig");
    // The old scratch file has the server's size, 64 bytes, which FetchFile would accept as
    // already present. Reusing it here would pair a new package with an outdated signature.
    ASSERT_TRUE(harness::WriteFile(scratch, std::string(64, 'o')));
    EXPECT_EQ(Fetcher().FetchSmall(account_.url_prefix + "pkg.run.sig", account_, scratch, &bytes),
              FetchStatus::kOk);
    EXPECT_EQ(bytes, std::string(64, 's'));
    // Whatever lies at the scratch path from before must not hide that the server has no such
    // file.
    EXPECT_EQ(Fetcher().FetchSmall(account_.url_prefix + "none.sig", account_, scratch, &bytes),
              FetchStatus::kNotFound);
}

TEST(PackageFetcherSize, ASizeAnswerThatIsNoByteCountMeansDownload) {
    ftppeer::ScriptedFtpServer peer;
    ASSERT_TRUE(peer.Start(harness::FreeLoopbackPort(), harness::FreeLoopbackPort()));
    harness::TempDir local;
    const FtpCredentials account{"ftp://127.0.0.1:" + std::to_string(peer.port()) + "/update/",
                                 peer.options().user, peer.options().password};
    // A negative number, no digits at all, and digits followed by other text.
    for (const char* reply : {"213 -1", "213 ", "213 1x"}) {
        peer.PutFile("/update/pkg.run", {.content = "package bytes", .size_reply = reply});
        // Empty, and of the size a lax reading of the answer would give.
        for (const char* stale : {"", "x"}) {
            // A lax parser would read "213 " as 0 and "213 1x" as 1, which are the sizes of the
            // two stale files. It would then keep the stale file instead of fetching the 13 bytes.
            ASSERT_TRUE(harness::WriteFile(local.File("pkg.run"), stale));
            std::vector<std::string> log;
            PackageFetcher fetcher({}, [&](const std::string& line) { log.push_back(line); });
            EXPECT_EQ(
                fetcher.FetchFile(account.url_prefix + "pkg.run", account, local.File("pkg.run")),
                FetchStatus::kOk)
                << reply;
            EXPECT_EQ(harness::ReadFile(local.File("pkg.run")), "package bytes") << reply;
            // The last line tells a real transfer from a kept file, which ends with a different
            // message although both return kOk.
            EXPECT_EQ(log.back(), "记录日志：下载成功") << reply;
        }
    }
}

TEST(PackageFetcherStall, StalledServerFailsTheAttemptAfterTheStallTime) {
    patchpull_test::StallServer stalled;
    harness::TempDir local;
    std::vector<std::string> log;
    FetchSettings settings;
    // Both timeouts are set, as the server may stall the fetch while connecting or later.
    settings.connect_timeout = std::chrono::milliseconds(500);
    settings.stall_timeout = std::chrono::milliseconds(500);
    PackageFetcher fetcher(settings, [&](const std::string& line) { log.push_back(line); });
    const FtpCredentials account{"ftp://127.0.0.1:" + std::to_string(stalled.port()) + "/u/",
                                 "user", "pw"};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fetcher.FetchFile(account.url_prefix + "pkg.run", account, local.File("pkg.run")),
              FetchStatus::kFailed);
    // Far above the two 500 ms timeouts, so a loaded machine passes while a fetch that hangs on
    // fails. The steady clock is not affected by changes to the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Shows that the connection was accepted, so the failure is not just a refused port.
    EXPECT_GE(stalled.accepted(), 1);
    // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
    // logged.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("FTP发生错误："), std::string::npos);
}

}  // namespace
}  // namespace patchpull
