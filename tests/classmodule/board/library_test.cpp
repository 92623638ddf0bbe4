// libdeskpanel.so as the teacher program loads it: from a program folder of
// its own, every export bound by name, the log started by LogFilePath, a
// window export whose window is not in this build, the prompt and a
// forwarder against the platform peer.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "deskpanel/exports.h"
#include "harness/files.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "harness/ui_test.h"
#include "platform/dl/library.h"
#include "platform/win/screen.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::WhenShown;

crest::harness::PlatformPeerFixture* const g_peer =
    static_cast<crest::harness::PlatformPeerFixture*>(
        ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

class DeskpanelLibrary : public crest::harness::UiTest {
  protected:
    static void SetUpTestSuite() {
        // The program folder of the test: links to what the build made.
        program_ = std::make_unique<crest::harness::TempDir>("dpprogram");
        const char* build = std::getenv("CRESTHALL_PROGRAM_DIR");
        ASSERT_NE(build, nullptr);
        for (const auto& entry : fs::directory_iterator(build))
            fs::create_symlink(entry.path(), program_->File(entry.path().filename().string()));
        ::setenv("CRESTHALL_PROGRAM_DIR", program_->path().c_str(), 1);
        std::string error;
        library_ = crest::dl::Library::Load(program_->File(kDeskpanelLibrary), &error);
        ASSERT_NE(library_, nullptr) << error;
        log_folder_ = program_->File("Log");
        fs::create_directories(log_folder_);
    }
    static void TearDownTestSuite() {
        library_.reset();
        program_.reset();
    }
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_NE(library_, nullptr);
        crest::win::SetScreenSize({1280, 800});
        library_->FindAs<LogFilePathFn>("LogFilePath")(log_folder_.c_str());
    }
    template <class Fn>
    static Fn* Bind(const char* name) {
        return library_->FindAs<Fn>(name);
    }
    // Today's module log.
    static std::string LogText() {
        std::string text;
        const fs::path logs = fs::path(log_folder_) / "Develop" / "logs";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(logs, ec))
            text += crest::harness::ReadFile(entry.path().string());
        return text;
    }

    static inline std::unique_ptr<crest::harness::TempDir> program_;
    static inline std::unique_ptr<crest::dl::Library> library_;
    static inline std::string log_folder_;
};

TEST_F(DeskpanelLibrary, EveryExportBindsByName) {
    for (const char* name : kDeskpanelExports) EXPECT_NE(library_->Find(name), nullptr) << name;
    EXPECT_EQ(std::size(kDeskpanelExports), 31u);
}

TEST_F(DeskpanelLibrary, LogFilePathStartsTheLogAndMakesTheWorkFolder) {
    const std::string text = LogText();
    EXPECT_NE(text.find("spdlog初始化成功！"), std::string::npos);
    EXPECT_NE(text.find("注册窗口类成功！"), std::string::npos);
    EXPECT_NE(text.find("FileTypeJude"), std::string::npos);
    // The data folder of a test is its own home's, not the program folder.
    EXPECT_TRUE(fs::is_directory(std::string(std::getenv("XDG_DATA_HOME")) + "/cresthall/Develop"));
}

TEST_F(DeskpanelLibrary, AModalPickerRunsFromTheLibraryAndHandsBackItsChoice) {
    // No platform to name the digital resource library: its prompt, then
    // the window closes and the call returns with nothing chosen.
    WhenShown<crest::ui::SkinnedWindow>("DesktopControlPromptWnd", [](crest::ui::SkinnedWindow& w) {
        EXPECT_TRUE(crest::harness::drive::Click(w, "comfirmBtn"));
    });
    std::vector<crest::FileItem> out = {{"1", "0", "old.txt", "/old", "/old"}};
    Bind<DigitalResourceFn>("DigitalResource")(0, "127.0.0.1", "1", &out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Bind<CloseRollCallWndFn>("CloseRollCallWnd")(), 0);
    EXPECT_NE(LogText().find("数字化资源库未安转！"), std::string::npos);
}

TEST_F(DeskpanelLibrary, ThePromptRunsFromTheLibrary) {
    WhenShown<crest::ui::SkinnedWindow>("GenericPromptWnd", [](crest::ui::SkinnedWindow& w) {
        EXPECT_TRUE(crest::harness::drive::Click(w, "comfirmBtn"));
    });
    EXPECT_TRUE(Bind<GenericPromptWndFn>("GenericPromptWnd")(0, "资料已保存", 1, "知道了", "", 3));
}

TEST_F(DeskpanelLibrary, AForwarderAnswersFromThePlatform) {
    ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
    crest::harness::PeerAnswer ftp;
    ftp.path = "/Orbhall/WebApi/Server.ashx";
    ftp.query = "method=GetFtpServerInfo";
    ftp.body = R"({"error":"0","data":[{"Url":"ftp://10.1.2.3:21/","UserName":"t",
                  "UserPwd":"lib-secret"}]})";
    ASSERT_TRUE(g_peer->SetAnswer(ftp));
    FtpServerSettings settings;
    const std::string base = g_peer->BaseUrl() + "/";
    EXPECT_EQ(Bind<GetFtpServerInfoFn>("GetFtpServerInfo")(base.c_str(), &settings), 1);
    EXPECT_EQ(settings.Host, "10.1.2.3");
    EXPECT_EQ(settings.UserPwd, "lib-secret");
    EXPECT_EQ(LogText().find("lib-secret"), std::string::npos);
}

}  // namespace
}  // namespace deskpanel
