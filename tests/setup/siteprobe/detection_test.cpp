// The software detections: registry contents set by the test, the result and
// the results file's bytes compared exactly.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

// Checks that each software detection turns given registry values into the right return code and
// the right text block in the results file. Cases() builds a table pairing registry values with a
// detection function, its code and the expected bytes, and one parameterized test writes the
// values, calls the function and compares both outcomes. Three further tests call the detections
// directly to cover the file itself: appending, a path that cannot be written, and a folder not
// there yet.
constexpr const char* kInetStp = "SOFTWARE\\Microsoft\\InetStp";
constexpr const char* kAspNet = "SOFTWARE\\Microsoft\\ASP.NET";
constexpr const char* kNetUninstall =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\uninstall\\Microsoft .NET Framework 3.5 SP1";
constexpr const char* kNetSetup = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v3.5";
// Wow6432Node is where 64-bit Windows keeps the registry entries of 32-bit programs.
constexpr const char* kSql2005 =
    "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Microsoft SQL Server "
    "2005";
constexpr const char* kSqlVersion = "SOFTWARE\\Microsoft\\MSSQLServer\\MSSQLServer\\CurrentVersion";

// Holds bare pointers, so the texts must outlive Cases(); string literals do.
struct Value {
    const char* key;
    const char* name;
    const char* text;
};

// Filled by position in Cases(), so the field order matters. A key left out of values is how a
// case expresses software that is absent.
struct Case {
    const char* label;
    std::vector<Value> values;
    int (*check)();
    int result;
    std::string results;  // the file's bytes afterwards
};

// SetupStoreTest is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DetectionTest : public setup_test::SetupStoreTest,
                      public ::testing::WithParamInterface<Case> {};

TEST_P(DetectionTest, GivesItsResultAndBlock) {
    const Case& c = GetParam();
    for (const Value& v : c.values) SetText(v.key, v.name, v.text);
    EXPECT_EQ(c.check(), c.result);
    EXPECT_EQ(Results(), c.results);
}

