// The add-material dialog offscreen, run through the export AddFile: local
// files over real folders and a fake drive table, recordings listed by the
// platform's stand-in and fetched from the FTP fixture, personal-space files
// listed in the test and served over HTTP by the stand-in, previews and
// "确定" conversions through LibreOffice.
#include <filesystem>

#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/drives.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/materials/add_file_wnd.h"
#include "deskpanel/materials/download_convert.h"
#include "deskpanel/materials/my_space_wnd.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/ftp_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "material_fixture.h"
#include "platform/office/office_run.h"
#include "platform/win/message_window.h"
#include "platform/win/window.h"
#include "test_documents.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WhenShown;

// Googletest owns and deletes the environment once it is registered, so this pointer must not be
// deleted. The peer is shared by the tests of the program, which is why SetUp resets it.
crest::harness::PlatformPeerFixture* const g_peer =
    static_cast<crest::harness::PlatformPeerFixture*>(
        ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

constexpr const char* kRecordedIcon = "file='file/22.png' dest='50,9,65,26'";

// A plain window titled "ClassShadowWnd", as the lecture screen shows one
// while the dialog runs; it notes when a modal loop it owns disables it.
class ShadowWindow {
  public:
    // The handler keeps `this`, so the object must stay where it was made as long as the window
    // lives.
    ShadowWindow() {
        win::WindowSpec spec = win::WindowSpec::Of("StandIn", "ClassShadowWnd");
        spec.rect = {0, 0, 1280, 800};
        spec.visible = true;
        window_ = std::make_unique<win::MessageWindow>(spec, [this](win::Message& m) {
            // A wparam of 0 means the window is being disabled. The flag is not cleared when the
            // window is enabled again, so a test can read it after the loop has ended.
            if (m.id == win::kWmEnable && m.wparam == 0) disabled = true;
            return win::DefWindowProc(m);
        });
    }
    bool disabled = false;

  private:
    std::unique_ptr<win::MessageWindow> window_;
};

class AddFileTest : public MaterialTest {
  protected:
    void SetUp() override {
        MaterialTest::SetUp();
        ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
        // What earlier tests fetched is forgotten, so that a test's files come from its own
        // servers.
        ForgetFetchedFilesForTesting();
        c_ = Folder("C:");
        dest_ = Folder("lesson");
        Write(c_ + "/讲义.txt", "讲义的正文");
        Write(c_ + "/CLIP.MP4", "not really a clip");
        // This name and the next differ just in the case of the extension, which needs a file
        // system that tells case apart.
        Write(c_ + "/课件.PPTX", "a deck to be");
        Write(c_ + "/课件.pptx", "another deck to be");
        // The test's folder "C:" is the single drive in the table, so the local top level does not
        // depend on the machine's own drives.
        SetDriveTableForTesting(std::vector<Drive>{{c_, DriveKind::kFixed}});
        Public::FileTypeJude();
    }
    void TearDown() override {
        // Both hooks are global and must be undone, or later tests would see this test's drive and
        // listing. The listings set below also hold references to locals of their test, which are
        // gone by now.
        SetDriveTableForTesting(std::nullopt);
        SetMySpaceListingForTesting(nullptr);
        MaterialTest::TearDown();
    }

    // A failing ASSERT here ends this helper and not the test that called it, which goes on with
    // the failure noted.
    void Answer(const std::string& path, const std::string& query, const std::string& body) {
        crest::harness::PeerAnswer a;
        a.path = path;
        a.query = query;
        a.body = body;
        ASSERT_TRUE(g_peer->SetAnswer(a)) << g_peer->error();
    }
    // The REST recorded centre: one classroom "一班教室" holding these recordings.
    void Recordings(const std::vector<std::pair<std::string, std::string>>& namesAndAddresses) {
        // Three answers for three steps: the version, the classrooms of teacher T01, then the
        // recordings in r1. The ids must fit together: r1 is the classroom's resID, and T01 is the
        // teacher that Run passes to the export.
        Answer("/Orbhall/WebApi/Server.ashx", "method=GetPackageVersion",
               R"({"error":0,"data":"5300"})");
        Answer("/api/record/resource/getclassroomnamedir", "userId=T01",
               R"({"code":0,"message":"Success","data":[{"resID":"r1","resName":"一班教室"}]})");
        std::string data = R"({"code":0,"message":"Success","data":[)";
        for (std::size_t i = 0; i < namesAndAddresses.size(); ++i) {
            if (i > 0) data += ",";
            // The recordings get the IDs v0, v1 and so on by position. Names and addresses go into
            // the JSON unescaped, so they must hold no quote or backslash.
            data += R"({"resID":"v)" + std::to_string(i) + R"(","resName":")" +
                    namesAndAddresses[i].first + R"(","resType":1,"ftpUrl":")" +
                    namesAndAddresses[i].second + "\"}";
        }
        Answer("/api/record/resource/getsubdirinfo", "dirID=r1&TeacherID=T01", data + "]}");
    }
    // Runs the export with `step` on the shown dialog; what it handed back.
    std::vector<FileItem> Run(const std::function<void(AddFileWnd&)>& step,
                              const std::string& presentation = "") {
        // A stale item is put in first, so an empty result proves that the export cleared the
        // list.
        std::vector<FileItem> out = {{"old", "0", "stale.txt", "/x", "/x"}};
        // Must come before AddFile, which returns when the dialog has closed.
        WhenShown<AddFileWnd>("AddFileWnd", step);
        // A named string, since AddFile is given its c_str() and the text must live through the
        // call.
        const std::string recorded = g_peer->BaseUrl() + "/";
        AddFile(0, &out, "http://127.0.0.1:1/", recorded.c_str(), "host", "T01", dest_.c_str(),
                presentation.c_str());
        return out;
    }

    // The recording "/a/b.mp4" on the FTP fixture.
    static void ServeClip(crest::harness::FtpFixture& ftp) {
        fs::create_directories(ftp.root() + "/a");
        Write(ftp.root() + "/a/b.mp4", "not really a clip");
    }
    static void ClickTile(BrowseWnd& w, const std::string& text) { ClickControl(w, Tile(w, text)); }
    static void Click(AddFileWnd& w, const char* name) { ClickControl(w, w.FindControl(name)); }
    static bool LooksChosen(const ui::Option* tile) {
        // A tile that is not there counts as not chosen.
        return tile != nullptr && tile->GetAttribute("bkimage") == kChosenTileImage;
    }
    static std::string RowNumber(const AddFileWnd& w, int k) {
        return w.chosenRows()[static_cast<std::size_t>(k)].number->GetText();
    }
    static std::string RowTop(const AddFileWnd& w, int k) {
        const std::string pos =
            w.chosenRows()[static_cast<std::size_t>(k)].root->GetAttribute("pos");
        // The top is the text between the first and the second comma: "0,35,300,70" gives "35".
        return pos.substr(pos.find(',') + 1, pos.find(',', pos.find(',') + 1) - pos.find(',') - 1);
    }

    std::string c_, dest_;
};

