/*
 * Checks how the computer's own IP and MAC are picked from its network adapters. One test runs
 * hand-made adapter lists through ChooseLocalAddress and compares the returned pair. The other
 * plants a table of adapters, calls GetLocalIpAndMac and reads the answer from the globals
 * g_strLocalIP and g_strLocalMac. The planted table outlives a single call, so the test has to
 * take it away again at its end.
 */
#include "shell/local_address.h"

#include <gtest/gtest.h>

#include "shell/startup_globals.h"

namespace lectern {
namespace {

AdapterInfo Adapter(const std::string& mac, std::vector<std::string> ips,
                    std::vector<std::string> masks) {
    AdapterInfo a;
    a.MacText = mac;
    a.IpAddresses = std::move(ips);
    a.IpMasks = std::move(masks);
    return a;
}

TEST(ChooseLocalAddressTest, Rules) {
    struct Case {
        const char* name;
        std::vector<AdapterInfo> adapters;
        std::string ip, mac;
    };
    // An empty ip and mac mean that no adapter qualified. In the last row "10.1" has two parts
    // instead of four, so the third text wins, although the adapter lists only one mask.
    const std::vector<Case> cases = {
        {"only loopback and link-local",
         {Adapter("AA", {"127.0.0.1"}, {"255.0.0.0"}),
          Adapter("BB", {"169.254.3.4"}, {"255.255.0.0"})},
         "",
         ""},
        {"a host mask does not pass, the next adapter does",
         {Adapter("AA", {"10.8.0.2"}, {"255.255.255.255"}),
          Adapter("BB", {"192.168.1.10"}, {"255.255.255.0"})},
         "192.168.1.10",
         "BB"},
        {"any mask of the adapter passes for its first address",
         {Adapter("AA", {"10.0.0.5", "192.168.1.7"}, {"255.255.255.255", "255.255.0.0"})},
         "10.0.0.5",
         "AA"},
        {"a mask not starting with 255 fails", {Adapter("AA", {"10.0.0.5"}, {"0.0.0.0"})}, "", ""},
        {"0.0.0.0 and texts of another shape are skipped",
         {Adapter("AA", {"0.0.0.0", "10.1", "10.1.2.3"}, {"255.0.0.0"})},
         "10.1.2.3",
         "AA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LocalAddress chosen = ChooseLocalAddress(c.adapters);
        EXPECT_EQ(chosen.ip, c.ip);
        EXPECT_EQ(chosen.mac, c.mac);
    }
}

TEST(GetLocalIpAndMacTest, FromTheAdapterTable) {
    crest::net::Adapter virt;
    virt.name = "tun0";
    virt.mac = {};
    virt.addresses = {{"10.8.0.2", "255.255.255.255"}};
    crest::net::Adapter wired;
    wired.name = "eth0";
    wired.mac = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
    wired.addresses = {{"192.168.1.10", "255.255.255.0"}};
    // The tunnel comes first on purpose: the wired address can only be the result if the host mask
    // made the search go on.
    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{virt, wired});
    EXPECT_TRUE(GetLocalIpAndMac());
    EXPECT_EQ(g_strLocalIP, "192.168.1.10");
    EXPECT_EQ(g_strLocalMac, "00-1A-2B-3C-4D-5E");

    std::vector<AdapterInfo> listed;
    GetAdapterList(listed);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1].Gateways, std::vector<std::string>{"0.0.0.0"});

    crest::net::SetAdapterTableForTesting(std::vector<crest::net::Adapter>{virt});
    // The globals still hold the wired adapter's values here, so a failing call has to clear them.
    EXPECT_FALSE(GetLocalIpAndMac());
    EXPECT_EQ(g_strLocalIP, "");
    EXPECT_EQ(g_strLocalMac, "");
    crest::net::SetAdapterTableForTesting(std::nullopt);
}

}  // namespace
}  // namespace lectern
