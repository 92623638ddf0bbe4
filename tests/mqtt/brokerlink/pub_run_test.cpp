/*
 * Drives pub's retry loop with a fake publish and a fake sleep, so that the exit code, the number
 * of tries and the pauses can be compared without a broker or real waiting.
 */
#include "pub/pub_run.h"

#include <gtest/gtest.h>

namespace {

struct PubOutcome {
    int exit_code = 0;
    int calls = 0;
    std::vector<long> sleeps;
};

// Runs the loop with a publish that succeeds from call `succeed_on` (0: never).
PubOutcome RunWith(std::vector<std::string> args, int succeed_on) {
    PubOutcome run;
    brokerlink::Settings settings;
    run.exit_code = pub::RunPub(
        args, settings,
        [&](const char*, const char*, const char*) {
            ++run.calls;
            // The call is counted before the comparison, so 3 fails twice and succeeds on the
            // third call.
            return succeed_on != 0 && run.calls >= succeed_on;
        },
        [&](std::chrono::milliseconds ms) { run.sleeps.push_back(static_cast<long>(ms.count())); });
    return run;
}

TEST(PubRun, RetryTable) {
    const std::vector<std::string> args = {"tcp://127.0.0.1:1", "Tidecast", "{}"};
    struct Case {
        int succeed_on;
        int exit_code;
        int calls;
        std::vector<long> sleeps;
    } cases[] = {
        {1, 1, 1, {200, 50}},
        {3, 1, 3, {200, 200, 200, 50}},
        {0, -1, 7, {200, 200, 200, 200, 200, 200}},
        {7, 1, 7, {200, 200, 200, 200, 200, 200}},  // the seventh try's success counts
    };
    // Success on call 3 gives three pauses of 200 and a closing 50. The seventh call ends the loop
    // with no pause of its own, so both rows with seven calls list six.
    for (const auto& c : cases) {
        PubOutcome run = RunWith(args, c.succeed_on);
        EXPECT_EQ(run.exit_code, c.exit_code) << "succeed_on " << c.succeed_on;
        EXPECT_EQ(run.calls, c.calls) << "succeed_on " << c.succeed_on;
        EXPECT_EQ(run.sleeps, c.sleeps) << "succeed_on " << c.succeed_on;
    }
}

TEST(PubRun, FewerThanThreeArgumentsFailAtOnce) {
    // The fake would succeed on its first call, so -1 can only come from the argument check.
    PubOutcome run = RunWith({"tcp://127.0.0.1:1", "Tidecast"}, 1);
    EXPECT_EQ(run.exit_code, -1);
    EXPECT_EQ(run.calls, 0);
}

}  // namespace
