/*
 * Exercises the client table on its own, without sockets. Each case adds connections with an id
 * and a peer address, registers some of them, and checks the table's answers: which registrations
 * it accepts, whom a broadcast reaches, and which unregistered connection is the oldest.
 */
#include <gtest/gtest.h>

#include "comm/client_table.h"

namespace crest::comm {
namespace {

TEST(ClientTable, RegistrationTable) {
    // Each step: a connection registers an address; what the table says and
    // which older connection it pushes out.
    struct Step {
        ConnectionId id;
        const char* address;
        RegisterOutcome outcome;
        std::optional<ConnectionId> replaced;
    };
    ClientTable table;
    table.Add(1, 11, "10.0.0.5");
    table.Add(2, 12, "10.0.0.5");  // the same student reconnecting
    table.Add(3, 13, "10.0.0.6");
    // The steps share one table, so their order matters: the third can push out 1 only because the
    // first registered it, and the last shows that 3, refused twice, can still register under its
    // own address.
    const Step steps[] = {
        {1, "10.0.0.5", RegisterOutcome::kRegistered, std::nullopt},
        {1, "10.0.0.5", RegisterOutcome::kRegistered, std::nullopt},       // again: no change
        {2, "10.0.0.5", RegisterOutcome::kRegistered, 1},                  // replaces the first
        {3, "10.0.0.5", RegisterOutcome::kAddressMismatch, std::nullopt},  // not its address
        {3, "", RegisterOutcome::kAddressMismatch, std::nullopt},
        {9, "10.0.0.9", RegisterOutcome::kUnknownConnection, std::nullopt},
        {3, "10.0.0.6", RegisterOutcome::kRegistered, std::nullopt},
    };
    for (const auto& step : steps) {
        const auto result = table.Register(step.id, step.address);
        EXPECT_EQ(result.outcome, step.outcome) << step.id << " " << step.address;
        // Stops the test on a difference, so the dereference below is reached only when both sides
        // hold a value.
        ASSERT_EQ(result.replaced.has_value(), step.replaced.has_value()) << step.id;
        if (step.replaced) {
            EXPECT_EQ(result.replaced->id, *step.replaced);
        }
    }
    // Three were added and 1 was pushed out by 2, which leaves 2 and 3; the refused id 9 added no
    // entry.
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.FindByAddress("10.0.0.5")->id, 2u);
    EXPECT_EQ(table.FindByAddress("10.0.0.6")->id, 3u);
}

TEST(ClientTable, BroadcastSkipsTheTabletAndUnregisteredOnlyWithoutOne) {
    ClientTable table;
    table.Add(1, 11, "10.0.0.5");
    table.Add(2, 12, "10.0.0.9");
    table.Add(3, 13, "10.0.0.7");  // never registers
    table.Register(1, "10.0.0.5");
    table.Register(2, "10.0.0.9");
    // With no tablet address only registered connections are targets, so 3 is left out. With one
    // given, 2 is skipped for having that address and 3 is included although it never registered.
    EXPECT_EQ(table.BroadcastTargets(""), (std::vector<ConnectionId>{1, 2}));
    EXPECT_EQ(table.BroadcastTargets("10.0.0.9"), (std::vector<ConnectionId>{1, 3}));
}

TEST(ClientTable, OldestUnregisteredIsTheFirstAcceptedThatHasNot) {
    ClientTable table;
    EXPECT_EQ(table.OldestUnregistered(), std::nullopt);
    table.Add(4, 14, "10.0.0.5");
    table.Add(7, 17, "10.0.0.6");
    table.Add(9, 19, "10.0.0.7");
    EXPECT_EQ(table.OldestUnregistered(), 4u);
    table.Register(4, "10.0.0.5");
    EXPECT_EQ(table.OldestUnregistered(), 7u);
    table.Remove(7);
    EXPECT_EQ(table.OldestUnregistered(), 9u);
    table.Register(9, "10.0.0.7");
    EXPECT_EQ(table.OldestUnregistered(), std::nullopt);
}

}  // namespace
}  // namespace crest::comm
