// The Windows version table, the SQL client, process and set-up path checks.

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "harness/files.h"
#include "platform/proc/process.h"
#include "platform/registry/registry.h"
#include "platform/registry/store.h"
#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

namespace reg = crest::registry;
using namespace std::chrono_literals;

constexpr const char* kNt = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr const char* kSetup = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Setup";

// One row of the version table. The first three pointers are the inputs: product goes into
// prodspec.ini, product_name into the ProductName value and pack into CSDVersion. A null pointer
// leaves that source absent.
struct OsCase {
    const char* label;
    const char* product;  // nullptr: no product file
    const char* product_name;
    const char* pack;
    int code;
    // The text expected after the "操作系统版本：" prefix, including the read-failure line in rows that
    // have no product file.
    std::string results;
};

class OsVersionTest : public setup_test::SetupStoreTest,
                      public ::testing::WithParamInterface<OsCase> {};

TEST_P(OsVersionTest, GivesItsCode) {
    const OsCase& c = GetParam();
    if (c.product != nullptr) {
        ASSERT_TRUE(crest::harness::WriteFile(
            system_folder() + "/prodspec.ini",
            std::string("[Product Specification]\r\nProduct=") + c.product + "\r\n"));
    }
    // Null and empty are different inputs here: a null name or pack writes no registry value at
    // all, so the row tests a missing value.
    if (c.product_name != nullptr) SetText(kNt, "ProductName", c.product_name);
    if (c.pack != nullptr) SetText(kNt, "CSDVersion", c.pack);
    EXPECT_EQ(GetOSVer(), c.code);
    EXPECT_EQ(Results(), "操作系统版本：" + c.results);
}

const std::string kNoFile = "读取文件prodspec.ini失败\r\n";

// A product read from the file wins over the registry: other_product stores "Windows Server 2003"
// as ProductName, yet expects code 0 and the 2008 text from the file. Without a file the name
// comes from ProductName, after the failure line. With the file naming Server 2003, "Service Pack
// 2" gives 31, while pack 1 or no pack gives 30. When nothing is stored the name is empty, but
// both line ends are still written.
INSTANTIATE_TEST_SUITE_P(
    Editions, OsVersionTest,
    ::testing::Values(OsCase{"sp2", "Windows Server 2003, Standard Edition", nullptr,
                             "Service Pack 2", 31, "Windows Server 2003, Standard Edition\r\n\r\n"},
                      OsCase{"sp1", "Windows Server 2003, Standard Edition", nullptr,
                             "Service Pack 1", 30, "Windows Server 2003, Standard Edition\r\n\r\n"},
                      OsCase{"no_pack", "Windows Server 2003", nullptr, nullptr, 30,
                             "Windows Server 2003\r\n\r\n"},
                      OsCase{"other_product", "Windows Server 2008", "Windows Server 2003", nullptr,
                             0, "Windows Server 2008\r\n\r\n"},
                      OsCase{"r2", nullptr, "Windows Server 2008 R2 Enterprise", nullptr, 82,
                             kNoFile + "Windows Server 2008 R2 Enterprise\r\n\r\n"},
                      OsCase{"2008", nullptr, "Windows Server (R) 2008 Standard", nullptr, 81,
                             kNoFile + "Windows Server (R) 2008 Standard\r\n\r\n"},
                      OsCase{"2003_by_name", nullptr, "Microsoft Windows Server 2003",
                             "Service Pack 1", 31,
                             kNoFile + "Microsoft Windows Server 2003\r\n\r\n"},
                      OsCase{"desktop", nullptr, "Windows 7 Professional", nullptr, 0,
                             kNoFile + "Windows 7 Professional\r\n\r\n"},
                      OsCase{"nothing", nullptr, nullptr, nullptr, 0, kNoFile + "\r\n\r\n"}),
    [](const auto& p) { return std::string(p.param.label); });

using SystemChecksTest = setup_test::SetupStoreTest;

