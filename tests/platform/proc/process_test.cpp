/*
 * Real helper processes are started here, and their exit codes tell what reached them: the
 * arguments, the working folder and the environment. The helper does the checking inside the child
 * and answers with 0 or 1, so a test only waits and compares the code. Waiting with a limit,
 * killing and a failed start are covered as well.
 */
#include "platform/proc/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "helper.h"

namespace {

using crest::proc::StartHidden;
using crest::proc::StartOptions;
using proc_test::HelperPath;
using std::chrono::milliseconds;
// How long a quick child may take to end on a loaded machine.
constexpr auto kExitDeadline = std::chrono::seconds(120);

TEST(StartHidden, WaitsWithALimitAndGivesTheExitCode) {
    auto quick = StartHidden(HelperPath(), {"exit", "7"});
    ASSERT_NE(quick, nullptr);
    ASSERT_TRUE(quick->Wait(kExitDeadline));
    EXPECT_EQ(quick->exit_code(), 7);

    auto slow = StartHidden(HelperPath(), {"sleep", "10000"});
    ASSERT_NE(slow, nullptr);
    // The child sleeps for 10 s, so a 50 ms limit runs out first. Running out neither ends the
    // child nor gives it an exit code, which stays -1 until it has ended.
    EXPECT_FALSE(slow->Wait(milliseconds(50)));
    EXPECT_TRUE(slow->Running());
    EXPECT_EQ(slow->exit_code(), -1);
    EXPECT_TRUE(slow->Terminate());
    // The code is there without another Wait, so Terminate has already collected the child. A
    // second call finds nothing to end and returns false.
    EXPECT_EQ(slow->exit_code(), 128 + SIGKILL);
    EXPECT_FALSE(slow->Terminate());
}

TEST(StartHidden, ArgumentsAreNeverReadByAShell) {
    std::string folder = std::getenv("TMPDIR");
    std::string witness = folder + "/shell-ran";
    // A shell would split at the semicolon and run touch. The helper's code 1 means it got all
    // three arguments and found the value different; with fewer it would have ended with 2.
    auto child = StartHidden(HelperPath(), {"env", "X", "; touch " + witness});
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->Wait(kExitDeadline));
    EXPECT_EQ(child->exit_code(), 1);
    EXPECT_FALSE(std::filesystem::exists(witness));
}

TEST(StartHidden, WorkingFolderAndEnvironment) {
    std::filesystem::path folder = std::filesystem::path(std::getenv("TMPDIR")) / "work";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "marker") << "x";
    StartOptions options;
    options.working_folder = folder.string();
    // The helper looks for "marker" by its relative name, so it succeeds only when started inside
    // the folder.
    auto in_folder = StartHidden(HelperPath(), {"pwd"}, options);
    ASSERT_NE(in_folder, nullptr);
    ASSERT_TRUE(in_folder->Wait(kExitDeadline));
    EXPECT_EQ(in_folder->exit_code(), 0);

    StartOptions env;
    // The helper compares the value byte for byte, so the space and the UTF-8 text must arrive
    // unchanged both in the environment and as an argument.
    env.environment = std::vector<std::string>{"GREETING=你好 world"};
    auto with_env = StartHidden(HelperPath(), {"env", "GREETING", "你好 world"}, env);
    ASSERT_NE(with_env, nullptr);
    ASSERT_TRUE(with_env->Wait(kExitDeadline));
    EXPECT_EQ(with_env->exit_code(), 0);
}

TEST(StartHidden, AMissingProgramIsAnError) {
    std::string error;
    EXPECT_EQ(StartHidden("/nonexistent/program", {}, {}, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/program"), std::string::npos);
}

}  // namespace
