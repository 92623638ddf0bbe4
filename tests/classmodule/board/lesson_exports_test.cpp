// The lesson exports and forwarders against the FTP server and the platform
// peer: a lesson uploaded, saved behind its waiting box, asked for and
// recovered; a failed save reported as such; the forwarders' results.
#include <QTimer>
#include <filesystem>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/upload_slots.h"
#include "harness/files.h"
#include "harness/ui_test.h"
#include "platform/ui/controls.h"
#include "platform/win/clock.h"
#include "platform/win/modal.h"
#include "platform/win/screen.h"
#include "transfer_env.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
using crest::harness::WhenShown;
using crest::harness::drive::ProcessEvents;

// All the lesson calls go to this one path; the "method" query value tells them apart.
constexpr const char* kTeach = "/Orbhall/WebApi/Teach.ashx";

// Save() returns only when the waiting box has closed, so whatever must act on the box, WhenShown
// or Deadline, is set up before the call.
class LessonExports : public TransferTest {
  protected:
    void SetUp() override {
        // The Qt application must exist before windows or timers are made, so it comes first.
        crest::harness::UiApplication();
        TransferTest::SetUp();
        crest::win::SetScreenSize({1280, 800});
        ResetModuleForTesting();
    }
    void TearDown() override {
        // The timer goes first so that it cannot fire in the event run below; then a manual clock
        // left by a test is taken away.
        deadline_.reset();
        crest::win::SetClock(nullptr);
        TransferTest::TearDown();
        ProcessEvents();
    }
    std::vector<crest::harness::PeerRequest> Calls(const std::string& method) {
        std::vector<crest::harness::PeerRequest> calls;
        // The count is checked first because at() throws for a request without a "method" value.
        for (const auto& r : Peer().RequestsTo(kTeach))
            if (r.query.count("method") && r.query.at("method") == method) calls.push_back(r);
        return calls;
    }
    // The password is a parameter so that a test can pass a wrong one; the other settings are
    // those of the test server.
    int Save(const std::vector<crest::FileItem>& materials, const std::string& password) {
        return SaveClass(WebService().c_str(), Host().c_str(), User().c_str(), password.c_str(),
                         Port().c_str(), "T001", "一班", "08:00~08:45", "ignored", &materials,
                         TargetDir().c_str());
    }
    // Ends the save's box if it still stands after `ms`, failing the test:
    // a save that never came must not hang it.
    void Deadline(int ms) {
        // Replacing the timer drops the earlier one, so a deadline set for one save cannot strike
        // the next. It is a Qt timer in real time and so also runs under the manual clock.
        deadline_ = std::make_unique<QTimer>();
        deadline_->setSingleShot(true);
        QObject::connect(deadline_.get(), &QTimer::timeout, [] {
            ui::SkinnedWindow* box = crest::harness::FindShown("UploadWaitingWnd");
            // No box means the save ended in time and there is nothing to do.
            if (box == nullptr) return;
            ADD_FAILURE() << "the waiting box did not close";
            // Ending the modal loop lets Save() return, so the test fails instead of hanging.
            crest::win::EndModal(box->GetHWND(), -1);
        });
        deadline_->start(ms);
    }

  private:
    std::unique_ptr<QTimer> deadline_;
};