TEST_F(AddFileTest, OpensOnTheLocalTopLevelAndCancelHandsBackNothing) {
    const std::vector<FileItem> out = Run([&](AddFileWnd& w) {
        EXPECT_EQ(w.GetRect(), (win::Rect{(1280 - 1049) / 2, (800 - 690) / 2, 1049, 690}));
        EXPECT_EQ(w.tab(), AddFileTab::kLocal);
        // The desktop stands first, then the one drive of the fake table.
        EXPECT_EQ(TileTexts(w), (std::vector<std::string>{"桌面", c_}));
        EXPECT_EQ(w.tiles()[1]->GetName(), "folder");
        EXPECT_TRUE(w.FindControl("localcomputer")->IsVisible());
        for (const char* root : {"u_disk", "recordedcenter", "myspace"})
            EXPECT_FALSE(w.FindControl(root)->IsVisible()) << root;
        EXPECT_EQ(w.pathX(), w.FindControl("localcomputer")->GetMinWidth());
        EXPECT_FALSE(w.FindControl("return")->IsEnabled());
        EXPECT_FALSE(w.FindControl("clear")->IsEnabled());
        EXPECT_FALSE(w.FindControl("space")->IsVisible());
        ASSERT_NE(w.previewCover(), nullptr);
        EXPECT_FALSE(w.previewCover()->IsVisible());
        ClickTile(w, c_);
        ClickTile(w, "讲义.txt");
        EXPECT_TRUE(w.FindControl("clear")->IsEnabled());
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("addfile_local.png")));
        Click(w, "close");
    });
    // Closing drops the chosen file as well as the stale item, and SelectedMaterials stays empty
    // too.
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Module().SelectedMaterials.empty());
}

