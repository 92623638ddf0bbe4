/*
 * Checks that a named mutex has one holder at a time, within a process and between processes, and
 * that its lock file stays in a private folder. Other processes are played by the helper program,
 * whose exit code tells whether it got the mutex: 0 when it did, 3 when it was refused. Holding is
 * tied to the returned object, so the tests release by destroying it or by ending the process that
 * has it.
 */
#include "platform/proc/named_mutex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "helper.h"
#include "platform/proc/process.h"

namespace {

using namespace std::chrono_literals;
using crest::proc::NamedMutex;

// How long a helper may take to start, act and end on a loaded machine.
constexpr auto kHelperDeadline = 120s;

// Returns -1 when the helper did not start or did not end in time, which no test expects, so such
// a failure cannot pass for an answer.
int RunHelper(const std::vector<std::string>& args) {
    auto child = crest::proc::StartHidden(proc_test::HelperPath(), args);
    if (!child || !child->Wait(kHelperDeadline)) return -1;
    return child->exit_code();
}

// The refusal within one process matters: a lock owned per process, as POSIX record locks are,
// would let the second try through.
TEST(NamedMutex, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    NamedMutex::Result result;
    auto first = NamedMutex::TryAcquire("Lectern single", &result);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(result, NamedMutex::Result::kAcquired);
    // Another object in this process, and another process, are refused.
    EXPECT_EQ(NamedMutex::TryAcquire("Lectern single", &result), nullptr);
    EXPECT_EQ(result, NamedMutex::Result::kAlreadyHeld);
    EXPECT_EQ(RunHelper({"mutex", "Lectern single", "0"}), 3);
    // Another name is free.
    EXPECT_EQ(RunHelper({"mutex", "Other", "0"}), 0);
    // Destroying the object is what releases the mutex; the helper run after it must then succeed.
    first.reset();
    EXPECT_EQ(RunHelper({"mutex", "Lectern single", "0"}), 0);
}

TEST(NamedMutex, AHolderThatDiesLeavesTheMutexFree) {
    auto holder = crest::proc::StartHidden(proc_test::HelperPath(), {"mutex", "held", "20000"});
    ASSERT_NE(holder, nullptr);
    // The holder writes its pid into the lock file once it has the lock.
    std::string lock_file = crest::proc::RuntimeFolder() + "/held.lock";
    std::string pid;
    const auto until = std::chrono::steady_clock::now() + kHelperDeadline;
    // Comparing with the full pid passes over a missing file, a half-written number and a pid left
    // by an earlier holder.
    while (pid != std::to_string(holder->pid()) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        std::ifstream in(lock_file);
        std::getline(in, pid);
    }
    ASSERT_EQ(pid, std::to_string(holder->pid())) << "the helper never took the lock";
    NamedMutex::Result result;
    EXPECT_EQ(NamedMutex::TryAcquire("held", &result), nullptr);
    ASSERT_EQ(result, NamedMutex::Result::kAlreadyHeld);
    holder->Terminate();
    // Tried once, without waiting, so the lock has to be free by the time Terminate returns.
    EXPECT_NE(NamedMutex::TryAcquire("held", &result), nullptr);
}

TEST(NamedMutex, LockFilesStayInAPrivateFolderWhateverTheName) {
    NamedMutex::Result result;
    auto mutex = NamedMutex::TryAcquire("../../escape/..", &result);
    ASSERT_NE(mutex, nullptr);
    std::string folder = crest::proc::RuntimeFolder();
    EXPECT_EQ(mutex->path().rfind(folder + "/", 0), 0u);
    // The search starts just past the separator after the folder, so another slash would mean a
    // subfolder or a climb out. Without one, the dots in the name are harmless characters of a
    // file name.
    EXPECT_EQ(mutex->path().find('/', folder.size() + 1), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

}  // namespace
