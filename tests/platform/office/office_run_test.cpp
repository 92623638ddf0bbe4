// LibreOffice runs that are cut off (time limit, cancel, the end of all runs)
// leave nothing behind: not their run folder, and not the single-instance
// pipe that LibreOffice makes in /tmp for the run's profile and removes only
// when it ends by itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "harness/temp_dir.h"
#include "platform/office/office_run.h"

namespace crest::office {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The pipe LibreOffice makes for a profile folder: the digest of the
// profile's file URL in UTF-16, its bytes in hexadecimal without padding.
fs::path PipeOfProfile(const std::string& profile) {
    std::string url = "file://";
    for (const unsigned char c : profile) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    const QString text = QString::fromStdString(url);
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()),
                           static_cast<int>(text.size() * 2));
    std::string name = "OSL_PIPE_" + std::to_string(::getuid()) + "_SingleOfficeIPC_";
    for (const unsigned char byte : QCryptographicHash::hash(utf16, QCryptographicHash::Md5)) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%x", byte);
        name += hex;
    }
    return fs::path("/tmp") / name;
}

class OfficeRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        soffice_ = FindSoffice();
        if (soffice_.empty()) GTEST_SKIP() << "LibreOffice is not installed";
        // The runs' folders where the test finds them.
        const char* tmp = std::getenv("TMPDIR");
        saved_tmp_ = tmp != nullptr ? std::optional<std::string>(tmp) : std::nullopt;
        fs::create_directories(runs_);
        ::setenv("TMPDIR", runs_.c_str(), 1);
        // A text long enough that LibreOffice is still at it when the run is
        // cut off (some 400,000 lines take it about a minute).
        std::ofstream text(source_);
        for (int i = 0; i < 400000; ++i) text << "第" << i << "行：a line of the lesson notes\n";
    }
    void TearDown() override {
        if (saved_tmp_)
            ::setenv("TMPDIR", saved_tmp_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    // The pipe of the run going now, once its folder is there.
    std::optional<fs::path> RunningPipe() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(runs_, ec))
            if (entry.path().filename().string().rfind("crest-office-", 0) == 0)
                return PipeOfProfile((entry.path() / "profile").string());
        return std::nullopt;
    }

    crest::harness::TempDir dir_{"office-run"};
    const std::string runs_ = dir_.File("runs");
    const std::string source_ = dir_.File("notes.txt");
    std::string soffice_;
    std::optional<std::string> saved_tmp_;
};

TEST_F(OfficeRunTest, ARunThatIsCutOffLeavesNeitherItsFolderNorItsPipe) {
    enum class Cut { kTimeLimit, kCancel, kEndOfAllRuns };
    const struct {
        Cut cut;
        const char* why;
    } cases[] = {
        {Cut::kTimeLimit, "转换超时"},
        {Cut::kCancel, "转换已取消"},
        {Cut::kEndOfAllRuns, "转换已取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        std::atomic<bool> cancel{false};
        OfficeRun run;
        run.soffice = soffice_;
        run.source = source_;
        run.convertTo = "pdf";
        run.outputExtension = ".pdf";
        run.timeLimit = c.cut == Cut::kTimeLimit ? 20s : 300s;
        run.cancel = &cancel;
        std::string why;
        std::atomic<bool> done{false};
        std::thread conversion([&] {
            EXPECT_FALSE(RunConversion(run, {}, &why));
            done = true;
        });
        // Watch the pipe come; the cut follows once it is there.
        std::optional<fs::path> pipe;
        bool seen = false;
        const auto deadline = std::chrono::steady_clock::now() + 240s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            if (!pipe) pipe = RunningPipe();
            if (pipe && fs::is_socket(*pipe)) {
                seen = true;
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        if (c.cut == Cut::kCancel) cancel = true;
        if (c.cut == Cut::kEndOfAllRuns) EndRunningConversions();
        if (!seen) cancel = true;  // the test's own failure: do not wait out the minute
        conversion.join();
        ASSERT_TRUE(seen) << "LibreOffice made no pipe for the run's profile";
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(fs::exists(fs::symlink_status(*pipe))) << pipe->string();
        EXPECT_TRUE(fs::is_empty(runs_)) << "the run folder stayed";
    }
}

}  // namespace
}  // namespace crest::office
