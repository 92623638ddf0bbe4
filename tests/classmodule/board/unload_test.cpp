// libdeskpanel.so with its log started, unloaded or not, in a process that
// ends through std::exit: the way out touches no freed memory. The child runs
// under valgrind where it is installed: a read of freed memory at exit rarely
// crashes by itself, and the reads in question happen inside the system's
// logging library, which AddressSanitizer does not instrument (the ASan build
// runs the child bare and checks the library's own code on the way out).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "deskpanel/exports.h"
#include "harness/files.h"
#include "harness/run_command.h"
#include "harness/temp_dir.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

bool HaveValgrind() { return crest::harness::RunCommand({"valgrind", "--version"}).exit_code == 0; }

class DeskpanelUnload : public ::testing::TestWithParam<const char*> {};

TEST_P(DeskpanelUnload, TheProcessEndsCleanlyWithTheLogStarted) {
    const char* program_dir = std::getenv("CRESTHALL_PROGRAM_DIR");
    ASSERT_NE(program_dir, nullptr);
    crest::harness::TempDir logs("dpunload");
    std::vector<std::string> argv;
    if (!kSanitized && HaveValgrind())
        argv = {"valgrind", "-q", "--error-exitcode=99", "--leak-check=no",
                std::string("--suppressions=") + UNLOAD_SUPPRESSIONS};
    argv.insert(argv.end(), {UNLOAD_CHILD, std::string(program_dir) + "/" + kDeskpanelLibrary,
                             logs.path(), GetParam()});
    const auto result = crest::harness::RunCommand(argv, std::chrono::minutes(3));
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_code, 0) << result.output;
    // The log was really started, so its logger was there to be dropped.
    std::string text;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(logs.File("Develop/logs"), ec))
        text += crest::harness::ReadFile(entry.path().string());
    EXPECT_NE(text.find("spdlog初始化成功！"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(UnloadedOrKept, DeskpanelUnload, ::testing::Values("unload", "keep"));

}  // namespace
}  // namespace deskpanel
