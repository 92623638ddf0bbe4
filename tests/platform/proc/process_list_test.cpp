/*
 * These tests find, count and kill processes by image name, using real children of the test
 * program. The fixture starts sleeping copies of the helper and keeps their handles, so what the
 * name functions report can be checked against each child's own state and exit code. The other
 * tests start nothing: they try the name matching on hand-made entries and look for the running
 * test in the process list.
 */
#include "platform/proc/process_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "helper.h"
#include "platform/proc/process.h"

namespace {

using namespace std::chrono_literals;
// How long a killed child may take to be reapable on a loaded machine.
constexpr auto kExitDeadline = 120s;
using crest::proc::Child;
namespace proc = crest::proc;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

class ByNameTest : public ::testing::Test {
  protected:
    void StartSleepers(int count) {
        for (int i = 0; i < count; ++i) {
            // A sleep of 20000 ms keeps the children alive through the counts; one that ended by
            // itself would exit with 0, not with the kill status checked below.
            children_.push_back(proc::StartHidden(proc_test::HelperPath(), {"sleep", "20000"}));
            ASSERT_NE(children_.back(), nullptr);
        }
    }
    void TearDown() override {
        // Runs after a failed assertion too, so no sleeper is left to disturb later counts by
        // name.
        for (auto& child : children_) child->Terminate();
    }
    std::vector<std::unique_ptr<Child>> children_;
};

TEST_F(ByNameTest, HiddenChildrenAreFoundCountedAndEndedByImageName) {
    StartSleepers(3);
    std::string name = proc_test::HelperName();
    // ".exe" and case do not matter.
    EXPECT_EQ(proc::CountProcessesByName(name), 3);
    EXPECT_EQ(proc::CountProcessesByName(Upper(name) + ".EXE"), 3);
    EXPECT_EQ(proc::CountProcessesByName(proc_test::HelperPattern()), 3);
    EXPECT_EQ(proc::CountProcessesByName(name + "x"), 0);
    std::vector<pid_t> found = proc::FindProcessesByName(name + ".exe");
    ASSERT_EQ(found.size(), 3u);
    // Oldest first: the first one started goes first.
    EXPECT_EQ(found[0], children_[0]->pid());

    EXPECT_TRUE(proc::TerminateProcessByName(Upper(name) + ".exe"));
    EXPECT_TRUE(children_[0]->Wait(kExitDeadline));
    // SIGKILL is 9, so a killed child reports 128 + 9 = 137.
    EXPECT_EQ(children_[0]->exit_code(), 128 + SIGKILL);
    EXPECT_TRUE(children_[1]->Running());
    EXPECT_EQ(proc::CountProcessesByName(name), 2);  // the ended one is no zombie in the count

    // One of the three is already gone, so the call ends the remaining two and returns that
    // number.
    EXPECT_EQ(proc::KillProcessesByName(proc_test::HelperPattern(), true), 2);
    EXPECT_TRUE(children_[1]->Wait(kExitDeadline));
    EXPECT_TRUE(children_[2]->Wait(kExitDeadline));
    EXPECT_EQ(proc::CountProcessesByName(name), 0);
    EXPECT_FALSE(proc::TerminateProcessByName(name));
}

TEST(ImageNames, KeysAndShortNames) {
    EXPECT_EQ(proc::ImageNameKey("Lectern.exe"), "lectern");
    EXPECT_EQ(proc::ImageNameKey("Pub"), "pub");
    // The suffix alone is kept, as cutting it would leave an empty key.
    EXPECT_EQ(proc::ImageNameKey(".exe"), ".exe");
    proc::ProcessEntry script{1, 0, "python3.11", "Pub"};
    EXPECT_TRUE(proc::MatchesImageName(script, "pub.exe"));
    EXPECT_TRUE(proc::MatchesImageName(script, "PYTHON3.11"));
    // The kernel cuts short names at 15 bytes.
    proc::ProcessEntry longname{1, 0, "", "averylongprogra"};
    // The entry has no image name, only a 15-byte short name, so the wanted name matches by its
    // first 15 bytes, "averylongprogra". The 13-byte "averylongprog" below is a mere prefix and
    // must not match.
    EXPECT_TRUE(proc::MatchesImageName(longname, "AVeryLongProgramName.exe"));
    EXPECT_FALSE(proc::MatchesImageName(longname, "averylongprog"));
    EXPECT_FALSE(proc::MatchesImageName(script, ""));
}

TEST(ImageNames, TheListHoldsThisProcess) {
    pid_t self = ::getpid();
    auto list = proc::ListProcesses();
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const proc::ProcessEntry& e) { return e.pid == self; });
    ASSERT_NE(it, list.end());
    EXPECT_EQ(it->image, "platform_proc_test");
}

}  // namespace