TEST_F(AddFileTest, OneChosenListGathersEverySourceAcrossTabs) {
    const std::string address = "ftp://127.0.0.1:21/a/x.mp4$u$p";
    Recordings({{"第0课.mp4", address}, {"第1课.mp4", "ftp://127.0.0.1:21/a/y.mp4$u$p"}});
    Run([&](AddFileWnd& w) {
        ClickTile(w, c_);
        ClickTile(w, "讲义.txt");
        Click(w, "record");
        // Going to a tab starts at its top level, so "return" is off and, further down, the drive
        // has to be opened again after the switch back.
        EXPECT_TRUE(w.FindControl("recordedcenter")->IsVisible());
        EXPECT_FALSE(w.FindControl("localcomputer")->IsVisible());
        EXPECT_FALSE(w.FindControl("return")->IsEnabled());
        EXPECT_EQ(TileTexts(w), (std::vector<std::string>{"一班教室"}));
        EXPECT_EQ(w.tiles()[0]->GetName(), "recordedfolder");
        EXPECT_TRUE(w.checkMarks().empty());
        ClickTile(w, "一班教室");
        ASSERT_EQ(w.tiles().size(), 2u);
        EXPECT_EQ(w.tiles()[0]->GetName(), "recordedfile");
        ClickTile(w, "第0课.mp4");
        Click(w, "local");
        ClickTile(w, c_);
        EXPECT_TRUE(LooksChosen(Tile(w, "讲义.txt")));  // found by path
        ClickTile(w, "CLIP.MP4");

        // Three rows from three choices, numbered 1 to 3 at y 0, 35 and 70.
        ASSERT_EQ(w.chosenRows().size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(RowNumber(w, k), std::to_string(k + 1) + "、");
            EXPECT_EQ(RowTop(w, k), std::to_string(35 * k));
        }
        // A local item has no ID, source "0" and its path twice; a recording has its ID, source
        // "3" and its FTP address twice.
        EXPECT_EQ(w.chosen()[0],
                  (FileItem{"", "0", "讲义.txt", c_ + "/讲义.txt", c_ + "/讲义.txt"}));
        EXPECT_EQ(w.chosen()[1], (FileItem{"v0", "3", "第0课.mp4", address, address}));
        const auto& recordedRow = w.chosenRows()[1];
        EXPECT_EQ(recordedRow.root->FindControl("option_1")->GetAttribute("foreimage"),
                  kRecordedIcon);
        // The row's buttons carry the source in their names, "recorded" in front for a recording
        // and no prefix for a local file, the form SourceOfControl reads.
        EXPECT_EQ(recordedRow.preview->GetName(), "recordedpreview");
        EXPECT_EQ(recordedRow.remove->GetName(), "recordeddelete");
        EXPECT_EQ(w.chosenRows()[2].preview->GetName(), "preview");

        // Tabs keep the list; the recording shows as chosen again, found by ID,
        // and a click on it unchooses it.
        Click(w, "udisk");
        EXPECT_TRUE(w.FindControl("prompt1")->IsVisible());
        Click(w, "record");
        EXPECT_FALSE(w.FindControl("prompt1")->IsVisible());
        ClickTile(w, "一班教室");
        EXPECT_TRUE(LooksChosen(Tile(w, "第0课.mp4")));
        EXPECT_EQ(w.chosenRows().size(), 3u);
        ClickTile(w, "第0课.mp4");
        // The row below moves up: CLIP.MP4 goes from y 70 to 35.
        ASSERT_EQ(w.chosen().size(), 2u);
        EXPECT_EQ(w.chosen()[1].Name, "CLIP.MP4");
        EXPECT_EQ(RowTop(w, 1), "35");
        // Chosen again, the recording goes to the end of the list, which then reads 讲义.txt,
        // CLIP.MP4, 第0课.mp4, 第1课.mp4.
        ClickTile(w, "第0课.mp4");
        ClickTile(w, "第1课.mp4");

        // "return" from the first level lists the recorded top level.
        Click(w, "return");
        EXPECT_EQ(TileTexts(w), (std::vector<std::string>{"一班教室"}));
        EXPECT_FALSE(w.FindControl("return")->IsEnabled());

        // The second of four removed from the local tab, where no tile is its.
        Click(w, "local");
        ClickTile(w, c_);
        ASSERT_EQ(w.chosen().size(), 4u);
        ClickControl(w, w.chosenRows()[1].remove);  // "CLIP.MP4", a local row
        EXPECT_FALSE(LooksChosen(Tile(w, "CLIP.MP4")));
        ClickControl(w, w.chosenRows()[1].remove);  // "第0课.mp4": no local tile changes
        EXPECT_TRUE(LooksChosen(Tile(w, "讲义.txt")));
        ASSERT_EQ(w.chosenRows().size(), 2u);
        ClickTile(w, "CLIP.MP4");
        ClickTile(w, "课件.PPTX");
        // The list is now 讲义.txt, 第1课.mp4, CLIP.MP4, 课件.PPTX; taking out the second makes the
        // later two move up and take the numbers 2 and 3.
        ClickControl(w, w.chosenRows()[1].remove);
        ASSERT_EQ(w.chosenRows().size(), 3u);
        EXPECT_EQ(w.chosen()[1].Name, "CLIP.MP4");
        for (int k = 1; k < 3; ++k) {
            EXPECT_EQ(RowNumber(w, k), std::to_string(k + 1) + "、");
            EXPECT_EQ(RowTop(w, k), std::to_string(35 * k));
        }
        // Three rows of 35.
        EXPECT_EQ(w.fileList()->GetMinHeight(), 105);

        // "清空" answered otherwise changes nothing; answered 1 empties all.
        WhenShown<AskWnd>("AskWnd", [](AskWnd& ask) { EXPECT_TRUE(drive::Click(ask, "close")); });
        // The click does not return until the box is answered, so the answer is arranged before
        // it.
        Click(w, "clear");
        EXPECT_EQ(w.chosen().size(), 3u);
        WhenShown<AskWnd>("AskWnd", [](AskWnd& ask) { EXPECT_TRUE(drive::Click(ask, "comfirm")); });
        Click(w, "clear");
        EXPECT_TRUE(w.chosen().empty());
        EXPECT_EQ(w.fileList()->GetMinHeight(), 0);
        // Emptying the list also takes the chosen mark off the tiles now shown.
        EXPECT_FALSE(LooksChosen(Tile(w, "讲义.txt")));
        EXPECT_FALSE(w.FindControl("clear")->IsEnabled());
        Click(w, "close");
    });
}

