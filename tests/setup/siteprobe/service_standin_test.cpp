// The service check on the stand-in's services, through the export, with the
// recording double and with the real administration program in place of the
// tools it runs.

#include <algorithm>
#include <cstdlib>

#include "harness/wait_until.h"
#include "platform/iis/services.h"
#include "recorder/recorded.h"
#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

using crest::recorder::Vector;
using namespace std::chrono_literals;

const Vector kConfig = {"sc", "config", "W3SVC", "start=", "auto"};
const Vector kContinue = {"net", "continue", "W3SVC"};
const std::string kHead = "服务W3SVC";
const std::string kHalted = "处于停止状态 \r\n";

// The exports on the stand-in's services.
class StandInServiceTest : public setup_test::SetupStoreTest {
  protected:
    void SetUp() override {
        SetupStoreTest::SetUp();
        record_ = dir().File("recorded.txt");
        ::setenv("CRESTHALL_RECORDER_FILE", record_.c_str(), 1);
        SetSettingDword("ServiceConfigPauseMs", 1);
        SetSettingDword("ServiceQueryPauseMs", 1);
    }
    void UseProgram(const char* variable) { SetSetting("AdminProgram", std::getenv(variable)); }
    // An ASSERT in a helper leaves only the helper, so a failed definition is reported but the
    // calling test goes on.
    void Define(const char* name, crest::iis::ServiceState state, bool resume = true) {
        crest::iis::ServiceRecord record;
        record.name = name;
        record.state = state;
        record.resume_succeeds = resume;
        ASSERT_EQ(crest::iis::DefineService(record), crest::iis::ServiceStatus::kOk);
    }
    std::vector<Vector> Recorded(std::size_t count) {
        // The commands are started without waiting, so their records arrive later. After the time
        // limit whatever is there is returned, and the comparison in the test then shows what was
        // missing.
        crest::harness::WaitUntil(
            [&] { return crest::recorder::RecordedArguments(record_).size() >= count; }, 60s);
        return crest::recorder::RecordedArguments(record_);
    }
    // Takes the name by value to give the export a writable buffer of its own.
    static int Detect(std::string name) { return DetectService(name.data()); }

    std::string record_;
};

TEST_F(StandInServiceTest, ARunningServiceWritesOneLineAndRecordsTheConfiguration) {
    UseProgram("RECORDER_BIN");
    Define("IISADMIN", crest::iis::ServiceState::kRunning);
    EXPECT_EQ(Detect("iisadmin"), 1);
    // The service was found under another case, but the text and the command keep the caller's
    // spelling.
    EXPECT_EQ(Results(), "服务iisadmin已启动 \r\n");
    EXPECT_EQ(Recorded(1), (std::vector<Vector>{{"sc", "config", "iisadmin", "start=", "auto"}}));
}

TEST_F(StandInServiceTest, AnUnknownNameWritesNothing) {
    UseProgram("RECORDER_BIN");
    // The configuration command goes out even though no such service exists.
    EXPECT_EQ(Detect("Nope; rm -rf /"), 0);
    EXPECT_EQ(Results(), "");
    // The name stays one argument, whatever it holds.
    EXPECT_EQ(Recorded(1),
              (std::vector<Vector>{{"sc", "config", "Nope; rm -rf /", "start=", "auto"}}));
}

TEST_F(StandInServiceTest, AStoppedServiceIsStarted) {
    UseProgram("RECORDER_BIN");
    Define("W3SVC", crest::iis::ServiceState::kStopped);
    EXPECT_EQ(Detect("W3SVC"), 1);
    EXPECT_EQ(Results(), kHead + kHalted + "启动成功 \r\n");
    // The start acts on the stored record itself, unlike the recorded commands, which change
    // nothing.
    EXPECT_EQ(crest::iis::FindService("w3svc")->state, crest::iis::ServiceState::kRunning);
}

TEST_F(StandInServiceTest, APausedServiceGetsTheContinueVector) {
    UseProgram("RECORDER_BIN");
    Define("W3SVC", crest::iis::ServiceState::kPaused);
    // The double applies nothing, so the service stays paused.
    EXPECT_EQ(Detect("W3SVC"), 0);
    EXPECT_EQ(Results(), kHead + kHalted + "\r\n");
    // Both are started without waiting, so they may reach the recorder in
    // either order.
    auto recorded = Recorded(2);
    // Sorting makes the comparison independent of arrival: "net" comes before "sc", so kContinue
    // is expected first.
    std::sort(recorded.begin(), recorded.end());
    EXPECT_EQ(recorded, (std::vector<Vector>{kContinue, kConfig}));
}

TEST_F(StandInServiceTest, TheAdministrationProgramResumesAndConfigures) {
    UseProgram("IISADMIN_BIN");
    // A real program needs time to start and change the store. With the one millisecond from SetUp
    // the check could give up before the service was resumed.
    SetSettingDword("ServiceQueryPauseMs", 1000);
    Define("W3SVC", crest::iis::ServiceState::kPaused);
    EXPECT_EQ(Detect("W3SVC"), 1);
    EXPECT_EQ(Results(), kHead + kHalted + "恢复服务成功 \r\n");
    const auto service = crest::iis::FindService("W3SVC");
    EXPECT_EQ(service->state, crest::iis::ServiceState::kRunning);
    // Shows that the configuration command was carried out as well as the resume.
    EXPECT_EQ(service->start_type, crest::iis::StartType::kAuto);
}

}  // namespace