TEST_F(SystemChecksTest, TheSqlClientIsEitherKey) {
    EXPECT_EQ(DetectSqlCmd(), 0);
    // Both the value name and its text are empty, so a result of 1 rests on the key being there,
    // not on stored data. The check also adds nothing to the results text, unlike the version
    // check.
    SetText("SOFTWARE\\Wow6432Node\\Microsoft\\MSSQLServer\\Client\\SNI10.0", "", "");
    EXPECT_EQ(DetectSqlCmd(), 1);
    EXPECT_EQ(Results(), "");
}

TEST_F(SystemChecksTest, AProcessThatEndedIsGone) {
    EXPECT_EQ(DetectProcessByPid(static_cast<std::uint32_t>(::getpid())), 1);
    // The child sleeps for 30 seconds, long enough to be running when its pid is first looked up.
    auto child = crest::proc::StartHidden("/bin/sleep", {"30"});
    ASSERT_TRUE(child);
    const auto pid = static_cast<std::uint32_t>(child->pid());
    EXPECT_EQ(DetectProcessByPid(pid), 1);
    ASSERT_TRUE(child->Terminate());
    // On Linux a killed child keeps its pid until its parent waits for it. This line therefore
    // needs the ended child to be reaped by then, or a zombie to count as gone.
    EXPECT_EQ(DetectProcessByPid(pid), 0);
}

TEST_F(SystemChecksTest, AProcessIsFoundByItsExactPath) {
    // The link resolves to the running test binary, which gives a full path that certainly belongs
    // to a live process.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    std::string upper = self;
    // The unsigned char parameter matters because toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII path bytes.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(DetectProcessByPath(self.c_str()), 1);
    // The same path in upper case must not match, so the comparison is case-sensitive. Empty and
    // null paths give 0 too.
    EXPECT_EQ(DetectProcessByPath(upper.c_str()), 0);
    EXPECT_EQ(DetectProcessByPath(""), 0);
    EXPECT_EQ(DetectProcessByPath(nullptr), 0);
}

TEST_F(SystemChecksTest, TheSetUpPathIsWrittenToBothValues) {
    // Only SourcePath exists beforehand, so the one call has to overwrite one value and create the
    // other, ServicePackSourcePath.
    SetText(kSetup, "SourcePath", "D:\\old");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ModifySetupPathInReg("E:\\i386"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "success\n");
    reg::Key key;
    ASSERT_TRUE(reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kSetup, reg::Access::kRead, &key)));
    std::string pack, source;
    EXPECT_TRUE(reg::Ok(key.GetString("ServicePackSourcePath", &pack)));
    EXPECT_TRUE(reg::Ok(key.GetString("SourcePath", &source)));
    EXPECT_EQ(pack, "E:\\i386");
    EXPECT_EQ(source, "E:\\i386");
}

TEST_F(SystemChecksTest, TheSetUpPathIsRefusedWithoutRightsOrWhenTooLong) {
    SetText(kSetup, "SourcePath", "D:\\old");
    // The prefix is 3 characters, and 3 + 257 = 260, a length that must be refused. This call runs
    // while the store is still writable, so the 0 can only come from the length.
    const std::string long_path = "C:\\" + std::string(257, 'a');  // 260 characters
    EXPECT_EQ(ModifySetupPathInReg(long_path.c_str()), 0);
    reg::SetReadOnly(reg::Root::kLocalMachine, true);
    EXPECT_EQ(ModifySetupPathInReg("E:\\i386"), 0);
    // The flag covers the whole local machine root, not just this key, so it is lifted again as
    // soon as the refused call is done.
    reg::SetReadOnly(reg::Root::kLocalMachine, false);
    reg::Key key;
    ASSERT_TRUE(reg::Ok(reg::OpenKey(reg::Root::kLocalMachine, kSetup, reg::Access::kRead, &key)));
    std::string source;
    EXPECT_TRUE(reg::Ok(key.GetString("SourcePath", &source)));
    EXPECT_EQ(source, "D:\\old");
    // This value was never set, so its absence shows that neither refused call wrote one half of
    // the pair.
    EXPECT_FALSE(reg::Ok(key.GetString("ServicePackSourcePath", &source)));
}

}  // namespace
