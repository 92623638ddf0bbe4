#include "shell/main_log.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "harness/harness.h"

namespace {

namespace fs = std::filesystem;

// glog is set up once per process, so the whole life of the main log is one test.
TEST(MainLog, WritesOneMaskedFileAndShutsDown) {
    crest::harness::TempDir dir;
    const std::string folder = dir.File("Log");
    auto& glog = lectern::GLog::GetInstance();
    EXPECT_EQ(&glog, &lectern::GLog::GetInstance());
    ASSERT_TRUE(glog.Init(folder));
    EXPECT_TRUE(glog.Init(folder));  // later calls change nothing
    LOG(INFO) << "GetUserInfo address : http://127.0.0.1/api?token=T0K3N&id=1";
    LOG(ERROR) << "Login return : {\"Password\":\"pw123\"}";
    glog.Shutdown();
    glog.Shutdown();

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // glog also puts a symbolic link "general.INFO" to the newest file.
        if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u) << "only the INFO file is written";
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.rfind("general.", 0), 0u) << name;
    EXPECT_NE(name.find(".INFO."), std::string::npos) << name;

    const std::string text = crest::harness::ReadFile(files[0].string());
    EXPECT_NE(text.find("glog initialized successfully."), std::string::npos);
    EXPECT_NE(text.find("main_log_test.cpp:"), std::string::npos);
    EXPECT_NE(text.find("token=***&id=1"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Password\":\"***\""), std::string::npos) << text;
    EXPECT_EQ(text.find("T0K3N"), std::string::npos);
    EXPECT_EQ(text.find("pw123"), std::string::npos);
    EXPECT_NE(text.find("glog Shutdown"), std::string::npos);
}

}  // namespace
