// Material sharing end to end: files picked through the open-file dialog,
// copied into the teacher's FTP share, the pupils' lists through the message
// thread, and one pupil fetching a file over FTP with what it was sent.
#include <filesystem>

#include "classroom.h"
#include "comm/window_posts.h"
#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/materials/material_share_wnd.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "platform/net/ftp_client.h"
#include "platform/ui/window_owner.h"
#include "platform/win/clock.h"
#include "platform/win/window.h"
#include "transfer_env.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::FindShown;
using crest::harness::WaitShown;
using crest::harness::WaitUntilUi;
using namespace std::chrono_literals;

// Keeps empty fields: "a|b|" gives "a", "b" and "", and an empty text gives one empty field.
std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        fields.push_back(text.substr(start, bar - start));
    fields.push_back(text.substr(start));
    return fields;
}

// Sets up a teacher's share and two registered pupils for each test, so that a test can check both
// who receives a text and who does not.
class MaterialShareWindow : public InteractionTest {
  protected:
    void SetUp() override {
        InteractionTest::SetUp();
        share = ShareSubfolder("Teacher\\Share");
        room = std::make_unique<Classroom>();
        first = room->Pupil("127.0.0.2");
        second = room->Pupil("127.0.0.3");
    }
    void TearDown() override {
        // Closing the share window only hides it and its mask, so both are looked up by title and
        // destroyed here; otherwise the next test would meet the old window with its old list.
        for (const char* title : {"MaterialShareWnd", "MaterialShareMaskWnd"})
            if (const win::Hwnd w = win::FindWindowByTitle(title)) win::DestroyWindow(w);
        Pump();
        // Puts the normal clock back after a test that took a manual one.
        win::SetClock(nullptr);
        // No line of the module's log carries the FTP password.
        EXPECT_EQ(log().Text().find(Ftp().password()), std::string::npos);
        room.reset();
        InteractionTest::TearDown();
    }
    // Goes through the export as the host does, with no owner window and an empty file list. A
    // second call shows the existing window again instead of making a new one. The result is null
    // when the window is not shown, so callers assert it first.
    MaterialShareWnd* Open() {
        const std::vector<std::string> students = {"ST001"};
        const std::vector<FileItem> files;
        const std::string port = std::to_string(Ftp().port());
        MaterialShare(0, room->thread(), share.c_str(), "127.0.0.1", Ftp().user().c_str(),
                      Ftp().password().c_str(), port.c_str(), &students, &files);
        return FindShown<MaterialShareWnd>("MaterialShareWnd");
    }
    std::string Source(const std::string& name, const std::string& text) {
        const std::string path = sources.File(name);
        EXPECT_TRUE(crest::harness::WriteFile(path, text));
        return path;
    }
    // Picks `paths` with the window's "add".
    void Add(MaterialShareWnd& w, std::vector<std::string> paths) {
        // Must live across the click, since it answers the open-file dialog in the user's place.
        ui::testing::FileDialogAnswers answers;
        answers.Open(std::move(paths));
        ASSERT_TRUE(drive::Click(w, "add"));
        // One request proves that the click opened the dialog exactly once.
        ASSERT_EQ(answers.Requests().size(), 1u);
        EXPECT_EQ(answers.Requests()[0].open.title, "资料共享");
        EXPECT_TRUE(answers.Requests()[0].open.multiple);
    }
    void Share(MaterialShareWnd& w) {
        ASSERT_TRUE(drive::Click(w, "share"));
        // The click only starts the copying; the wait keeps the window's loop running until no
        // share is at work.
        ASSERT_TRUE(WaitUntilUi([&] { return w.runningShares() == 0; }));
    }
    static void Request(const std::string& text) {
        ASSERT_TRUE(crest::comm::PostToolWindowMsg("MaterialShareWnd", text));
    }

    crest::harness::TempDir sources{"dpsources"};
    std::string share;
    std::unique_ptr<Classroom> room;
    std::unique_ptr<crest::peers::StudentPeer> first, second;
};

// An empty share is still announced, with a count of 0 and no names, so pupils can drop an earlier
// list. Both pupils get it although the window was opened with a single student ID.
TEST_F(MaterialShareWindow, NothingToShareSendsAnEmptyListAndNoNotice) {
    MaterialShareWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const win::Hwnd mask = FindModuleWindow("MaterialShareMaskWnd");
    ASSERT_TRUE(win::IsWindowVisible(mask));
    Share(*w);
    EXPECT_EQ(Receive(*first), "T|PT_FileDownloadList|0");
    EXPECT_EQ(Receive(*second), "T|PT_FileDownloadList|0");
    EXPECT_EQ(w->notice(), 0u);
    EXPECT_FALSE(w->IsVisible());
    EXPECT_FALSE(win::IsWindowVisible(mask));
}

