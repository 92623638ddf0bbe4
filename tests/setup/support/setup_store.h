#pragma once
// A fresh registry store and system folder for each test of the set-up
// tools: the store file and the folders lie in a temporary folder of the
// test, and the set-up settings point at them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "harness/temp_dir.h"

namespace setup_test {

class SetupStoreTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // HKLM values, the key made when missing.
    void SetText(const std::string& key, const std::string& name, const std::string& value);
    void SetDword(const std::string& key, const std::string& name, std::uint32_t value);
    void SetSetting(const std::string& name, const std::string& value);
    // The metabase's FTP and web services and the web service's pools.
    void EnsureServiceContainers();
    void SetSettingDword(const std::string& name, std::uint32_t value);

    std::string system_folder() const { return dir_.path() + "/system32"; }
    std::string results_path() const { return system_folder() + "/检测结果.txt"; }
    // The results file's bytes ("" when there is none).
    std::string Results() const;
    void ClearResults() const;
    const crest::harness::TempDir& dir() const { return dir_; }

  private:
    crest::harness::TempDir dir_{"setup"};
};

}  // namespace setup_test
