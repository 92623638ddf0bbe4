/*
 * Gives each test a registry store of its own by pointing CRESTHALL_REGISTRY at a file in the
 * test's temporary folder and resetting the store around the test. The setters create the key
 * under kLocalMachine and write through it, and the setting helpers are the same calls with the
 * key fixed to kSetupKey.
 */
#include "setup_store.h"

#include <cstdlib>
#include <filesystem>

#include "harness/files.h"
#include "platform/iis/metabase.h"
#include "platform/iis/settings.h"
#include "platform/registry/registry.h"
#include "platform/registry/store.h"

namespace setup_test {

namespace reg = crest::registry;

void SetupStoreTest::SetUp() {
    ::setenv("CRESTHALL_REGISTRY", (dir_.path() + "/registry.db").c_str(), 1);
    // The reset stands between the new path and the first SetSetting, which already writes to the
    // store.
    reg::ResetStoreForTesting();
    std::filesystem::create_directories(system_folder());
    SetSetting("SystemFolder", system_folder());
    SetSetting("WindowsFolder", dir_.path());
}

void SetupStoreTest::TearDown() {
    // Undoes a read-only switch a test may have left on; the next SetUp writes under this root.
    reg::SetReadOnly(reg::Root::kLocalMachine, false);
    reg::ResetStoreForTesting();
}

void SetupStoreTest::SetText(const std::string& key, const std::string& name,
                             const std::string& value) {
    reg::Key k;
    // A failed ASSERT leaves only this helper, so the calling test runs on.
    ASSERT_TRUE(reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, key, reg::Access::kAll, &k)));
    ASSERT_TRUE(reg::Ok(k.SetString(name, value)));
}

void SetupStoreTest::SetDword(const std::string& key, const std::string& name,
                              std::uint32_t value) {
    reg::Key k;
    ASSERT_TRUE(reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, key, reg::Access::kAll, &k)));
    ASSERT_TRUE(reg::Ok(k.SetDword(name, value)));
}

void SetupStoreTest::SetSetting(const std::string& name, const std::string& value) {
    SetText(crest::iis::kSetupKey, name, value);
}

void SetupStoreTest::SetSettingDword(const std::string& name, std::uint32_t value) {
    SetDword(crest::iis::kSetupKey, name, value);
}

void SetupStoreTest::EnsureServiceContainers() {
    namespace iis = crest::iis;
    ASSERT_EQ(iis::EnsureMetaObject("MSFTPSVC", "IIsFtpService"), iis::MetaStatus::kOk);
    ASSERT_EQ(iis::EnsureMetaObject("W3SVC", "IIsWebService"), iis::MetaStatus::kOk);
    // The parent W3SVC is made first.
    ASSERT_EQ(iis::EnsureMetaObject("W3SVC/AppPools", "IIsApplicationPools"), iis::MetaStatus::kOk);
}

std::string SetupStoreTest::Results() const { return crest::harness::ReadFile(results_path()); }

void SetupStoreTest::ClearResults() const {
    std::error_code ec;
    // With the error code a missing file does not throw.
    std::filesystem::remove(results_path(), ec);
}

}  // namespace setup_test
