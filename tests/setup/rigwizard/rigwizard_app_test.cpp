// The installer program's failure box: a failed FTP site shows its message
// under "提示：", ticks while the box stands start no second run, and the
// program ends with 1 once the box is closed by its button.

#include <QTimer>
#include <algorithm>

#include "harness/files.h"
#include "harness/free_port.h"
#include "harness/ftp_fixture.h"
#include "harness/ui_test.h"
#include "platform/iis/metabase.h"
#include "platform/ui/message_box.h"
#include "rigwizard/rigwizard_app.h"
#include "rigwizard_fixture.h"
#include "siteprobe/siteprobe.h"

namespace rigwizard_test {
namespace {

namespace drive = crest::harness::drive;

class RigwizardAppTest : public RigwizardTest {
  protected:
    void SetUp() override {
        crest::harness::UiApplication();
        RigwizardTest::SetUp();
    }
};

TEST_F(RigwizardAppTest, AFailedSiteShowsItsBoxAndEndsWithOne) {
    SetSettingDword("StepDelayMs", 20);
    PrepareFailingFtpSite();

    rigwizard::CRigwizardApp installer(rigwizard::LoadRigwizardSettings(), exe_folder());
    bool shown = false;
    crest::harness::WhenShown<crest::ui::MessageBoxWnd>(
        "提示：", [&](crest::ui::MessageBoxWnd& box) {
            shown = true;
            EXPECT_EQ(box.Text(), "LecternFtpFTP站点发布失败！");
            if (const char* png = std::getenv("RIGWIZARD_BOX_PNG")) {
                EXPECT_TRUE(drive::SaveGrab(box, png));
            }
            // Ten ticks pass before the box is closed.
            QTimer::singleShot(200, [&box] { EXPECT_TRUE(drive::Click(box, "okBtn")); });
        });
    EXPECT_EQ(installer.Run(), 1);
    crest::iis::FailSetInfoAfterForTesting(-1);
    EXPECT_TRUE(shown);
    const std::string log =
        crest::harness::ReadFile(installer.dialog().log().FilePath(rigwizard::LocalNow()));
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(log.substr(at + 9, end - at - 9));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "begin开始"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "begin结束"), 0);
    EXPECT_EQ(AppPath("FtpPort"), "<missing>");
}

}  // namespace
}  // namespace rigwizard_test
