#include "dirsweep/folder_remover.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;
using dirsweep::ErrorLog;
using dirsweep::FolderRemover;
using dirsweep::SweepResult;

namespace {

class DirsweepTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("sweep-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "logs");
        log_ = std::make_unique<ErrorLog>((root_ / "logs").string(), [] {
            return std::chrono::system_clock::from_time_t(1767225600);  // 2026-01-01 UTC
        });
    }
    void TearDown() override {
        for (auto& p :
             fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied))
            if (!p.is_symlink())
                fs::permissions(p.path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }
    static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
    std::string LogText() const {
        std::ifstream in(log_->PathForNow());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path root_;
    std::unique_ptr<ErrorLog> log_;
};

TEST_F(DirsweepTest, ReadOnlyNestedTreeIsRemovedWhole) {
    fs::path tree = root_ / "Teacher";
    fs::create_directories(tree / "sub" / "deeper");
    Touch(tree / "sub" / ".hidden");
    Touch(tree / "sub" / "deeper" / "file.txt");
    chmod((tree / "sub" / ".hidden").c_str(), 0400);
    // Unlinking needs write permission on the parent folder, so 0500 here blocks the removal of
    // ".hidden" and "deeper" until the remover changes it.
    chmod((tree / "sub").c_str(), 0500);
    FolderRemover remover(*log_);
    EXPECT_EQ(remover.Remove(tree.string() + "/"), SweepResult::kRemoved);
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(LogText(), "");
}

TEST_F(DirsweepTest, MoreThan300SubfoldersLeavesTheRestAndReportsPartial) {
    fs::path tree = root_ / "many";
    // One more than the 300 that are handled: 300 go and 1 stays. Which one stays depends on the
    // listing order, so only the number left is checked.
    for (int i = 0; i < 301; ++i) fs::create_directories(tree / ("d" + std::to_string(i)));
    FolderRemover remover(*log_);
    EXPECT_EQ(remover.Remove(tree.string()), SweepResult::kPartial);
    // Stops the test here, as directory_iterator throws on a missing folder.
    ASSERT_TRUE(fs::exists(tree));
    EXPECT_EQ(std::distance(fs::directory_iterator(tree), fs::directory_iterator()), 1);
    EXPECT_NE(LogText().find("too many sub-folders"), std::string::npos);
}

TEST_F(DirsweepTest, SymbolicLinkOutOfTheTreeIsRemovedNotFollowed) {
    fs::path outside = root_ / "outside";
    fs::create_directories(outside);
    Touch(outside / "keep.txt");
    fs::path tree = root_ / "tree";
    fs::create_directories(tree);
    fs::create_directory_symlink(outside, tree / "escape");
    fs::create_symlink(outside / "keep.txt", tree / "file-link");
    FolderRemover remover(*log_);
    EXPECT_EQ(remover.Remove(tree.string()), SweepResult::kRemoved);
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(DirsweepTest, TargetsThatAreNeverDeleted) {
    EXPECT_TRUE(dirsweep::IsForbiddenTarget(""));
    EXPECT_TRUE(dirsweep::IsForbiddenTarget("/"));
    // Names the root only once ".." is resolved, so comparing the text with "/" would not catch
    // it.
    EXPECT_TRUE(dirsweep::IsForbiddenTarget("/usr/.."));
    EXPECT_FALSE(dirsweep::IsForbiddenTarget(root_.string()));
    EXPECT_FALSE(dirsweep::IsForbiddenTarget((root_ / "missing").string()));
}

// The text passes through the shell, which splits it at blanks and strips one level of quotes.
// Returns -1 if the program did not exit normally, for example when a signal ended it.
int RunProgram(const std::string& args) {
    const char* bin = std::getenv("DIRSWEEP_BIN");
    int status = std::system((std::string(bin) + " " + args).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DirsweepTest, ProgramExitCodesAndArgumentText) {
    fs::path tree = root_ / "a b";
    fs::create_directories(tree / "x");
    // A quoted text names no folder (the quotes stay), so nothing is deleted.
    EXPECT_EQ(RunProgram("'\"" + tree.string() + "\"'"), 0);
    EXPECT_TRUE(fs::exists(tree));
    // Split at the blank by the shell: the arguments are joined again.
    // Two trailing separators are both dropped.
    EXPECT_EQ(RunProgram(root_.string() + "/a b//"), 0);
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_EQ(RunProgram((root_ / "missing").string()), 0);
    // Exit code 2 marks a refused target, here none at all and the root. A missing folder gives 0,
    // like a removed one.
    EXPECT_EQ(RunProgram(""), 2);
    EXPECT_EQ(RunProgram("'/'"), 2);
}

TEST(DirsweepLog, NameHoldsAValidDateAndLinesTheirParts) {
    fs::path dir = fs::temp_directory_path() / ("sweeplog-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Noon UTC, 43200 seconds after midnight, so the local date is still 2026-01-01 from UTC-12 to
    // just short of UTC+12.
    ErrorLog log(dir.string(), [] { return std::chrono::system_clock::from_time_t(1767268800); });
    log.Write(5, "SubMain", "boom");
    std::string path = log.PathForNow();
    EXPECT_NE(path.find("ErrMessage(2026-01-01).log"), std::string::npos);
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find(" Error:5 SubMain->boom"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