// Goes the whole way round: upload, save, ask for the saved lesson, and recover it into another
// folder.
TEST_F(LessonExports, ALessonUploadedIsSavedAfterItsUploadsAndRecoveredThroughTheExports) {
    const std::string notes = LocalFile("lesson/课堂笔记.txt", "笔记");
    const std::string slides = LocalFileOfSize("lesson/slides.pptx", 300000);
    const std::vector<crest::FileItem> materials = {{"1", "0", "课堂笔记.txt", notes, notes},
                                                    {"2", "0", "slides.pptx", slides, slides}};
    // Save() follows with no wait between, so holding the save back until the uploads are done is
    // left to the waiting box.
    UpLoadClassFile(WebService().c_str(), Host().c_str(), User().c_str(), Password().c_str(),
                    Port().c_str(), "T001", "一班", &materials, TargetDir().c_str());
    // Another window keeps the temp folder: the saved list stays in it.
    const TempFolderHold other_window;
    std::string shown_text;
    // The text is copied out while the box is shown, as the box is gone once Save() returns.
    WhenShown<ui::SkinnedWindow>("UploadWaitingWnd", [&](ui::SkinnedWindow& box) {
        shown_text = box.Find<ui::Label>("content")->GetText();
    });
    Deadline(60000);
    ASSERT_EQ(Save(materials, Password()), 1);
    EXPECT_EQ(shown_text, "正在保存课堂，请稍候...");
    EXPECT_TRUE(UploadSlotsIdle());
    const auto inserts = Calls("InsertTeacherStatus");
    // One save must insert one status, and the next line needs that entry.
    ASSERT_EQ(inserts.size(), 1u);
    const std::string params = inserts[0].query.at("params");
    // The name of the saved list is the last field of params: from "a|b|list" the part after the
    // last bar, "list", is taken.
    const std::string name = params.substr(params.rfind('|') + 1);
    // The list lies on the server in the folder of teacher and class, beside the materials.
    EXPECT_TRUE(fs::exists(OnServer(TargetDir() + "T001/一班/" + name)));
    EXPECT_TRUE(fs::exists(OnServer(TargetDir() + "T001/一班/slides.pptx")));
    EXPECT_TRUE(fs::exists(TempFolder() + "/" + name));
    EXPECT_TRUE(log().Has("课堂保存成功！"));

    // The peer does not remember the insert, so its answer is set by hand, with the real list name
    // as Remark. RecoverClass is given no list name and depends on this answer.
    crest::harness::PeerAnswer status;
    status.path = kTeach;
    status.query = "method=GetTeacherStatus";
    status.body = R"({"error":"0","data":[{"CourseName":"语文","FileFtpPath":"/f","StorePoint":"3",
                   "Remark":")" +
                  name + R"("}]})";
    ASSERT_TRUE(Peer().SetAnswer(status));
    std::string course, path, point, remark;
    EXPECT_EQ(
        GetSaveClassInfo(WebService().c_str(), "T001", "一班", &course, &path, &point, &remark), 1);
    EXPECT_EQ(course, "语文");
    EXPECT_EQ(remark, name);
    const std::string into = local().File("recovered");
    fs::create_directories(into);
    std::vector<crest::FileItem> recovered;
    EXPECT_EQ(
        RecoverClass(WebService().c_str(), Host().c_str(), User().c_str(), Password().c_str(),
                     Port().c_str(), "T001", "一班", TargetDir().c_str(), into.c_str(), &recovered),
        1);
    ASSERT_EQ(recovered.size(), 2u);
    // Reading the text back from the recovered path shows that the content came along, not just
    // the entry.
    EXPECT_EQ(crest::harness::ReadFile(recovered[0].Path), "笔记");
    EXPECT_TRUE(log().Has("恢复上一堂课成功！"));
    // Without a list to fill the result is 0, though the same call with one has just succeeded.
    EXPECT_EQ(
        RecoverClass(WebService().c_str(), Host().c_str(), User().c_str(), Password().c_str(),
                     Port().c_str(), "T001", "一班", TargetDir().c_str(), into.c_str(), nullptr),
        0);
}

TEST_F(LessonExports, WithABusySlotTheSaveComesOnTheFirstTickAfterItIsIdle) {
    const std::string file = LocalFile("a.txt", "a");
    const std::vector<crest::FileItem> materials = {{"1", "0", "a.txt", file, file}};
    UpLoadClassFile(WebService().c_str(), Host().c_str(), User().c_str(), Password().c_str(),
                    Port().c_str(), "T001", "一班", &materials, TargetDir().c_str());
    // The real upload has to finish first, so that slot 3, marked by hand below, is the only busy
    // one.
    ASSERT_TRUE(WaitUploadSlotsIdle(std::chrono::seconds(60), std::chrono::milliseconds(5)));
    // From here the module's time moves only when the test advances it, which lets the ticks be
    // counted.
    const auto clock = crest::win::UseManualClock();
    UploadSlot(3).m_bBusy.store(1);  // another upload still sends
    // Starts at 99 so that the check for 0 fails if the box never appears and the callback never
    // runs.
    std::size_t inserts_while_busy = 99;
    bool shown_while_busy = false;
    WhenShown<ui::SkinnedWindow>("UploadWaitingWnd", [&](ui::SkinnedWindow& box) {
        // Five ticks of 100 ms pass with the slot busy; the events are run after each so that a
        // save begun too early would show up as a request.
        for (int tick = 0; tick < 5; ++tick) {
            clock->Advance(std::chrono::milliseconds(100));
            ProcessEvents();
        }
        inserts_while_busy = Calls("InsertTeacherStatus").size();
        shown_while_busy = box.IsVisible();
        // The slot is freed before the clock moves, so the very next tick already finds all slots
        // idle.
        UploadSlot(3).m_bBusy.store(0);
        clock->Advance(std::chrono::milliseconds(100));  // the box's loop takes this tick
    });
    Deadline(20000);
    EXPECT_EQ(Save(materials, Password()), 1);
    EXPECT_EQ(inserts_while_busy, 0u);
    EXPECT_TRUE(shown_while_busy);
    // One insert in all: the ticks spent waiting left no second save behind.
    EXPECT_EQ(Calls("InsertTeacherStatus").size(), 1u);
    // Without another holder the temp folder went with the save.
    EXPECT_FALSE(fs::exists(TempFolder()));
}

