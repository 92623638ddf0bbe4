/*
 * Checks the list of network adapters from its three sources: the system, a table set in the
 * process and a table file named by an environment variable. The fake adapters built at the top
 * feed both kinds of table, and the loopback one shows that the filter applies to them as it does
 * to the system list. Both the set table and the variable outlast a test, so the tests that use
 * them put them back before they end. The remaining tests give text straight to the parsers for
 * table files, MAC addresses and the route table.
 */
#include "platform/net/adapters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

namespace net = crest::net;

net::Adapter FakeEthernet() {
    net::Adapter adapter;
    adapter.name = "eth7";
    adapter.description = "Fake Ethernet";
    adapter.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    // Two addresses on one adapter, so that the tests can see that the second one and its own mask
    // are kept.
    adapter.addresses = {{"192.168.1.10", "255.255.255.0"}, {"10.0.0.2", "255.0.0.0"}};
    adapter.gateway = "192.168.1.1";
    return adapter;
}

// Has no MAC, as the system's loopback adapter has none either.
net::Adapter FakeLoopback() {
    net::Adapter adapter;
    adapter.name = "lo";
    adapter.addresses = {{"127.0.0.1", "255.0.0.0"}};
    adapter.loopback = true;
    return adapter;
}

TEST(Adapters, TheSystemListLeavesLoopbackOutUnlessAsked) {
    // The loop may run zero times on a machine with nothing but loopback, so this half makes no
    // demand on the hardware.
    for (const net::Adapter& adapter : net::ListAdapters()) {
        EXPECT_FALSE(adapter.loopback);
        EXPECT_FALSE(adapter.addresses.empty());
    }
    auto all = net::ListAdapters(true);
    auto lo =
        std::find_if(all.begin(), all.end(), [](const net::Adapter& a) { return a.loopback; });
    // Stops here if there is none, because lo is dereferenced below.
    ASSERT_NE(lo, all.end());
    ASSERT_FALSE(lo->addresses.empty());
    EXPECT_EQ(lo->addresses[0].ip, "127.0.0.1");
    EXPECT_EQ(lo->addresses[0].mask, "255.0.0.0");
    EXPECT_TRUE(lo->mac.empty());
}

TEST(Adapters, AFakeTableInThisProcess) {
    net::SetAdapterTableForTesting(std::vector<net::Adapter>{FakeLoopback(), FakeEthernet()});
    auto adapters = net::ListAdapters();
    // The two fakes are in the table, but the loopback one is left out by default, even though it
    // stands first.
    ASSERT_EQ(adapters.size(), 1u);
    EXPECT_EQ(adapters[0].name, "eth7");
    EXPECT_EQ(adapters[0].addresses[1].mask, "255.0.0.0");
    EXPECT_EQ(net::ListAdapters(true).size(), 2u);
    // Clearing the table makes ListAdapters look at its other sources again; the next test depends
    // on that to reach its file.
    net::SetAdapterTableForTesting(std::nullopt);
}

TEST(Adapters, ATableFileThroughTheEnvironment) {
    std::string path = std::string(std::getenv("TMPDIR")) + "/adapters.ini";
    net::Adapter bare;
    bare.name = "wlan0";  // no MAC, no address
    ASSERT_TRUE(net::WriteAdapterTable(path, {FakeLoopback(), FakeEthernet(), bare}));
    ::setenv("CRESTHALL_ADAPTERS", path.c_str(), 1);
    auto adapters = net::ListAdapters();
    ::unsetenv("CRESTHALL_ADAPTERS");
    // Three adapters were written; the loopback one is filtered out, which leaves eth7 and wlan0
    // in file order.
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[0].name, "eth7");
    EXPECT_EQ(adapters[0].description, "Fake Ethernet");
    EXPECT_EQ(net::MacText(adapters[0].mac), "00-1A-2B-3C-4D-5E");
    ASSERT_EQ(adapters[0].addresses.size(), 2u);
    EXPECT_EQ(adapters[0].addresses[0].ip, "192.168.1.10");
    EXPECT_EQ(adapters[0].addresses[0].mask, "255.255.255.0");
    EXPECT_EQ(adapters[0].gateway, "192.168.1.1");
    EXPECT_TRUE(adapters[1].mac.empty());
    ASSERT_EQ(adapters[1].addresses.size(), 1u);
    EXPECT_EQ(adapters[1].addresses[0].ip, "0.0.0.0");

    // An unreadable table lists nothing, as a failed adapter query does.
    ::setenv("CRESTHALL_ADAPTERS", (path + ".missing").c_str(), 1);
    EXPECT_TRUE(net::ListAdapters(true).empty());
    ::unsetenv("CRESTHALL_ADAPTERS");
}

TEST(Adapters, BadTableFilesAreRefused) {
    std::string path = std::string(std::getenv("TMPDIR")) + "/bad.ini";
    // The three texts are a key before any section, a MAC that is cut short and has a digit that
    // is not hex, and an unknown key.
    for (const char* text :
         {"name = eth0\n", "[adapter]\nmac = 00-1G\n", "[adapter]\ncolour = red\n"}) {
        FILE* file = std::fopen(path.c_str(), "w");
        std::fputs(text, file);
        std::fclose(file);
        std::vector<net::Adapter> adapters;
        std::string error;
        EXPECT_FALSE(net::ReadAdapterTable(path, &adapters, &error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Adapters, MacTexts) {
    std::vector<std::uint8_t> mac = {0x00, 0x1a, 0xff, 0x01, 0x02, 0xab};
    EXPECT_EQ(net::MacText(mac), "00-1A-FF-01-02-AB");
    // A zero character as separator means none, and false asks for lower case.
    EXPECT_EQ(net::MacText(mac, '\0', false), "001aff0102ab");
    EXPECT_EQ(net::ParseMac("00:1a:ff:01:02:ab"), mac);
    EXPECT_EQ(net::ParseMac("001AFF0102AB"), mac);
    // Five hex digits do not make whole bytes; a text that cannot be read gives nullopt and not a
    // shorter MAC.
    EXPECT_EQ(net::ParseMac("00-1A-F"), std::nullopt);
    EXPECT_EQ(net::ParseMac(""), std::nullopt);
}

TEST(Adapters, DefaultGatewaysFromTheRouteTable) {
    // The table holds addresses as hex in little-endian order: 0101A8C0 read from its last byte is
    // C0 A8 01 01, or 192.168.1.1. The second row has a destination, so it is no default route,
    // and the third is a default route without a gateway; both are left out.
    const char* route =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
        "wlan0\t00000000\t00000000\t0001\t0\t0\t600\t00000000\t0\t0\t0\n";
    auto gateways = net::ParseDefaultGateways(route);
    ASSERT_EQ(gateways.size(), 1u);
    EXPECT_EQ(gateways[0].first, "eth0");
    EXPECT_EQ(gateways[0].second, "192.168.1.1");
}

}  // namespace