TEST_F(AddFileTest, PreviewsOfEachSource) {
    if (crest::office::FindSoffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    crest::harness::FtpFixture ftp;
    ASSERT_TRUE(ftp.Start()) << ftp.error();
    ServeClip(ftp);
    // An address is the FTP URL, the user and the password, joined by dollar signs.
    const std::string address = "ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/a/b.mp4$" +
                                ftp.user() + "$" + ftp.password();
    Recordings({{"第0课.mp4", address}});
    std::string error;
    ASSERT_FALSE(officetest::MakeDocument(c_, "教案", "教案的正文", "docx", &error).empty())
        << error;
    // The bar in the address must get through the download; the file is shown as plan5.txt.
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/space/5|plan5.txt", 200, "第五个文件"));
    const std::string spaceUrl = g_peer->Url("/space/5|plan5.txt");
    SetMySpaceListingForTesting([&](const std::string&, const std::string&, const std::string&) {
        return std::vector<FileItem>{{"f5", "0", "plan5.txt", spaceUrl, ""}};
    });

    Run(
        [&](AddFileWnd& w) {
            ClickTile(w, c_);
            for (const char* name : {"CLIP.MP4", "教案.docx", "课件.PPTX", "课件.pptx"})
                ClickTile(w, name);
            ASSERT_EQ(w.chosenRows().size(), 4u);
            // The presentation on show: no preview for exactly its name.
            EXPECT_FALSE(w.chosenRows()[2].preview->IsEnabled());
            EXPECT_EQ(w.chosenRows()[2].root->FindControl("option_1")->GetAttribute("foreimage"),
                      "file='file/19.png' dest='50,9,65,26'");
            EXPECT_TRUE(w.chosenRows()[3].preview->IsEnabled());

            // Media: at once, no box, the cover up meanwhile.
            bool boxSeen = true, covered = false;
            std::string title;
            // The flags start with the wrong values, so the checks below pass only if this step
            // has run.
            WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
                boxSeen = win::FindWindowByTitle("WaitingWnd") != 0;
                covered = w.previewCover()->IsVisible();
                title = p.FindControl("title")->GetText();
                EXPECT_TRUE(drive::Click(p, "close"));
            });
            // Runs the preview and returns after it was closed, so the cover is seen up from
            // inside the step and down again after this line.
            ClickControl(w, w.chosenRows()[0].preview);
            EXPECT_FALSE(boxSeen);
            EXPECT_TRUE(covered);
            EXPECT_EQ(title, "- CLIP.MP4");
            EXPECT_FALSE(w.previewCover()->IsVisible());

            // Word: a page made behind the box.
            PreviewKind kind = PreviewKind::kVideo;
            // `kind` starts as kVideo for the same reason.
            WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
                kind = p.kind();
                EXPECT_TRUE(drive::Click(p, "close"));
            });
            ClickControl(w, w.chosenRows()[1].preview);
            EXPECT_EQ(kind, PreviewKind::kPage);
            EXPECT_TRUE(w.previewAllowed());
            // The box is gone by now, so the log is what shows that it was there.
            EXPECT_TRUE(Logged("GenericWaitingWnd：正在加载资料，请稍候..."));
            EXPECT_TRUE(Logged("文件" + c_ + "/教案.docx转换成网页成功！"));

            // A recording: fetched by FTP into the temp folder.
            Click(w, "record");
            ClickTile(w, "一班教室");
            ClickTile(w, "第0课.mp4");
            // Cleared so that a title left from the earlier preview cannot pass.
            title.clear();
            WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
                covered = w.previewCover()->IsVisible();
                title = p.FindControl("title")->GetText();
                EXPECT_TRUE(drive::Click(p, "close"));
            });
            ClickControl(w, w.chosenRows()[4].preview);
            // The title is the file name in the FTP address, not the recording's name in the list.
            EXPECT_EQ(title, "- b.mp4");
            EXPECT_TRUE(covered);
            // The fetched file is still there after the preview has closed.
            EXPECT_TRUE(fs::exists(TempFolder() + "/b.mp4"));

            // A personal-space file: downloaded and made into a page.
            Click(w, "space");
            EXPECT_TRUE(w.FindControl("myspace")->IsVisible());
            ClickTile(w, "plan5.txt");
            ASSERT_EQ(w.chosenRows().size(), 6u);
            // The listing gave this item source "0"; it is chosen with "1", so the dialog sets the
            // source itself.
            EXPECT_EQ(w.chosen()[5], (FileItem{"f5", "1", "plan5.txt", spaceUrl, ""}));
            EXPECT_EQ(w.chosenRows()[5].preview->GetName(), "spacepreview");
            WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
                title = p.FindControl("title")->GetText();
                kind = p.kind();
                EXPECT_TRUE(drive::Click(p, "close"));
            });
            ClickControl(w, w.chosenRows()[5].preview);
            EXPECT_EQ(title, "- plan5.txt");
            EXPECT_EQ(kind, PreviewKind::kPage);
            Click(w, "close");
        },
        "课件.PPTX");
    // The recording's address carries the password, so a log line with the whole address in it
    // would fail here.
    EXPECT_FALSE(Logged(ftp.password()));
}