TEST_F(MaterialShareWindow, ASharedFileReachesThePupilWhoAsksForIt) {
    // Taken before the window opens, so that the notice's time passes only through Advance.
    auto clock = win::UseManualClock();
    MaterialShareWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const std::string a = Source("a.doc", "lesson text");
    const std::string b = Source("b.txt", "notes");
    // An older copy in the share folder is replaced by this share.
    crest::harness::WriteFile(share + "/a.doc", "stale");
    // Picking the same path twice must give one entry, hence two for three picks.
    Add(*w, {a, b, a});
    ASSERT_EQ(w->list().entries().size(), 2u);
    EXPECT_EQ(Module().SharedFileList, w->list().entries());
    // The container holds two items for each file, the tile at 2n and its badge at 2n + 1, so the
    // badges of files 0 and 1 are items 1 and 3.
    ui::Container* client = w->Find<ui::Container>("client");
    EXPECT_FALSE(client->GetItemAt(1)->IsVisible());  // the first file's badge

    Share(*w);
    // After the count come all the names, then all the sizes in bytes in the same order: "lesson
    // text" is 11 long and "notes" 5.
    EXPECT_EQ(Receive(*first), "T|PT_FileDownloadList|2|a.doc|b.txt|11|5");
    EXPECT_EQ(Receive(*second), "T|PT_FileDownloadList|2|a.doc|b.txt|11|5");
    EXPECT_EQ(crest::harness::ReadFile(share + "/a.doc"), "lesson text");
    EXPECT_TRUE(w->list().entries()[0].Shared && w->list().entries()[1].Shared);
    // The module keeps its own copy of the list, which has to follow the window's marks.
    EXPECT_TRUE(Module().SharedFileList[1].Shared);
    EXPECT_TRUE(client->GetItemAt(1)->IsVisible());
    EXPECT_TRUE(client->GetItemAt(3)->IsVisible());
    EXPECT_TRUE(drive::SaveGrab(*w, GrabFile("material_share.png")));
    // The notice stands for two seconds of the window's clock.
    const win::Hwnd notice = w->notice();
    ASSERT_TRUE(win::IsWindowVisible(notice));
    EXPECT_EQ(win::GetWindowText(notice), "SmallPromptWnd");
    // One millisecond short of the two seconds the notice must still stand; the pump gives a timer
    // that is due too early its chance to run.
    clock->Advance(1999ms);
    Pump();
    EXPECT_TRUE(win::IsWindow(notice));
    clock->Advance(1ms);
    ASSERT_TRUE(WaitUntilUi([&] { return !win::IsWindow(notice); }));

    Request("127.0.0.2,PS_FileDownload|a.doc");
    const std::optional<std::string> answer = Receive(*first);
    ASSERT_TRUE(answer.has_value());
    const std::string port = std::to_string(Ftp().port());
    // The path starts at the FTP server's root and uses forward slashes, unlike the Windows form
    // of the share folder.
    EXPECT_EQ(*answer, "T|PT_FileDownload|a.doc|CRFTP/Teacher/Share/a.doc|127.0.0.1|" + port + "|" +
                           Ftp().user() + "|" + Ftp().password());
    EXPECT_EQ(w->lastRequest(), "127.0.0.2,PS_FileDownload|a.doc");
    // The pupil gets the real address, port, user and password, while the log line shows stars for
    // these four.
    EXPECT_TRUE(
        Logged("给学生端发送资料共享消息:T|PT_FileDownload|a.doc|CRFTP/Teacher/Share/"
               "a.doc|***|***|***|***"));
    // The pupil fetches it with the path and account it was sent.
    const std::vector<std::string> f = Fields(*answer);
    // Must hold before the indexing below: field 3 is the path, and fields 4 to 7 are address,
    // port, user and password.
    ASSERT_EQ(f.size(), 8u);
    crest::net::FtpSettings settings;
    settings.path_encoding = "UTF-8";
    crest::net::FtpClient ftp({f[4], std::stoi(f[5]), f[6], f[7]}, settings);
    const std::string fetched = sources.File("fetched.doc");
    ASSERT_TRUE(ftp.Download(f[3], fetched)) << f[3];
    EXPECT_EQ(crest::harness::ReadFile(fetched), "lesson text");

    // Unknown files and requests without an address get nothing, from anyone.
    Request("127.0.0.2,PS_FileDownload|other.doc");
    // No address stands before the command, so there is no pupil to answer.
    Request("PS_FileDownload|a.doc");
    Request("127.0.0.2,PS_FileDownload|b.txt");
    // Requests are handled in the order posted. The first text to arrive being the one for b.txt
    // shows that the two before it got no answer; a timeout gives an empty text, which fails the
    // prefix test.
    EXPECT_EQ(Receive(*first).value_or("").rfind("T|PT_FileDownload|b.txt|", 0), 0u);
    // The second pupil asked for nothing, so an answer to the first must not reach it.
    EXPECT_EQ(Receive(*second, 300ms), std::nullopt);
    EXPECT_TRUE(Logged("文件other.doc未共享，不予回复！"));
    EXPECT_TRUE(Logged("资料共享请求无法解析，不予回复！"));

    // "close" hides the window and its mask; the export shows both again, list kept.
    ASSERT_TRUE(drive::Click(*w, "close"));
    EXPECT_FALSE(w->IsVisible());
    // The same pointer shows that the export reused the hidden window.
    EXPECT_EQ(Open(), w);
    EXPECT_EQ(w->list().entries().size(), 2u);
}

