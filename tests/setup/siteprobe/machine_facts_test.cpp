// Facts about the machine: parsing of the system's texts, the network from
// the adapters' table, memory and the system disk.

#include <filesystem>

#include "platform/net/adapters.h"
#include "setup_store.h"
#include "siteprobe/machine_facts.h"

namespace {

using siteprobe::ResultsFile;

// Checks CPU type and speed from strings passed in, the network state from a substituted adapter
// table, and memory and disk on the machine that runs the tests. Only the first two have fixed
// expected values. For memory and disk the returned value is matched with the text that the same
// call appended to the results file.
TEST(CpuFacts, NamesAndSpeedsFromTheSystemTexts) {
    EXPECT_STREQ(siteprobe::CpuTypeName("x86_64"), "Intel Pentium");
    EXPECT_STREQ(siteprobe::CpuTypeName("i686"), "Intel Pentium");
    EXPECT_STREQ(siteprobe::CpuTypeName("i486"), "Intel 486");
    EXPECT_STREQ(siteprobe::CpuTypeName("i386"), "Intel 386");
    EXPECT_STREQ(siteprobe::CpuTypeName("aarch64"), "Unknown");

    const std::string cpuinfo = "processor\t: 0\ncpu family\t: 6\ncpu MHz\t\t: 2394.456\n";
    // The first text is in kHz and wins over the second: 3600000 / 1000 = 3600.
    EXPECT_EQ(siteprobe::CpuMhzFromTexts("3600000\n", cpuinfo), 3600u);
    // With no first text the "cpu MHz" line counts, and 2394.456 loses its fraction.
    EXPECT_EQ(siteprobe::CpuMhzFromTexts("", cpuinfo), 2394u);
    EXPECT_EQ(siteprobe::CpuMhzFromTexts("", "processor : 0\n"), std::nullopt);
    // Unreadable numbers give no value, not a speed of 0.
    EXPECT_EQ(siteprobe::CpuMhzFromTexts("garbage", "cpu MHz : none\n"), std::nullopt);
}

using MachineFactsTest = setup_test::SetupStoreTest;

TEST_F(MachineFactsTest, TheNetworkIsAnAdapterThatIsUpWithAnAddress) {
    using crest::net::Adapter;
    const ResultsFile results(results_path());
    // Has a real address, yet loopback must not count as a network.
    Adapter loopback{"lo", "lo", {}, {{"127.0.0.1", "255.0.0.0"}}, "0.0.0.0", true};
    Adapter unaddressed{"fake1", "fake1", {1, 2, 3, 4, 5, 6}, {{"0.0.0.0", "0.0.0.0"}}};
    Adapter lan{"fake0", "fake0", {1, 2, 3, 4, 5, 7}, {{"192.168.5.20", "255.255.255.0"}}};

    crest::net::SetAdapterTableForTesting(std::vector<Adapter>{loopback, unaddressed});
    EXPECT_EQ(siteprobe::InternetConnectedState(results), 0);
    crest::net::SetAdapterTableForTesting(std::vector<Adapter>{loopback, unaddressed, lan});
    EXPECT_EQ(siteprobe::InternetConnectedState(results), 1);
    // Takes the substituted table away again, since it is not part of the fixture and would
    // outlive this test.
    crest::net::SetAdapterTableForTesting(std::nullopt);
    EXPECT_EQ(Results(),
              "网络连接状态：\r\n网络未连接\r\n\r\n网络连接状态：\r\n网络已连接：LAN\r\n\r\n");
}

TEST_F(MachineFactsTest, MemoryIsCountedInSixtyFourBits) {
    const ResultsFile results(results_path());
    const unsigned long mb = siteprobe::GetMemory(results);
    EXPECT_GT(mb, 0u);
    EXPECT_EQ(Results(), "内存：" + std::to_string(mb) + "MB \r\n\r\n");
}

TEST_F(MachineFactsTest, TheSystemDiskGivesTheSameTextTwice) {
    const ResultsFile results(results_path());
    const std::string first = siteprobe::GetSystemDiskInfo(system_folder(), results);
    const std::string second = siteprobe::GetSystemDiskInfo(system_folder(), results);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(Results().find("系统盘可用空间：" + first + "GB \r\n\r\n"), std::string::npos);

    // Emptied so that the last check proves the failed call wrote nothing.
    ClearResults();
    EXPECT_EQ(siteprobe::GetSystemDiskInfo(system_folder() + "/missing", results), "");
    EXPECT_EQ(Results(), "");
}

}  // namespace
