/*
 * ShellOpen is tested at two depths. In this process a callback takes the place of the opener and
 * records the target; in a child process an environment variable names a script that writes down
 * what it was given. Either way no real browser or file manager is started.
 */
#include "platform/proc/shell_open.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "helper.h"
#include "platform/proc/process.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

TEST(ShellOpen, AnInjectedOpenerSeesTheTarget) {
    std::string seen;
    crest::proc::SetShellOpenerForTesting([&](const std::string& target) {
        seen = target;
        return true;
    });
    EXPECT_TRUE(crest::proc::ShellOpen("http://127.0.0.1/x?a=1&b=2"));
    EXPECT_EQ(seen, "http://127.0.0.1/x?a=1&b=2");
    // The callback would return true, so this false comes from ShellOpen itself refusing an empty
    // target.
    EXPECT_FALSE(crest::proc::ShellOpen(""));
    // The callback refers to the local variable seen, so it must be removed before the test
    // returns.
    crest::proc::SetShellOpenerForTesting(nullptr);
}

// The opener named by the environment gets the target as its one argument,
// in child processes too.
TEST(ShellOpen, TheOpenerProgramGetsOneArgument) {
    fs::path folder = fs::path(std::getenv("TMPDIR")) / "opener";
    fs::create_directories(folder);
    fs::path script = folder / "record-open";
    fs::path record = folder / "opened.txt";
    // The script writes its argument count, a bar and the first argument. The temporary stream
    // closes at the end of the statement, so the script is complete before it is run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string()
                          << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    crest::proc::StartOptions options;
    options.environment =
        std::vector<std::string>{"CRESTHALL_SHELL_OPENER=" + script.string(), "PATH=/usr/bin:/bin"};
    // A shell reading this target would split it at the spaces and the semicolon; passed whole, it
    // gives the count 1.
    auto child = crest::proc::StartHidden(proc_test::HelperPath(),
                                          {"open", "/tmp/a file; rm -rf x"}, options);
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(child->Wait(120s));
    EXPECT_EQ(child->exit_code(), 0);
    std::string text;
    // The opener runs apart from the helper: wait for what it wrote.
    const auto until = std::chrono::steady_clock::now() + 120s;
    // The loop waits for text, not for the file, because the shell creates the file empty before
    // printf fills it.
    while (text.empty() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        std::ifstream in(record);
        std::getline(in, text);
    }
    EXPECT_EQ(text, "1|/tmp/a file; rm -rf x");
}

}  // namespace
