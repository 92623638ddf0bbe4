// The warm office: LibreOffice started ahead with a profile kept for the
// program's life. A conversion goes through it while it waits, the office
// comes back for the next, a conversion cut off ends it, and it leaves no
// process, pipe or folder behind when it is ended, by EndWarmOffice or by
// the program's end.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "harness/run_command.h"
#include "harness/temp_dir.h"
#include "harness/wait_until.h"
#include "office_pipe.h"
#include "platform/office/office_run.h"
#include "platform/office/warm_office.h"
#include "test_decks.h"

namespace crest::office {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kChildEnv = "CREST_WARM_OFFICE_CHILD";

bool Alive(pid_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

bool WaitReady(std::chrono::seconds limit = 120s) {
    return harness::WaitUntil([] { return WarmOfficeNow().ready; }, limit, 50ms);
}

class WarmOfficeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        soffice_ = FindSoffice();
        if (soffice_.empty() || !HasPresentationModule(soffice_))
            GTEST_SKIP() << "LibreOffice with its presentation module is not installed";
    }
    void TearDown() override { EndWarmOffice(); }

    OfficeRun Conversion(const std::string& source, bool* warm) const {
        OfficeRun run;
        run.soffice = soffice_;
        run.source = source;
        run.convertTo = "pdf";
        run.outputExtension = ".pdf";
        run.servedWarm = warm;
        return run;
    }

    crest::harness::TempDir dir_{"warm-office"};
    std::string soffice_;
};

TEST_F(WarmOfficeTest, DecksConvertThroughItAndItComesBackForTheNext) {
    std::string error;
    const std::string deck =
        officetest::MakeDeck(dir_.path(), "three", officetest::SlideColours(3), "pptx", &error);
    ASSERT_FALSE(deck.empty()) << error;
    StartWarmOffice(soffice_);
    ASSERT_TRUE(WaitReady()) << "the warm office did not get ready";
    const WarmOfficeState first = WarmOfficeNow();
    ASSERT_TRUE(Alive(first.pid));
    EXPECT_TRUE(fs::is_directory(fs::path(first.folder) / "profile"));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bool warm = false;
        const pid_t served = WarmOfficeNow().pid;
        ASSERT_TRUE(Alive(served));
        const fs::path pdf = dir_.File("deck" + std::to_string(round) + ".pdf");
        std::string why;
        ASSERT_TRUE(RunConversion(
            Conversion(deck, &warm),
            [&](const fs::path& written, const fs::path&, std::string*) {
                return MoveFileAcross(written, pdf);
            },
            &why))
            << why;
        EXPECT_TRUE(warm);
        EXPECT_GT(fs::file_size(pdf), 0u);
        // The office that served it ends, and another waits for the next deck,
        // with the same profile.
        EXPECT_TRUE(harness::WaitUntil([&] { return !Alive(served); }, 30s, 50ms));
        ASSERT_TRUE(WaitReady());
        EXPECT_NE(WarmOfficeNow().pid, served);
        EXPECT_EQ(WarmOfficeNow().folder, first.folder);
    }
}

TEST_F(WarmOfficeTest, AConversionCutOffEndsTheOfficeThatWasAtIt) {
    // A text long enough that LibreOffice is still at it when it is cut off.
    const std::string notes = dir_.File("notes.txt");
    {
        std::ofstream text(notes);
        for (int i = 0; i < 400000; ++i) text << "第" << i << "行：a line of the lesson notes\n";
    }
    StartWarmOffice(soffice_);
    ASSERT_TRUE(WaitReady());
    const pid_t office = WarmOfficeNow().pid;
    std::atomic<bool> cancel{false};
    bool warm = false;
    std::string why;
    OfficeRun run = Conversion(notes, &warm);
    run.cancel = &cancel;
    std::thread conversion([&] { EXPECT_FALSE(RunConversion(run, {}, &why)); });
    std::this_thread::sleep_for(3s);
    cancel = true;
    conversion.join();
    EXPECT_EQ(why, "转换已取消");
    EXPECT_TRUE(harness::WaitUntil([&] { return !Alive(office); }, 10s, 50ms))
        << "the office that converted the cut-off run still runs";
    ASSERT_TRUE(WaitReady()) << "no warm office after the cut";
    EXPECT_NE(WarmOfficeNow().pid, office);
}

TEST_F(WarmOfficeTest, EndingItLeavesNoProcessPipeOrFolder) {
    StartWarmOffice(soffice_);
    ASSERT_TRUE(WaitReady());
    const WarmOfficeState state = WarmOfficeNow();
    const std::vector<fs::path> pipes = OfficePipesOf(state.pid);
    ASSERT_FALSE(pipes.empty());
    EndWarmOffice();
    EXPECT_FALSE(WarmOfficeNow().started);
    EXPECT_FALSE(Alive(state.pid));
    for (const fs::path& pipe : pipes) EXPECT_FALSE(fs::exists(fs::symlink_status(pipe))) << pipe;
    EXPECT_FALSE(fs::exists(state.folder));
}

// The program ends (std::exit, as the teacher program's exit sequence does)
// with the warm office waiting: the office goes with it. Run in a child.
TEST_F(WarmOfficeTest, ItGoesWithTheProgram) {
    if (std::getenv(kChildEnv) != nullptr) {
        StartWarmOffice(soffice_);
        if (!WaitReady()) std::_Exit(3);
        const WarmOfficeState state = WarmOfficeNow();
        std::printf("office %d %s", static_cast<int>(state.pid), state.folder.c_str());
        for (const fs::path& pipe : OfficePipesOf(state.pid)) std::printf(" %s", pipe.c_str());
        std::printf("\n");
        std::exit(0);
    }
    ::setenv(kChildEnv, "1", 1);
    const auto run = harness::RunCommand(
        {fs::read_symlink("/proc/self/exe").string(), "--gtest_filter=*.ItGoesWithTheProgram"},
        180s);
    ::unsetenv(kChildEnv);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::size_t at = run.output.find("\noffice ");
    ASSERT_NE(at, std::string::npos) << run.output;
    std::istringstream words(run.output.substr(at + 8, run.output.find('\n', at + 1) - at - 8));
    int pid = 0;
    std::string folder, pipe;
    words >> pid >> folder;
    ASSERT_GT(pid, 0) << run.output;
    EXPECT_FALSE(Alive(pid)) << "the warm office outlived its program";
    EXPECT_FALSE(fs::exists(folder));
    int pipes = 0;
    while (words >> pipe) {
        ++pipes;
        EXPECT_FALSE(fs::exists(fs::symlink_status(pipe))) << pipe;
    }
    EXPECT_GT(pipes, 0) << run.output;
}

}  // namespace
}  // namespace crest::office