const std::string kIisHead = "IIS的安装检测：\r\n";
const std::string kAspHead = "ASP.NET的检测：\r\n";
const std::string kNetHead = ".Net Framework 的检测：\r\n";
const std::string kSqlHead = "SQL Server 2005安装检测：\r\n";
const std::string kNoKey = "不能打开注册表或未安装！\r\n";

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // The code is not one plain formula: 7.0 gives 7 and 10.0 gives 10, but 8.0 gives 80 and 7.5
    // gives 75. An unlisted version such as 6.5 gives 0, yet its text is still written to the
    // file.
    const std::pair<const char*, int> iis[] = {
        {"Version 6.0", 6},  {"Version 7.0", 7},  {"Version 7.5", 75}, {"Version 10.0", 10},
        {"Version 8.0", 80}, {"Version 8.5", 85}, {"Version 6.5", 0},  {"", 0}};
    for (const auto& [text, code] : iis) {
        cases.push_back({"iis",
                         {{kInetStp, "VersionString", text}},
                         DetectIISInstall,
                         code,
                         kIisHead + text + "\r\n"});
    }
    cases.push_back({"iis_no_key", {}, DetectIISInstall, 0, kIisHead + "不能打开注册表！\r\n"});
    // MajorVersion only makes the key exist. Without VersionString the block stops after its
    // heading, unlike the missing key above, which adds a message.
    cases.push_back(
        {"iis_no_value", {{kInetStp, "MajorVersion", "7"}}, DetectIISInstall, 0, kIisHead});

    cases.push_back({"asp_2_0",
                     {{kAspNet, "RootVer", "2.0.50727.4927"}},
                     DetectASPVer,
                     1,
                     kAspHead + "ASP.NET版本号：2.0.50727.4927\r\n"});
    cases.push_back({"asp_4_0",
                     {{kAspNet, "RootVer", "4.0.30319"}},
                     DetectASPVer,
                     0,
                     kAspHead + "ASP.NET版本号：4.0.30319\r\n\r\n\r\n"});
    cases.push_back(
        {"asp_none", {}, DetectASPVer, 0, kAspHead + "不能打开注册表或未安装asp.net！\r\n"});

    // Either key is enough for 1. Here the uninstall entry is absent, so the failure message is
    // written although the result is 1.
    cases.push_back({"net_setup_key_only",
                     {{kNetSetup, "Version", "3.5.30729.4926"}},
                     DetectNetFrameworkVer,
                     1,
                     kNetHead + "不能打开注册表或未安装.NET Framework 3.5！\r\n\r\n"});
    cases.push_back({"net_uninstall_3_5",
                     {{kNetUninstall, "VersionMajor", "3"}, {kNetUninstall, "VersionMinor", "5"}},
                     DetectNetFrameworkVer,
                     1,
                     kNetHead + ".NET Framework主版本号：3\r\n.NET Framework次版本号：5\r\n\r\n"});
    cases.push_back({"net_uninstall_3_0",
                     {{kNetUninstall, "VersionMajor", "3"}, {kNetUninstall, "VersionMinor", "0"}},
                     DetectNetFrameworkVer,
                     0,
                     kNetHead + ".NET Framework主版本号：3\r\n.NET Framework次版本号：0\r\n\r\n"});

    // Major version 10 counts as installed even without the 2005 entry, whose absence still leaves
    // the message in the block; major version 8 in the next case does not count.
    cases.push_back({"sql_2008_r2",
                     {{kSqlVersion, "CurrentVersion", "10.50.1600.1"}},
                     DetectSQLInstall,
                     1,
                     kSqlHead + kNoKey + "\r\n"});
    cases.push_back({"sql_2000_only",
                     {{kSqlVersion, "CurrentVersion", "8.00.194"}},
                     DetectSQLInstall,
                     0,
                     kSqlHead + kNoKey + "\r\n"});
    cases.push_back({"sql_2005_entry",
                     {{kSql2005, "DoridedName", "Microsoft SQL Server 2005"}},
                     DetectSQLInstall,
                     1,
                     kSqlHead + "Microsoft SQL Server 2005\r\n" + kNoKey + "\r\n"});
    // Text that does not start with a number gives 0 rather than an error.
    cases.push_back({"sql_version_not_a_number",
                     {{kSqlVersion, "CurrentVersion", "x.1"}},
                     DetectSQLInstall,
                     0,
                     kSqlHead + kNoKey + "\r\n"});
    // The same 8.00.194 that DetectSQLInstall answers with 0 gives 1 here, while 9.00.1399 gives
    // 0.
    cases.push_back({"sql2000_by_version",
                     {{kSqlVersion, "CurrentVersion", "8.00.194"}},
                     DetectSQL2000,
                     1,
                     ""});
    cases.push_back(
        {"sql2000_not_2005", {{kSqlVersion, "CurrentVersion", "9.00.1399"}}, DetectSQL2000, 0, ""});
    return cases;
}

// gtest needs unique test names, and the eight version cases share the label "iis", so the
// zero-based index is appended: iis_0 to iis_7, then iis_no_key_8.
INSTANTIATE_TEST_SUITE_P(Registry, DetectionTest, ::testing::ValuesIn(Cases()), [](const auto& p) {
    return std::string(p.param.label) + "_" + std::to_string(p.index);
});

using ResultsFileTest = setup_test::SetupStoreTest;

// The second DetectIISInstall call adds another block at the end, neither replacing the first nor
// truncating the file.
TEST_F(ResultsFileTest, ChecksAppendBlocksInOrder) {
    SetText(kInetStp, "VersionString", "Version 7.5");
    SetText(kAspNet, "RootVer", "2.0.50727.42");
    EXPECT_EQ(DetectIISInstall(), 75);
    EXPECT_EQ(DetectASPVer(), 1);
    EXPECT_EQ(DetectIISInstall(), 75);
    EXPECT_EQ(Results(), kIisHead + "Version 7.5\r\n" + kAspHead +
                             "ASP.NET版本号：2.0.50727.42\r\n" + kIisHead + "Version 7.5\r\n");
}

// The code comes from the registry alone, so a failed write must not change it.
TEST_F(ResultsFileTest, AnUnwritableFileIsSkippedAndTheCheckStillAnswers) {
    // The results path is a folder: nothing can be appended to it.
    std::filesystem::create_directories(results_path());
    SetText(kInetStp, "VersionString", "Version 10.0");
    EXPECT_EQ(DetectIISInstall(), 10);
}

// No IIS key is set, hence 0, but the block still has to be written, which needs the folder
// created first.
TEST_F(ResultsFileTest, AMissingSystemFolderIsMade) {
    SetSetting("SystemFolder", dir().path() + "/fresh/system32");
    EXPECT_EQ(DetectIISInstall(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir().path() + "/fresh/system32/检测结果.txt"));
}

}  // namespace
