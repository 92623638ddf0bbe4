/*
 * Checks the XML file that links user ids to MAC addresses, by writing with AppendMacEntry and
 * reading back with ReadMacsOfUser. Each test has a temporary folder of its own in which the file
 * does not exist at first, so either the first append creates it or the test writes raw XML there.
 * Where a test looks at the text itself, it fixes the format on disk as well as the round trip.
 */
#include "shell/mac_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "harness/files.h"
#include "harness/temp_dir.h"
#include "platform/text/codepage.h"

namespace lectern {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;

class MacListTest : public ::testing::Test {
  protected:
    crest::harness::TempDir dir_{"maclist"};
    // Built from dir_, so it has to stay declared after it: members are initialized in the order
    // of their declaration.
    std::string path_ = dir_.File("Mac.xml");
};

TEST_F(MacListTest, AppendToAMissingFileThenRead) {
    ASSERT_TRUE(AppendMacEntry(path_, "T001", "AA-BB-CC-DD-EE-01"));
    const std::string text = ReadFile(path_);
    // Without an XML declaration nothing in the file names its encoding.
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_NE(text.find("<MACs>"), std::string::npos);
    EXPECT_NE(text.find("<MAC name=\"MAC\">"), std::string::npos);
    EXPECT_NE(text.find("\n    <MAC"), std::string::npos) << "saved indented:\n" << text;

    ASSERT_TRUE(AppendMacEntry(path_, "T002", "AA-BB-CC-DD-EE-02"));
    ASSERT_TRUE(AppendMacEntry(path_, "T001", "AA-BB-CC-DD-EE-03"));
    // This pair is already stored; the list read below holds it once, still in first place.
    ASSERT_TRUE(AppendMacEntry(path_, "T001", "AA-BB-CC-DD-EE-01"));
    std::vector<std::string> macs{"stale"};
    ReadMacsOfUser(path_, "T001", macs);
    EXPECT_EQ(macs, (std::vector<std::string>{"AA-BB-CC-DD-EE-01", "AA-BB-CC-DD-EE-03"}));
    // Ids are compared with their case, and the two MACs left in the vector by the read before
    // must go.
    ReadMacsOfUser(path_, "t001", macs);
    EXPECT_TRUE(macs.empty());
}

TEST_F(MacListTest, TextsAreInTheAnsiCodePage) {
    ASSERT_TRUE(AppendMacEntry(path_, "张老师", "AA-01"));
    const std::string text = ReadFile(path_);
    EXPECT_NE(text.find(crest::text::Utf8ToAnsi("张老师")), std::string::npos);
    // The literal is UTF-8, so its bytes must not be in the file, while reading still takes the id
    // in UTF-8.
    EXPECT_EQ(text.find("张老师"), std::string::npos);
    std::vector<std::string> macs;
    ReadMacsOfUser(path_, "张老师", macs);
    EXPECT_EQ(macs, std::vector<std::string>{"AA-01"});
}

TEST_F(MacListTest, ReadingWalksEverySiblingAfterTheFirstMac) {
    // X0 stands before the first MAC element and is passed over. X2 counts although its element is
    // named Tablet, and the last MAC, which has no mac child, gives an empty string instead of
    // being left out.
    WriteFile(path_,
              "<MACs><other><userid>T1</userid><mac>X0</mac></other>"
              "<MAC><userid>T1</userid><mac>X1</mac></MAC>"
              "<Tablet><userid>T1</userid><mac>X2</mac></Tablet>"
              "<MAC><userid>T1</userid></MAC></MACs>");
    std::vector<std::string> macs;
    ReadMacsOfUser(path_, "T1", macs);
    EXPECT_EQ(macs, (std::vector<std::string>{"X1", "X2", ""}));
}

TEST_F(MacListTest, AMalformedFileIsKeptAside) {
    // The closing MACs tag is missing. X1 could be picked out of the text, yet the read below must
    // give nothing.
    const std::string broken = "<MACs><MAC><userid>T1</userid><mac>X1</mac></MAC>";
    WriteFile(path_, broken);
    std::vector<std::string> macs{"stale"};
    ReadMacsOfUser(path_, "T1", macs);
    EXPECT_TRUE(macs.empty());

    // The append starts a new list, so X1 is not carried over; it survives only in the copy
    // checked below.
    ASSERT_TRUE(AppendMacEntry(path_, "T1", "X2"));
    ReadMacsOfUser(path_, "T1", macs);
    EXPECT_EQ(macs, std::vector<std::string>{"X2"});
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
        const std::string name = entry.path().filename().string();
        // Found at position 0 means the name starts with this prefix; what follows it is not
        // checked.
        if (name.rfind("Mac.xml.bad-", 0) == 0) {
            ++kept;
            EXPECT_EQ(ReadFile(entry.path().string()), broken);
        }
    }
    EXPECT_EQ(kept, 1);
}

TEST_F(MacListTest, AppendsFromTwoThreadsLoseNothing) {
    constexpr int kEach = 40;
    auto append = [this](const std::string& user) {
        // The MACs run from A-0 to A-39 and B-0 to B-39, all different, so none can drop out as a
        // duplicate and an append overwritten by the other thread shows as a count below 40.
        for (int i = 0; i < kEach; ++i) AppendMacEntry(path_, user, user + "-" + std::to_string(i));
    };
    std::thread main_thread(append, "A");
    std::thread server_thread(append, "B");
    main_thread.join();
    server_thread.join();
    for (const char* user : {"A", "B"}) {
        std::vector<std::string> macs;
        ReadMacsOfUser(path_, user, macs);
        EXPECT_EQ(macs.size(), static_cast<std::size_t>(kEach)) << user;
    }
}

}  // namespace
}  // namespace lectern
