// The download-and-convert worker against the platform's stand-in (HTTP
// files), and the personal-space picker offscreen: its empty listing, and a
// listing put in its place in the test so its entry rules show.
#include <filesystem>
#include <fstream>

#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/materials/download_convert.h"
#include "deskpanel/materials/my_space_wnd.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/recorded_center_wnd.h"
#include "harness/files.h"
#include "harness/ftp_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "material_fixture.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace drive = crest::harness::drive;
using crest::harness::WhenShown;

// Drives the download-and-convert worker and the two pickers built on downloads against one HTTP
// peer, whose prepared answers and recorded requests show what was asked for and how often. The
// peer is a global test environment: GoogleTest owns it, sets it up before the first test and
// tears it down after the last, so no test may delete it. Each SetUp resets it; the test then
// prepares its answers, runs the worker or opens a picker, and checks files, log and request
// counts. A handler that closes a preview has to be registered before the click that opens it.
crest::harness::PlatformPeerFixture* const g_peer =
    static_cast<crest::harness::PlatformPeerFixture*>(
        ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

class DownloadConvertTest : public MaterialTest {
  protected:
    void SetUp() override {
        MaterialTest::SetUp();
        ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
        // The worker remembers from one call to the next what it has fetched, as the reuse test
        // below shows. Without this, a test could be handed a file from an earlier one and make no
        // request.
        ForgetFetchedFilesForTesting();
        folder_ = Path("temp");
        fs::create_directories(folder_);
    }
    DownloadAndConvertResult Run(const std::string& url, DownloadNaming naming) {
        return DownloadAndConvert("7," + url, folder_, naming, "TestWnd.cpp", "Download");
    }
    void Serve(const std::string& path, const std::string& body, int status = 200) {
        ASSERT_TRUE(g_peer->SetAnswer("GET", path, status, body)) << g_peer->error();
    }
    std::size_t Fetches(const std::string& path) { return g_peer->RequestsTo(path).size(); }

    std::string folder_;
};

// The first naming takes what follows the last "/" and reuses an earlier fetch of the same URL, so
// two runs make one request. The second takes what follows "|", asks for the whole address with
// the bar in it, and fetches on both runs. Either way the page is named after the file with
// ".html" added.
TEST_F(DownloadConvertTest, TextInCapitalsIsFetchedAndMadeIntoAPageOnce) {
    Serve("/plans/NOTE.TXT", "教案的正文");
    const std::string url = g_peer->Url("/plans/NOTE.TXT");
    const DownloadAndConvertResult first = Run(url, DownloadNaming::kAfterSlashReused);
    EXPECT_TRUE(first.downloaded);
    EXPECT_TRUE(first.converted);
    EXPECT_EQ(first.path, folder_ + "/NOTE.TXT.html");
    EXPECT_TRUE(Logged(url + "文件下载成功！"));
    EXPECT_TRUE(Logged("文件" + folder_ + "/NOTE.TXT转换成网页成功！"));
    // The same URL again: the file it fetched and the page it made are used.
    const DownloadAndConvertResult again = Run(url, DownloadNaming::kAfterSlashReused);
    EXPECT_EQ(again.path, first.path);
    EXPECT_EQ(Fetches("/plans/NOTE.TXT"), 1u);
    // The other variant fetches the whole address every time, the name after its '|'.
    Serve("/plans/NOTE.TXT|NOTE.TXT", "教案的正文");
    for (int i = 0; i < 2; ++i) {
        const DownloadAndConvertResult bar =
            Run(url + "|NOTE.TXT", DownloadNaming::kAfterBarFetched);
        EXPECT_EQ(bar.path, folder_ + "/NOTE.TXT.html");
    }
    EXPECT_EQ(Fetches("/plans/NOTE.TXT|NOTE.TXT"), 2u);
}

// Reuse goes by URL, not by file name. Both addresses end in plan.pdf and land on the same path,
// so taking the file already there would hand back "first"; the second fetch has to replace it. A
// PDF stays as it is, without a page.
TEST_F(DownloadConvertTest, AFileOfTheSameNameFromAnotherUrlIsFetched) {
    Serve("/a/plan.pdf", "first");
    Serve("/b/plan.pdf", "second");
    Run(g_peer->Url("/a/plan.pdf"), DownloadNaming::kAfterSlashReused);
    const DownloadAndConvertResult other =
        Run(g_peer->Url("/b/plan.pdf"), DownloadNaming::kAfterSlashReused);
    EXPECT_EQ(Fetches("/b/plan.pdf"), 1u);
    EXPECT_EQ(other.path, folder_ + "/plan.pdf");
    EXPECT_EQ(crest::harness::ReadFile(other.path), "second");
}

TEST_F(DownloadConvertTest, FailedDownloadsAreLoggedAndConversionStillRuns) {
    Serve("/gone.doc", "", 404);
    Serve("/gone.txt", "", 404);
    const DownloadAndConvertResult doc =
        Run(g_peer->Url("/gone.doc"), DownloadNaming::kAfterSlashReused);
    EXPECT_FALSE(doc.downloaded);
    EXPECT_FALSE(doc.converted);
    EXPECT_EQ(doc.path, folder_ + "/gone.doc.html");  // the page it would have been
    EXPECT_TRUE(Logged(g_peer->Url("/gone.doc") + "文件下载失败！"));
    EXPECT_TRUE(Logged("文件" + folder_ + "/gone.doc转换成网页失败！"));
    const DownloadAndConvertResult txt =
        Run(g_peer->Url("/gone.txt"), DownloadNaming::kAfterSlashReused);
    EXPECT_EQ(txt.path, folder_);  // stays on the temp folder
}

TEST_F(DownloadConvertTest, OnlyHttpIsFetchedAndNamesStayInTheFolder) {
    // Two rows have a scheme other than HTTP. The other three have "..", nothing or "." where the
    // file name should be, none of which can name a file in the folder.
    const struct {
        const char* url;
        DownloadNaming naming;
    } refused[] = {
        {"file:///etc/hostname", DownloadNaming::kAfterSlashReused},
        {"ftp://127.0.0.1/x.txt", DownloadNaming::kAfterSlashReused},
        {"http://127.0.0.1/a/..", DownloadNaming::kAfterSlashReused},
        {"http://127.0.0.1/a/", DownloadNaming::kAfterSlashReused},
        {"http://127.0.0.1/a|.", DownloadNaming::kAfterBarFetched},
    };
    for (const auto& c : refused) {
        const DownloadAndConvertResult r = Run(c.url, c.naming);
        EXPECT_FALSE(r.downloaded) << c.url;
    }
    EXPECT_FALSE(fs::exists(folder_ + "/hostname"));

    // The address itself may say "..": the server gets what the client sends.
    Serve("/f|../../outside.pdf", "escaped?");
    // A second answer, because a client that resolves the dots asks for another path: in
    // /f|../../outside.pdf the second ".." removes the segment "f|..", which leaves /outside.pdf.
    // The download succeeds with either.
    Serve("/outside.pdf", "escaped?");
    const DownloadAndConvertResult r =
        Run(g_peer->Url("/f") + "|../../outside.pdf", DownloadNaming::kAfterBarFetched);
    EXPECT_TRUE(r.downloaded);
    // Of the name after the bar, ../../outside.pdf, only the last part is kept.
    EXPECT_EQ(r.path, folder_ + "/outside.pdf");
    EXPECT_FALSE(fs::exists(Path("outside.pdf")));
}

class MySpaceTest : public DownloadConvertTest {
  protected:
    // The listing set in the test below captures that test's locals by reference, so it must be
    // gone before the next test. TearDown also runs after a failed assertion.
    void TearDown() override {
        SetMySpaceListingForTesting(nullptr);
        DownloadConvertTest::TearDown();
    }
};

TEST_F(MySpaceTest, TheEmptySpaceShowsItsNoticeAndHandsBackNothing) {
    HostMainWindow host;
    // Starts with an entry on purpose: closing without a choice must empty the caller's list, not
    // leave it as it was.
    std::vector<FileItem> out = {{"1", "1", "old.txt", "http://x/old.txt", ""}};
    WhenShown<MySpaceWnd>("MySpaceWnd", [](MySpaceWnd& w) {
        EXPECT_EQ(w.FindControl("title")->GetText(), "我的空间");
        EXPECT_EQ(w.FindControl("myspace")->GetText(), "我的空间 > ");
        EXPECT_TRUE(w.FindControl("prompt")->IsVisible());
        EXPECT_TRUE(w.tiles().empty());
        for (const char* name : {"return", "clear", "beginclass"})
            EXPECT_FALSE(w.FindControl(name)->IsEnabled()) << name;
        EXPECT_TRUE(drive::SaveGrab(w, GrabFile("myspace_empty.png")));
        EXPECT_TRUE(drive::Click(w, "close"));
    });
    MySpace(host.hwnd(), "http://127.0.0.1:1/", "host", &out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(host.commands().empty());
}

TEST_F(MySpaceTest, EntriesAreChosenByIdAcrossFoldersAndPreviewedByDownload) {
    Serve("/space/5|plan5.txt", "第五个文件");
    const std::string fileUrl = g_peer->Url("/space/5|plan5.txt");
    std::vector<std::string> asked;
    // Takes the place of the real listing. An empty folder ID is the root, with one folder and
    // five files; d1 holds one file. Only the fifth file points to the peer, because it is the one
    // previewed.
    SetMySpaceListingForTesting([&](const std::string& base, const std::string&,
                                    const std::string& folder) {
        asked.push_back(folder);
        std::vector<FileItem> entries;
        if (folder.empty()) {
            entries.push_back({"d1", "", "资料夹", "", ""});
            for (int i = 1; i <= 5; ++i) {
                const std::string n = std::to_string(i);
                entries.push_back({"f" + n, "0", "讲义" + n + ".txt",
                                   i == 5 ? fileUrl : base + "space/" + n + "|讲义" + n + ".txt",
                                   ""});
            }
        } else if (folder == "d1") {
            entries.push_back({"f9", "0", "深处.txt", base + "space/9|深处.txt", ""});
        }
        return entries;
    });
    HostMainWindow host;
    std::vector<FileItem> out;
    WhenShown<MySpaceWnd>("MySpaceWnd", [&](MySpaceWnd& w) {
        EXPECT_EQ(w.tiles().size(), 6u);
        // Five tiles stand in a row and each row takes 125, so six tiles need two rows and 250;
        // the twelve recordings further down need three and 375.
        EXPECT_EQ(w.client()->GetMinHeight(), 250);
        EXPECT_EQ(Tile(w, "讲义2.txt")->GetUserData(), "f2,http://127.0.0.1:1/space/2|讲义2.txt");
        for (const char* name : {"讲义1.txt", "讲义2.txt", "讲义5.txt"})
            ClickControl(w, Tile(w, name));
        ASSERT_EQ(w.picked().size(), 3);
        // The listing gave "0" as the second field and the picked row has "1": the picker sets
        // Source itself.
        EXPECT_EQ(w.picked().rows()[2], (FileItem{"f5", "1", "讲义5.txt", fileUrl, ""}));

        // Into the folder and back: the choice shows again, matched by ID.
        ClickControl(w, Tile(w, "资料夹"));
        EXPECT_EQ(w.folderId(), "d1");
        EXPECT_EQ(TileTexts(w), (std::vector<std::string>{"深处.txt"}));
        EXPECT_TRUE(drive::Click(w, "return"));
        Pump();
        EXPECT_EQ(w.folderId(), "");
        EXPECT_FALSE(w.FindControl("return")->IsEnabled());
        EXPECT_EQ(Tile(w, "讲义1.txt")->GetAttribute("bkimage"), kChosenTileImage);

        // The second of three rows deleted: the third becomes 2 at 0,35 to 290,70.
        ClickControl(w, w.chosenRows()[1].remove);
        ASSERT_EQ(w.chosenRows().size(), 2u);
        EXPECT_EQ(w.chosenRows()[1].number->GetText(), "2、");
        EXPECT_EQ(w.chosenRows()[1].root->GetAttribute("pos"), "0,35,290,70");
        EXPECT_NE(Tile(w, "讲义2.txt")->GetAttribute("bkimage"), kChosenTileImage);

        // Every preview downloads: the page of the fetched text.
        std::string title;
        // Starts as a kind this preview must not have, so kPage below proves that the handler ran.
        PreviewKind kind = PreviewKind::kVideo;
        WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
            title = p.FindControl("title")->GetText();
            kind = p.kind();
            EXPECT_TRUE(drive::Click(p, "close"));
        });
        // The click downloads, converts and shows the preview, and comes back once that is closed,
        // so its results can be read right below. Since the deletion, row 1 is f5.
        ClickControl(w, w.chosenRows()[1].preview);
        EXPECT_EQ(title, "- plan5.txt");
        EXPECT_EQ(kind, PreviewKind::kPage);
        EXPECT_EQ(Fetches("/space/5|plan5.txt"), 1u);
        EXPECT_TRUE(fs::exists(TempFolder() + "/plan5.txt.html"));
        EXPECT_TRUE(drive::Click(w, "beginclass"));
    });
    MySpace(host.hwnd(), "http://127.0.0.1:1/", "host", &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].ID, "f1");
    EXPECT_EQ(out[1].ID, "f5");
    EXPECT_EQ(out[1].Source, "1");
    EXPECT_TRUE(host.commands().empty());
    EXPECT_EQ(asked.front(), "");
}

