// The service check's branches on a scripted service manager.

#include <deque>

#include "setup_store.h"
#include "siteprobe/service_check.h"

namespace {

using Vector = std::vector<std::string>;

// A service manager that answers from a script.
class ScriptedServices final : public siteprobe::ServiceControl {
  public:
    // The public fields are the script: a test fills them before the check runs, and reads
    // commands and pauses afterwards.
    bool exists = true;
    std::deque<std::optional<std::uint32_t>> queries;  // answers in order; then the last again
    bool start_accepted = true;
    std::vector<Vector> commands;
    int pauses = 0;

    bool Open(const std::string&) override { return exists; }
    std::optional<std::uint32_t> Query(const std::string&) override {
        // The queue must hold at least one answer. The last one is never removed, so {kStopped}
        // alone means a service that stays stopped however often it is asked.
        auto answer = queries.front();
        if (queries.size() > 1) queries.pop_front();
        return answer;
    }
    // Accepting a start changes no state here; what the service does next is whatever the queries
    // say.
    bool Start(const std::string&) override { return start_accepted; }
    void RunCommand(const std::vector<std::string>& arguments) override {
        // Recorded in order and never run.
        commands.push_back(arguments);
    }
    // Counts and returns at once, so the waiting can be checked without spending the time.
    void Pause(std::chrono::milliseconds) override { ++pauses; }
};

constexpr std::uint32_t kStopped = siteprobe::kServiceStopped;
constexpr std::uint32_t kRunning = siteprobe::kServiceRunning;
constexpr std::uint32_t kPaused = siteprobe::kServicePaused;
// A state that is none of the three above, for the branch that neither starts nor resumes.
constexpr std::uint32_t kStartPending = 2;
// An empty optional, which is how Query reports failure.
const std::optional<std::uint32_t> kFails;

const Vector kConfig = {"sc", "config", "W3SVC", "start=", "auto"};
const Vector kContinue = {"net", "continue", "W3SVC"};

// One path through the check: the first four values after the label, apart from result, load the
// script, and the others are what must come out.
struct Case {
    const char* label;
    bool exists;
    std::vector<std::optional<std::uint32_t>> queries;
    bool start_accepted;
    int result;
    std::string block;
    std::vector<Vector> commands;
    int pauses;  // the pause after the configuration included
};

class ServiceBranchTest : public setup_test::SetupStoreTest,
                          public ::testing::WithParamInterface<Case> {};

// Each case gets a new double and is compared on its return value, its exact text, the commands in
// order and the number of pauses.
TEST_P(ServiceBranchTest, EndsWithItsResultBlockAndCommands) {
    const Case& c = GetParam();
    ScriptedServices services;
    services.exists = c.exists;
    services.queries.assign(c.queries.begin(), c.queries.end());
    services.start_accepted = c.start_accepted;
    const siteprobe::ResultsFile results(results_path());
    EXPECT_EQ(siteprobe::DetectService("W3SVC", services, {}, results), c.result);
    EXPECT_EQ(Results(), c.block);
    EXPECT_EQ(services.commands, c.commands);
    EXPECT_EQ(services.pauses, c.pauses);
}

const std::string kHead = "服务W3SVC";
// Written for a paused service as well as a stopped one, so a service that goes from stopped to
// paused gets it twice.
const std::string kHalted = "处于停止状态 \r\n";

// The configuration command and its pause come first in every case, even for an unknown service,
// so 1 is the lowest pause count. The others are waits for a new state: stopped_started needs one
// (1 + 1 = 2), while stopped_stays gives up after two (1 + 2 = 3). A refused start ends without
// the closing line break that stopped_stays has.
INSTANTIATE_TEST_SUITE_P(
    Branches, ServiceBranchTest,
    ::testing::Values(
        Case{"running", true, {kRunning}, true, 1, kHead + "已启动 \r\n", {kConfig}, 1},
        Case{"unknown", false, {kRunning}, true, 0, "", {kConfig}, 1},
        Case{"first_query_fails", true, {kFails}, true, 0, "", {kConfig}, 1},
        Case{"stopped_started",
             true,
             {kStopped, kStopped, kRunning},
             true,
             1,
             kHead + kHalted + "启动成功 \r\n",
             {kConfig},
             2},
        Case{"start_refused", true, {kStopped}, false, 0, kHead + kHalted, {kConfig}, 1},
        Case{"stopped_stays", true, {kStopped}, true, 0, kHead + kHalted + "\r\n", {kConfig}, 3},
        Case{"stopped_then_paused",
             true,
             {kStopped, kPaused, kPaused, kPaused, kRunning},
             true,
             1,
             kHead + kHalted + kHalted + "恢复服务成功 \r\n",
             {kConfig, kContinue},
             3},
        Case{"paused_resumed",
             true,
             {kPaused, kPaused, kRunning},
             true,
             1,
             kHead + kHalted + "恢复服务成功 \r\n",
             {kConfig, kContinue},
             2},
        Case{"paused_query_keeps_failing",
             true,
             {kPaused, kFails},
             true,
             0,
             kHead + kHalted + "\r\n",
             {kConfig, kContinue},
             3},
        Case{"other_state", true, {kStartPending}, true, 0, kHead + "\r\n", {kConfig}, 1}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