TEST_F(MaterialShareWindow, AFailedCopySendsNothingAndShowsNoNotice) {
    MaterialShareWnd* w = Open();
    ASSERT_NE(w, nullptr);
    const std::string a = Source("a.doc", "x");
    Add(*w, {a});
    // Removed after it was picked, so the entry stays in the list but the copy finds no source.
    fs::remove(a);
    Share(*w);
    // Not even an empty list goes out after a failed copy, unlike a share with no files.
    EXPECT_EQ(Receive(*first, 300ms), std::nullopt);
    EXPECT_EQ(w->notice(), 0u);
    EXPECT_FALSE(w->list().entries()[0].Shared);
    EXPECT_TRUE(Logged("文件复制到目录" + share + "失败！"));
}

// Covers a list of three shared and four unshared files, from which one of each kind is withdrawn.
TEST_F(MaterialShareWindow, WithdrawingSendsTheFilesStillShared) {
    MaterialShareWnd* w = Open();
    ASSERT_NE(w, nullptr);
    Add(*w, {Source("a.doc", "a"), Source("b.ppt", "bb"), Source("c.mp4", "ccc")});
    Share(*w);
    ASSERT_EQ(Receive(*first), "T|PT_FileDownloadList|3|a.doc|b.ppt|c.mp4|1|2|3");
    // These four are added but never shared, so they must not appear in any list sent below.
    Add(*w, {Source("d.pdf", "dddd"), Source("e", "e"), Source("f.txt", "f"), Source("g", "g")});
    ASSERT_EQ(w->list().entries().size(), 7u);
    // With seven files the "add" tile lies at 160,150,270,270.
    EXPECT_EQ(w->FindControl("add")->GetFixedPos(), (ui::Quad{160, 150, 270, 270}));

    // A click inside a tile asks nothing; its top right corner withdraws the
    // file after the question.
    auto withdraw = [&](int place) {
        // Places count from 0 and the tile is the even item, so place 2 is item 4.
        const QRect tile = w->Find<ui::Container>("client")->GetItemAt(2 * place)->GetPos();
        // The pump lets a question wrongly raised by this click appear before the check that there
        // is none.
        drive::ClickAt(*w, tile.center());
        Pump();
        EXPECT_EQ(FindShown<AskWnd>("AskWnd"), nullptr);
        // Five pixels in from the right and top edges lies inside the corner that withdraws.
        drive::ClickAt(*w, tile.topRight() + QPoint(-5, 5));
        auto* ask = WaitShown<AskWnd>("AskWnd");
        ASSERT_NE(ask, nullptr);
        EXPECT_EQ(ask->Find<ui::Label>("content")->GetText(), "是否取消共享？");
        // The name has to match the control's own spelling.
        ASSERT_TRUE(drive::Click(*ask, "comfirm"));
    };
    withdraw(0);
    // Only b.ppt and c.mp4 are left of the shared files, with their sizes 2 and 3.
    EXPECT_EQ(Receive(*first), "T|PT_FileDownloadList|2|b.ppt|c.mp4|2|3");
    ASSERT_EQ(w->list().entries().size(), 6u);
    EXPECT_EQ(Module().SharedFileList, w->list().entries());
    // With one file fewer the tile moves back one step, from 160 to 25.
    EXPECT_EQ(w->FindControl("add")->GetFixedPos(), (ui::Quad{25, 150, 135, 270}));
    // d.pdf was never shared: the list of those that are goes out again.
    withdraw(2);
    EXPECT_EQ(Receive(*first), "T|PT_FileDownloadList|2|b.ppt|c.mp4|2|3");
    // Place 2 held d.pdf after the first withdrawal, so "e" has moved up into it.
    EXPECT_EQ(SharedFileName(w->list().entries()[2].Path), "e");
    // A request for the withdrawn file is not answered.
    Request("127.0.0.2,PS_FileDownload|a.doc");
    EXPECT_EQ(Receive(*first, 300ms), std::nullopt);
}

}  // namespace
}  // namespace deskpanel::testing