// Fails the save in two ways, by a refusing web service and by a wrong password, and then reads
// the whole log.
TEST_F(LessonExports, AFailedSaveReturnsZeroAndNoLineHoldsThePassword) {
    const std::string file = LocalFile("b.txt", "b");
    const std::vector<crest::FileItem> materials = {{"1", "0", "b.txt", file, file}};
    UpLoadClassFile(WebService().c_str(), Host().c_str(), User().c_str(), Password().c_str(),
                    Port().c_str(), "T001", "一班", &materials, TargetDir().c_str());
    crest::harness::PeerAnswer refuse;
    refuse.path = kTeach;
    refuse.query = "method=InsertTeacherStatus";
    // Status 500 makes the insert fail after the uploads themselves have gone through.
    refuse.status = 500;
    ASSERT_TRUE(Peer().SetAnswer(refuse));
    Deadline(60000);
    EXPECT_EQ(Save(materials, Password()), 0);
    EXPECT_TRUE(log().Has("课堂保存失败！"));
    EXPECT_TRUE(log().Has("保存课堂失败！"));
    // A wrong password fails the list's upload; it never reaches the log either.
    Deadline(60000);
    // A distinctive password, so that a match in the log could not be chance.
    EXPECT_EQ(Save(materials, "wrong-secret-7"), 0);
    EXPECT_EQ(log().Text().find("wrong-secret-7"), std::string::npos);
    // The masked form must be present: it proves that the line with the password field was
    // written, so the missing password is not just a missing line.
    EXPECT_NE(log().Text().find("FTP密码:***"), std::string::npos);
}

// Gives each forwarder a good input and one that must end in 0.
TEST_F(LessonExports, TheForwardersReturnWhatTheirRoutinesGive) {
    crest::harness::PeerAnswer ftp;
    ftp.path = "/Orbhall/WebApi/Server.ashx";
    ftp.query = "method=GetFtpServerInfo";
    ftp.body = R"({"error":"0","data":[{"Url":"ftp://10.0.0.5:2121/share","UserName":"u",
                  "UserPwd":"p-secret"}]})";
    ASSERT_TRUE(Peer().SetAnswer(ftp));
    FtpServerSettings settings;
    EXPECT_EQ(GetFtpServerInfo(WebService().c_str(), &settings), 1);
    // The address is split into host, port "2121" and path "/share"; the path keeps its leading
    // slash.
    EXPECT_EQ(settings, (FtpServerSettings{"10.0.0.5", "2121", "/share", "u", "p-secret"}));
    EXPECT_EQ(GetFtpServerInfo(WebService().c_str(), nullptr), 0);
    // Same path and query as before, so this body takes the place of the good answer.
    ftp.body = "not json";
    ASSERT_TRUE(Peer().SetAnswer(ftp));
    // A marked host shows whether a failed call writes to the caller's settings; it must leave
    // them alone.
    FtpServerSettings untouched{"h", "", "", "", ""};
    EXPECT_EQ(GetFtpServerInfo(WebService().c_str(), &untouched), 0);
    EXPECT_EQ(untouched.Host, "h");
    EXPECT_TRUE(log().Has("获取FTP服务器信息失败！"));
    EXPECT_EQ(log().Text().find("p-secret"), std::string::npos);

    // Conversion copies or converts into the folder (always 1); no list is 0.
    const std::string text = LocalFile("notes.txt", "hello");
    const std::string pages = local().File("pages");
    fs::create_directories(pages);
    std::vector<crest::FileItem> items = {{"1", "0", "notes.txt", text, text}};
    EXPECT_EQ(FileCopyAndConversion(&items, pages.c_str()), 1);
    // The item's path is changed to the result, with the new ending added to the full name:
    // notes.txt becomes notes.txt.html.
    EXPECT_EQ(items[0].Path, pages + "/notes.txt.html");
    EXPECT_TRUE(fs::exists(items[0].Path));
    EXPECT_EQ(FileCopyAndConversion(nullptr, pages.c_str()), 0);

    // A recorded lesson without an address ends the download with 0; one on
    // the server arrives.
    std::vector<crest::FileItem> none = {{"9", "3", "录播.mp4", "", ""}};
    EXPECT_EQ(DownloadFilesFromRecordedCenter(&none, pages.c_str()), 0);
    EXPECT_TRUE(log().Has("下载录播视频失败！"));
    // Written straight into the server's folder, so the download does not depend on an upload.
    ASSERT_TRUE(crest::harness::WriteFile(OnServer(TargetDir() + "rec.mp4"), "video"));
    // The path field carries address, user and password joined by "$", and the download has to
    // take it apart.
    std::vector<crest::FileItem> recorded = {
        {"9", "3", "录播.mp4",
         "ftp://" + Host() + ":" + Port() + TargetDir() + "rec.mp4$" + User() + "$" + Password(),
         ""}};
    EXPECT_EQ(DownloadFilesFromRecordedCenter(&recorded, pages.c_str()), 1);
    // After the download the item's path names the local copy, which is what is read here.
    EXPECT_EQ(crest::harness::ReadFile(recorded[0].Path), "video");
    EXPECT_TRUE(log().Has("下载录播视频成功！"));
}

}  // namespace
}  // namespace deskpanel::testing