TEST_F(AddFileTest, EnsureFetchesAndConvertsEverySourceIntoTheDestination) {
    if (crest::office::FindSoffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    crest::harness::FtpFixture ftp;
    ASSERT_TRUE(ftp.Start()) << ftp.error();
    ServeClip(ftp);
    const std::string account = "$" + ftp.user() + "$" + ftp.password();
    const std::string at = "ftp://127.0.0.1:" + std::to_string(ftp.port());
    // One that cannot be cut, one the server lacks, then one it has: the
    // first two go, the third is fetched all the same.
    Recordings({{"坏地址.mp4", "ftp://127.0.0.1/a.mp4"},
                {"丢失.mp4", at + "/a/gone.mp4" + account},
                {"第0课.mp4", at + "/a/b.mp4" + account}});
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/space/plan5.txt", 200, "第五个文件"));
    const std::string spaceUrl = g_peer->Url("/space/plan5.txt");
    SetMySpaceListingForTesting([&](const std::string&, const std::string&, const std::string&) {
        return std::vector<FileItem>{{"f5", "0", "plan5.txt", spaceUrl, ""}};
    });
    // Must stand before the dialog runs, so that the waiting box finds a window of that title to
    // be owned by.
    ShadowWindow shadow;
    const std::vector<FileItem> out = Run([&](AddFileWnd& w) {
        ClickTile(w, c_);
        ClickTile(w, "讲义.txt");
        ClickTile(w, "CLIP.MP4");
        Click(w, "record");
        ClickTile(w, "一班教室");
        for (const char* name : {"坏地址.mp4", "丢失.mp4", "第0课.mp4"}) ClickTile(w, name);
        Click(w, "space");
        ClickTile(w, "plan5.txt");
        // Two local files, three recordings and one space file.
        ASSERT_EQ(w.chosen().size(), 6u);
        // "ensure" closes the dialog itself, so no click on "close" follows.
        Click(w, "ensure");
    });
    EXPECT_TRUE(shadow.disabled);  // the box ran owned by the shadow window
    // Six less the address that cannot be cut and the file the server lacks; the rest keep the
    // order they were chosen in.
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].Name, "讲义.txt");
    EXPECT_EQ(out[1].Name, "CLIP.MP4");
    EXPECT_EQ(out[2].Name, "第0课.mp4");
    EXPECT_EQ(out[3].Name, "plan5.txt");
    EXPECT_EQ(out[3].Source, "1");
    for (const FileItem& item : out) {
        // Local files too end up in the destination itself, not in a folder below it.
        EXPECT_EQ(fs::path(item.Path).parent_path(), fs::path(dest_)) << item.Name;
        EXPECT_TRUE(fs::is_regular_file(item.Path)) << item.Path;
    }
    EXPECT_EQ(crest::harness::ReadFile(dest_ + "/第0课.mp4"), "not really a clip");
    // The clip is there under its name on the server as well as under the recording's name.
    EXPECT_TRUE(fs::exists(dest_ + "/b.mp4"));
    EXPECT_NE(out[0].Path, dest_ + "/讲义.txt");  // a page, not the text
    // What the export hands back is also kept in the module, in the same order.
    EXPECT_EQ(Module().SelectedMaterials, out);
    // The first recording has no user and password after its URL, and this line is logged in place
    // of a download.
    EXPECT_TRUE(Logged("录播文件地址无法使用，未下载！"));
    EXPECT_FALSE(Logged(ftp.password()));
}

// The empty result again means that the stale item was cleared, though there was nothing to put in
// its place.
TEST_F(AddFileTest, EnsureWithNothingChosenStillShowsTheBoxAndHandsBackNothing) {
    const std::vector<FileItem> out = Run([](AddFileWnd& w) { Click(w, "ensure"); });
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Logged("GenericWaitingWnd：正在加载资料，请稍候..."));
}

}  // namespace
}  // namespace deskpanel::testing
