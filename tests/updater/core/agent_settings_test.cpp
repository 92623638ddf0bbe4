/*
 * Checks how the agent's settings and the machine's WebService values are read from the registry
 * store. The tests prepare a key through the registry API, call the readers and compare what comes
 * back. Both settings tests use the same key, so they delete it to keep one test's values out of
 * the other.
 */
#include "patchpull/agent_settings.h"

#include <gtest/gtest.h>

#include "patchpull/machine_values.h"
#include "platform/registry/registry.h"

namespace patchpull {
namespace {

namespace reg = crest::registry;
using std::chrono::milliseconds;

TEST(AgentSettings, DefaultsAreTheDesignsValues) {
    // Values left under the key would replace the defaults compared below.
    reg::DeleteTree(reg::Root::kLocalMachine, kSettingsKey);
    const AgentSettings s = LoadAgentSettings();
    EXPECT_EQ(s.server_port, 19520);
    EXPECT_EQ(s.address_retry, milliseconds(15000));
    EXPECT_EQ(s.connect_retry, milliseconds(30000));
    EXPECT_EQ(s.download_attempts, 11);
    EXPECT_EQ(s.download_retry, milliseconds(10000));
    EXPECT_EQ(s.version_poll, milliseconds(5000));
    EXPECT_EQ(s.ftp_connect_timeout, milliseconds(3000));
    EXPECT_EQ(s.restart_command, "systemctl reboot");
    EXPECT_EQ(s.restart_command.find("force"), std::string::npos);
    EXPECT_TRUE(s.publisher_key.empty());
    EXPECT_TRUE(s.package_launcher.empty());
}

TEST(AgentSettings, StoredValuesReplaceDefaultsAndBadOnesAreIgnored) {
    reg::Key key;
    ASSERT_TRUE(
        reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, kSettingsKey, reg::Access::kAll, &key)));
    key.SetDword("UpdateServerPort", 2345);
    // Numbers may also be stored as text: "25" reads as 25 ms, just as the DWORD above reads as a
    // port.
    key.SetString("DownloadRetryMs", "25");
    key.SetDword("DownloadAttempts", 0);  // unusable: keeps 11
    key.SetString("VersionPollMs", "x");  // unusable: keeps 5000
    key.SetString("PublisherKey", "PEM");
    const AgentSettings s = LoadAgentSettings();
    EXPECT_EQ(s.server_port, 2345);
    EXPECT_EQ(s.download_retry, milliseconds(25));
    EXPECT_EQ(s.download_attempts, 11);
    EXPECT_EQ(s.version_poll, milliseconds(5000));
    EXPECT_EQ(s.publisher_key, "PEM");
    reg::DeleteTree(reg::Root::kLocalMachine, kSettingsKey);
}

TEST(MachineValues, LongOrMissingValuesReadAsEmpty) {
    reg::Key key;
    ASSERT_TRUE(
        reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, kWebServiceKey, reg::Access::kAll, &key)));
    key.SetString("WebServiceIP", "10.0.0.9");
    // A version of 129 characters is the longest accepted. At 130 the value reads as empty rather
    // than being cut short.
    key.SetString("AutoUpdateFileVersion", std::string(130, 'v'));
    EXPECT_EQ(ReadServerAddress(), "10.0.0.9");
    EXPECT_EQ(ReadInstalledVersion(), "");
    key.SetString("AutoUpdateFileVersion", std::string(129, 'v'));
    EXPECT_EQ(ReadInstalledVersion(), std::string(129, 'v'));
    key.DeleteValue("AutoUpdateFileVersion");
    EXPECT_EQ(ReadInstalledVersion(), "");
}

}  // namespace
}  // namespace patchpull
