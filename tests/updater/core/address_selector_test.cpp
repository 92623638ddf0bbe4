/*
 * Pins down which address and MAC SelectLocalAddress returns for a list of adapters, and what it
 * logs while choosing. Make builds the adapters in memory, so the outcome does not depend on the
 * network cards of the machine running the tests. A table of cases covers the choice; a separate
 * test compares the whole log.
 */
#include "patchpull/address_selector.h"

#include <gtest/gtest.h>

namespace patchpull {
namespace {

using crest::net::Adapter;

// `last` becomes the sixth MAC byte, so the MAC in a result shows which adapter won: 2 comes back
// as 001a2b3c4d02.
Adapter Make(const std::string& name, std::vector<crest::net::AdapterAddress> addresses,
             std::uint8_t last = 1) {
    Adapter adapter;
    adapter.name = name;
    adapter.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, last};
    adapter.addresses = std::move(addresses);
    return adapter;
}

TEST(SelectLocalAddress, ChoosesTheFirstQualifyingAddress) {
    struct Case {
        const char* what;
        std::vector<Adapter> adapters;
        std::string address;
        std::string mac;
    } cases[] = {
        {"link-local listed first is passed over",
         {Make("a", {{"169.254.3.4", "255.255.0.0"}}, 1),
          Make("b", {{"192.168.1.20", "255.255.255.0"}}, 2)},
         "192.168.1.20",
         "001a2b3c4d02"},
        {"an adapter whose only mask ends in 255 gives nothing",
         {Make("a", {{"10.0.0.5", "255.255.255.255"}})},
         "",
         ""},
        {"only 169.254 is excluded, not 169.x",
         {Make("a", {{"169.10.0.5", "255.255.0.0"}})},
         "169.10.0.5",
         "001a2b3c4d01"},
        {"0.0.0.0 and 127.0.0.1 are passed over",
         {Make("a",
               {{"0.0.0.0", "0.0.0.0"}, {"127.0.0.1", "255.0.0.0"}, {"10.1.2.3", "255.0.0.0"}})},
         "10.1.2.3",
         "001a2b3c4d01"},
        {"a mask not starting 255 disqualifies the adapter",
         {Make("a", {{"10.1.2.3", "0.255.255.0"}})},
         "",
         ""},
        {"any of the adapter's masks may qualify it",
         {Make("a", {{"10.1.2.3", "255.255.255.255"}, {"10.1.2.4", "255.255.0.0"}})},
         "10.1.2.3",
         "001a2b3c4d01"},
        {"no adapters", {}, "", ""},
    };
    for (const Case& c : cases) {
        const LocalIdentity identity = SelectLocalAddress(c.adapters);
        EXPECT_EQ(identity.address, c.address) << c.what;
        EXPECT_EQ(identity.mac, c.mac) << c.what;
    }
}

TEST(SelectLocalAddress, LogsEveryAdapterAndTheChoice) {
    std::vector<std::string> lines;
    SelectLocalAddress({Make("eth0", {{"192.168.1.20", "255.255.255.0"}})}, &lines);
    // Comparing whole vectors fixes the order too: numbers count from 1, and the chosen MAC comes
    // before the chosen address.
    EXPECT_EQ(lines, (std::vector<std::string>{"网卡 1 名称：eth0", "网卡 1 MAC地址：001a2b3c4d01",
                                               "网卡 1 IP地址 1：192.168.1.20",
                                               "网卡 1 子网掩码 1：255.255.255.0",
                                               "输出MAC：001a2b3c4d01", "输出IP：192.168.1.20"}));
}

}  // namespace
}  // namespace patchpull