class RecordedCenterTest : public DownloadConvertTest {
  protected:
    // Sets the package version the peer reports. An empty string makes it answer 500 without a
    // body, which the window takes as version -1.
    void Version(const std::string& data) {
        crest::harness::PeerAnswer a;
        a.path = "/Orbhall/WebApi/Server.ashx";
        a.query = "method=GetPackageVersion";
        a.body = data.empty() ? "" : "{\"error\":0,\"data\":\"" + data + "\"}";
        a.status = data.empty() ? 500 : 200;
        ASSERT_TRUE(g_peer->SetAnswer(a)) << g_peer->error();
    }
    void Answer(const std::string& path, const std::string& query, const std::string& body) {
        crest::harness::PeerAnswer a;
        a.path = path;
        a.query = query;
        a.body = body;
        ASSERT_TRUE(g_peer->SetAnswer(a)) << g_peer->error();
    }
    // Unlike MySpace, RecordedCenter returns while its window is still open, so the window is
    // waited for and the test drives it directly. The reference must not be used after the window
    // is closed. Clicks on tiles change host.materials at once, so it can be checked before
    // closing.
    RecordedCenterWnd& Open(HostMainWindow& host) {
        RecordedCenter(host.hwnd(), (g_peer->BaseUrl() + "/").c_str(), "T01", &host.materials);
        RecordedCenterWnd* w = crest::harness::WaitShown<RecordedCenterWnd>("RecordedCenterWnd");
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Makes the answer for one folder: n recordings with the IDs v0, v1 and so on, all at the same
    // address. The preview test inserts another entry before the closing "]}", so the text must
    // keep ending in those two characters.
    static std::string Recordings(int n, const std::string& address) {
        std::string data = "{\"code\":0,\"message\":\"Success\",\"data\":[";
        for (int i = 0; i < n; ++i) {
            if (i > 0) data += ",";
            data += "{\"resID\":\"v" + std::to_string(i) + "\",\"resName\":\"第" +
                    std::to_string(i) + "课.mp4\",\"resType\":1,\"ftpUrl\":\"" + address + "\"}";
        }
        return data + "]}";
    }
};

// The version decides where the window asks: 5300 lists classroom folders through the /api/record
// paths, 5250 lists the teacher's root through Dir.ashx, and 5199 or no version asks for no
// folder. One host serves all the rounds, with each window closed and the queue run before the
// next opens.
TEST_F(RecordedCenterTest, ThePackageVersionPicksTheApi) {
    HostMainWindow host;
    // 5300: the classroom folders, without check marks; a click lists one.
    Version("5300");
    Answer(
        "/api/record/resource/getclassroomnamedir", "userId=T01",
        R"({"code":0,"message":"Success","data":[{"resID":"r1","resName":"一班教室"},{"resID":"r2","resName":"二班教室"}]})");
    Answer("/api/record/resource/getsubdirinfo", "dirID=r1&TeacherID=T01",
           Recordings(12, "ftp://127.0.0.1:21/a/x.mp4$u$p"));
    RecordedCenterWnd& rest = Open(host);
    EXPECT_EQ(rest.packageVersion(), 5300);
    EXPECT_EQ(TileTexts(rest), (std::vector<std::string>{"一班教室", "二班教室"}));
    EXPECT_TRUE(rest.checkMarks().empty());
    ClickControl(rest, Tile(rest, "一班教室"));
    ASSERT_EQ(rest.tiles().size(), 12u);
    EXPECT_EQ(rest.client()->GetMinHeight(), 375);
    // Index 11 is the second tile of the third row: its top is 2 x 125 + 25 = 275.
    EXPECT_EQ(rest.tiles()[11]->GetAttribute("pos"), "135,275,220,375");
    EXPECT_TRUE(drive::SaveGrab(rest, GrabFile("recorded_center.png")));
    EXPECT_EQ(rest.tiles()[3]->GetAttribute("foreimage"), "file='file/11.png' dest='20,10,65,60'");
    ClickControl(rest, rest.tiles()[0]);
    ASSERT_EQ(host.materials.size(), 1u);
    EXPECT_EQ(host.materials[0], (FileItem{"v0", "3", "第0课.mp4", "ftp://127.0.0.1:21/a/x.mp4$u$p",
                                           "ftp://127.0.0.1:21/a/x.mp4$u$p"}));
    // Out and in again: the choice shows, matched by ID.
    EXPECT_TRUE(drive::Click(rest, "return"));
    Pump();
    EXPECT_FALSE(rest.FindControl("return")->IsEnabled());
    ClickControl(rest, Tile(rest, "一班教室"));
    EXPECT_EQ(rest.tiles()[0]->GetAttribute("bkimage"), kChosenTileImage);
    EXPECT_TRUE(drive::Click(rest, "close"));
    Pump();
    // Leaving through "close" drops the choice, although the list was filled while the window was
    // open.
    EXPECT_TRUE(host.materials.empty());

    // 5250: the teacher's root folder through the old API, files and folders mixed.
    Version("5250");
    Answer("/Orbhall/WebApi/Dir.ashx", "method=GetTeacherDirID", R"({"error":0,"data":"D7"})");
    Answer(
        "/Orbhall/WebApi/Dir.ashx", "method=GetDirResInfo",
        R"({"error":0,"data":[{"ResID":"f1","ResName":"旧课","ResType":"0"},)"
        R"({"ResID":"v9","ResName":"旧录像.mp4","ResType":"1","FtpUrl":"ftp://h:21/v.mp4$u$p"}]})");
    RecordedCenterWnd& old = Open(host);
    EXPECT_EQ(TileTexts(old), (std::vector<std::string>{"旧课", "旧录像.mp4"}));
    EXPECT_EQ(old.tiles()[0]->GetName(), "folder");
    EXPECT_EQ(old.tiles()[1]->GetName(), "file");
    EXPECT_EQ(old.currentFolder(), "D7");
    EXPECT_TRUE(drive::Click(old, "close"));
    Pump();

    // 5199 and no answer: the root button alone, nothing asked for.
    for (const char* version : {"5199", ""}) {
        Version(version);
        // Counted before opening, because the 5250 round has already asked this address; only the
        // difference tells whether this window did.
        const std::size_t before = g_peer->RequestsTo("/Orbhall/WebApi/Dir.ashx").size();
        RecordedCenterWnd& none = Open(host);
        EXPECT_EQ(none.packageVersion(), std::string(version).empty() ? -1 : 5199);
        EXPECT_TRUE(none.tiles().empty());
        EXPECT_FALSE(none.FindControl("prompt")->IsVisible());
        EXPECT_EQ(g_peer->RequestsTo("/Orbhall/WebApi/Dir.ashx").size(), before);
        EXPECT_TRUE(drive::Click(none, "close"));
        Pump();
    }
}

TEST_F(RecordedCenterTest, APreviewFetchesTheRecordingOnceAndNeverLogsThePassword) {
    crest::harness::FtpFixture ftp;
    ASSERT_TRUE(ftp.Start()) << ftp.error();
    fs::create_directories(ftp.root() + "/a");
    std::ofstream(ftp.root() + "/a/b.mp4") << "not really a clip";
    // The account follows the address behind "$" signs, first the user, then the password. The
    // title must show b.mp4 without them.
    const std::string address = "ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/a/b.mp4$" +
                                ftp.user() + "$" + ftp.password();
    Version("5300");
    Answer("/api/record/resource/getclassroomnamedir", "userId=T01",
           R"({"code":0,"message":"Success","data":[{"resID":"r1","resName":"教室"}]})");
    std::string list = Recordings(1, address);
    // Two characters before the end is the place in front of "]}", so the extra entry lands inside
    // the data array. Its address has no "$" fields.
    list.insert(
        list.size() - 2,
        R"(,{"resID":"bad","resName":"坏地址.mp4","resType":1,"ftpUrl":"ftp://127.0.0.1/a.mp4"})");
    Answer("/api/record/resource/getsubdirinfo", "dirID=r1&TeacherID=T01", list);
    HostMainWindow host;
    RecordedCenterWnd& w = Open(host);
    ClickControl(w, Tile(w, "教室"));
    ClickControl(w, Tile(w, "第0课.mp4"));
    ClickControl(w, Tile(w, "坏地址.mp4"));
    ASSERT_EQ(w.chosenRows().size(), 2u);
    // The first round fetches over FTP, the second finds the file already fetched; both must show
    // the same title.
    for (int round = 0; round < 2; ++round) {
        std::string title;
        WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
            title = p.FindControl("title")->GetText();
            EXPECT_TRUE(drive::Click(p, "close"));
        });
        ClickControl(w, w.chosenRows()[0].preview);
        EXPECT_EQ(title, "- b.mp4");
    }
    EXPECT_TRUE(fs::exists(TempFolder() + "/b.mp4"));
    EXPECT_TRUE(Logged("文件已下载！"));  // the second preview used the first fetch
    // An address without its account fields: nothing fetched, the folder shown.
    std::string shownPath;
    WhenShown<PreviewWnd>("PreviewWnd",
                          [&](PreviewWnd& p) { EXPECT_TRUE(drive::Click(p, "close")); });
    // A preview opens here too although nothing was fetched, so the handler above is needed to
    // close it.
    ClickControl(w, w.chosenRows()[1].preview);
    EXPECT_TRUE(Logged("录播文件地址无法使用，未下载！"));
    // Checked after a fetch, a reuse and a refused address, since each of them writes to the log.
    EXPECT_FALSE(Logged(ftp.password()));
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
}

}  // namespace
}  // namespace deskpanel::testing
