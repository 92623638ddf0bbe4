// The teaching-plan browser offscreen against the platform's stand-in: the
// first load (preselection, the two prompts, a textbook without chapters),
// the tree with its folding and the path bar, the listings, the chosen list,
// the choosers, the preview's downloads and the calls' one retry.
#include <filesystem>

#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/materials/download_convert.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/materials/teach_plan_wnd.h"
#include "harness/platform_peer_fixture.h"
#include "material_fixture.h"
#include "platform/ui/window_owner.h"
#include "platform/win/messaging.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WhenShown;

crest::harness::PlatformPeerFixture* const g_peer =
    static_cast<crest::harness::PlatformPeerFixture*>(
        ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// Ends in a slash because the tests append the bare method name to it, both when they script an
// answer and when they look up the requests made.
const std::string kPlan = "/TeachPlan/TeachingPlan/";

// The ID and name are pasted into the JSON unescaped, so a quote or backslash in either would
// break the answer. The flag is written as a bare true or false, not as a string.
std::string Book(const std::string& id, const std::string& name, bool current) {
    return R"({"BookId":")" + id + R"(","BookName":")" + name +
           R"(","GradeId":"G7","IsCurrentTermBook":)" + (current ? "true" : "false") + "}";
}

// The comma goes before each item but the first, so no trailing comma can spoil the JSON. An empty
// vector yields "List":[], which is a successful answer with no textbooks rather than a failed
// call.
std::string Books(const std::vector<std::string>& books) {
    std::string list;
    for (const std::string& b : books) list += (list.empty() ? "" : ",") + b;
    return R"({"Msg":"success","Data":{"List":[)" + list + "]}}";
}

// An entry of a listing: (ID, type, name); its file lies under "plans/".
struct Entry {
    std::string id;
    // In the answers below 3 is a folder, 1 a package and 0 a file. The 2 given to T4 is a type
    // the browser does not know, and the tests expect no tile for it.
    int type;
    std::string name;
};
// Folders and packages get a DownloadUrl as well. For {"T1", 0, "讲义.txt"} it ends in
// "params=plans/T1/讲义.txt|T1"; the browser is expected to take the part between "params=" and "|"
// and put it on the resource root, giving /res/plans/T1/讲义.txt. As the ID is part of the path, two
// files of one name still have different addresses.
std::string Listing(const std::vector<Entry>& entries) {
    std::string list;
    for (const Entry& e : entries) {
        list += (list.empty() ? "" : ",");
        list += R"({"FloderOrTeachPlanID":")" + e.id + R"(","FloderOrTeachPlanType":)" +
                std::to_string(e.type) + R"(,"FloderOrTeachPlanName":")" + e.name +
                R"(","DownloadUrl":"http://p/d.ashx?params=plans/)" + e.id + "/" + e.name + "|" +
                e.id + R"("})";
    }
    return R"({"Msg":"success","Data":{"List":[)" + list + "]}}";
}

class TeachPlanTest : public MaterialTest {
  protected:
    // The reset has to come before the arranging, or it would wipe the answers just scripted.
    // Fetched files are forgotten because the download test counts requests, and a file remembered
    // from an earlier test would lower its count.
    void SetUp() override {
        MaterialTest::SetUp();
        ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
        ForgetFetchedFilesForTesting();
        ArrangePlatform();
    }

    // A test changes this scene by calling Answer again afterwards for the same path and query, as
    // the later answer takes over. Anything the first load asks for must be changed before Open,
    // because the browser makes those requests while it opens.
    void ArrangePlatform() {
        // Three subjects: 语文 with a current-term second textbook, 数学 with
        // one current-term textbook, 英语 without textbooks.
        Answer(kPlan + "GetTextbookList", "subjectId=S1",
               Books({Book("B11", "语文上册", false), Book("B12", "语文下册", true)}));
        Answer(kPlan + "GetTextbookList", "subjectId=S2",
               Books({Book("B21", "数学上册", true), Book("B22", "数学下册", false)}));
        Answer(kPlan + "GetTextbookList", "subjectId=S3", Books({}));
        // This makes four tree rows, in the order U1, C1, C2, U2. U1 has two sections and can
        // fold; U2 has none, which gives the tests a chapter without an expander.
        Answer(
            kPlan + "GetBookInfo", "bookId=B21",
            R"({"Msg":"success","Data":[)"
            R"({"UnionId":"U1","UnionName":"第一单元","chapters":[{"UnionId":"C1","UnionName":"春"},{"UnionId":"C2","UnionName":"夏"}]},)"
            R"({"UnionId":"U2","UnionName":"第二单元","chapters":[]}]})");
        Answer(kPlan + "GetBookInfo", "bookId=B11",
               R"({"Msg":"success","Data":[{"UnionId":"V1","UnionName":"语文一","chapters":[]}]})");
        Answer(kPlan + "GetBookInfo", "bookId=B12", R"({"Msg":"success","Data":[]})");
        Answer(kPlan + "GetBookInfo", "bookId=B22", R"({"Msg":"success","Data":[]})");
        // Six entries, of which four become tiles: F1, K1, T1 and T3. T2 drops out for its
        // extension and T4 for its type, hence the 4 tiles expected after the first load.
        Answer(kPlan + "SearchFloderOrTeachingPlanListNoPage", "NodeID=U1",
               Listing({{"F1", 3, "课件夹"},
                        {"K1", 1, "第一课教案包"},
                        {"T1", 0, "讲义.txt"},
                        {"T2", 0, "程序.exe"},
                        {"T3", 0, "旧片.vob"},
                        {"T4", 2, "别的.txt"}}));
        Answer(kPlan + "SearchFloderOrTeachingPlanListNoPage", "NodeID=U2", Listing({}));
        Answer(kPlan + "SearchFloderOrTeachingPlanListNoPage", "NodeID=V1", Listing({}));
        Answer(kPlan + "SearchFloderOrTeachingPlanListNoPage", "NodeID=C1",
               Listing({{"S1", 0, "春.txt"}}));
        Answer(kPlan + "SearchFloderOrTeachingPlanListNoPage", "NodeID=F1",
               Listing({{"G1", 0, "夹里.txt"}}));
        // All five names end in .exe, which the browser does not list, so the package opens
        // without tiles although its file list is not empty.
        Answer(
            kPlan + "SearchCatalogAndFloderFileList", "TeachPlanID=K1",
            R"({"Msg":"success","Data":{"TeachPlanPackageInfo":[{"FileList":[)"
            R"({"FileID":"P1","FileName":"一.exe","FileUrl":"u1"},{"FileID":"P2","FileName":"二.exe","FileUrl":"u2"},)"
            R"({"FileID":"P3","FileName":"三.exe","FileUrl":"u3"},{"FileID":"P4","FileName":"四.exe","FileUrl":"u4"},)"
            R"({"FileID":"P5","FileName":"五.exe","FileUrl":"u5"}]}]}})");
    }

    // With times at 0 the answer serves repeated requests. With times at 1 it serves one, after
    // which the answer scripted before it for the same path and query applies again. The ASSERT
    // leaves only this function: the test is marked failed, but its caller carries on.
    void Answer(const std::string& path, const std::string& query, const std::string& body,
                int status = 200, int times = 0) {
        crest::harness::PeerAnswer a;
        a.path = path;
        a.query = query;
        a.body = body;
        a.status = status;
        a.times = times;
        ASSERT_TRUE(g_peer->SetAnswer(a)) << g_peer->error();
    }

    // The browser opened through the export, as the host opens it.
    TeachPlanWnd* Open(HostMainWindow& host, const std::string& current = "S2") {
        // The subject list and the port text end with this call while the browser stays open, so
        // the tests rely on TeachPlan having taken what it needs before it returns. The host's
        // materials are passed by address and are changed by the browser later, so the host must
        // outlive it.
        const std::vector<std::pair<std::string, std::string>> subjects{
            {"S1", "语文"}, {"S2", "数学"}, {"S3", "英语"}};
        const std::string port = std::to_string(g_peer->port());
        TeachPlan(host.hwnd(), "127.0.0.1", port.c_str(), "tk-49", "T01", &subjects,
                  current.c_str(), "SC1", &host.materials);
        // The window is looked up after the export returns. If the first load ended in a prompt,
        // the browser has already gone and the result is null.
        return ui::FromHandle<TeachPlanWnd>(FindModuleWindow("TeachPlanWnd"));
    }

    static std::vector<std::string> Texts(const std::vector<ui::Option*>& options) {
        std::vector<std::string> texts;
        for (const ui::Option* o : options) texts.push_back(o->GetText());
        return texts;
    }
    static std::vector<std::string> PathTexts(const TeachPlanWnd& w) {
        std::vector<std::string> texts;
        for (const ui::Button* b : w.pathButtons()) texts.push_back(b->GetText());
        return texts;
    }
    // Returns the first tile with this text, so where two files share a name a test has to go by
    // index instead. A miss is recorded as a failure and yields null, so the result is usable only
    // for a name that is on show.
    static ui::Option* TileNamed(const TeachPlanWnd& w, const std::string& text) {
        for (ui::Option* t : w.tiles())
            if (t->GetText() == text) return t;
        ADD_FAILURE() << "no tile " << text;
        return nullptr;
    }
    // The entries of an open chooser.
    static std::vector<ui::Control*> Entries(win::Hwnd chooser) {
        std::vector<ui::Control*> entries;
        auto* w = dynamic_cast<ui::SkinnedWindow*>(ui::WindowFromHandle(chooser));
        if (w == nullptr) return entries;
        w->Root()->ForEach([&](ui::Control* c) {
            if (c->GetName() == "subject" || c->GetName() == "book") entries.push_back(c);
        });
        return entries;
    }
    // The index is checked before use, and a failed check returns without clicking. The click may
    // destroy the chooser, so neither it nor its entries may be touched afterwards. Pump then
    // handles the messages the click left waiting, so the caller sees the browser after the
    // change.
    static void Choose(win::Hwnd chooser, int i) {
        auto* w = dynamic_cast<ui::SkinnedWindow*>(ui::WindowFromHandle(chooser));
        const std::vector<ui::Control*> entries = Entries(chooser);
        ASSERT_NE(w, nullptr);
        ASSERT_LT(static_cast<std::size_t>(i), entries.size());
        ClickControl(*w, entries[static_cast<std::size_t>(i)]);
        Pump();
    }
};

TEST_F(TeachPlanTest, FirstLoadPreselectsAndShowsTheChosenTextbook) {
    // S9 is not among the subjects passed in, so it stands for an unknown current subject. It
    // falls back to 语文上册, the first in the list, and not to 语文下册, although that one is marked as
    // the current term's. S1 names the same subject properly and does get 语文下册.
    const struct {
        const char* current;
        const char* subject;
        const char* book;
        std::vector<std::string> rows;
        std::vector<std::string> path;
        std::size_t tiles;
    } cases[] = {
        // The current subject's current-term textbook, its first chapter listed.
        {"S2", "数学", "数学上册", {"第一单元", "春", "夏", "第二单元"}, {"第一单元 > "}, 4},
        // A current subject without one: the first textbook of the first subject.
        {"S9", "语文", "语文上册", {"语文一"}, {"语文一 > "}, 0},
        // A textbook without chapters: tree, path and tiles stay empty.
        {"S1", "语文", "语文下册", {}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // Each case needs a clean request record: without the reset the second pass would count
        // six textbook requests instead of three. The reset also drops the answers, so they are
        // arranged anew.
        ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
        ArrangePlatform();
        HostMainWindow host;
        TeachPlanWnd* w = Open(host, c.current);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->IsVisible());
        EXPECT_EQ(w->FindControl("subject")->GetText(), c.subject);
        EXPECT_EQ(w->FindControl("book")->GetText(), c.book);
        EXPECT_EQ(Texts(w->treeOptions()), c.rows);
        EXPECT_EQ(PathTexts(*w), c.path);
        EXPECT_EQ(w->tiles().size(), c.tiles);
        // A row is 25 high, so the first case expects 4 × 25 = 100 and the textbook without
        // chapters expects 0.
        EXPECT_EQ(w->FindControl("coursewareslist")->GetMinHeight(),
                  25 * static_cast<int>(c.rows.size()));
        // This only bites in the case without rows: a textbook without chapters must not bring up
        // the notice. Where there are rows, the second operand is false and the check passes
        // whatever the notice does.
        EXPECT_FALSE(w->FindControl("prompt")->IsVisible() && c.rows.empty());
        for (const char* name : {"return", "clear", "beginclass"})
            EXPECT_FALSE(w->FindControl(name)->IsEnabled()) << name;
        // One textbook request per subject, in order, each with the token.
        const auto books = g_peer->RequestsTo(kPlan + "GetTextbookList");
        ASSERT_EQ(books.size(), 3u);
        for (std::size_t i = 0; i < books.size(); ++i) {
            EXPECT_EQ(books[i].query.at("subjectId"), "S" + std::to_string(i + 1));
            EXPECT_EQ(books[i].headers.at("authorization"), "X-Token=tk-49");
        }
        if (c.tiles > 0) {
            // The download addresses stand on the resource root.
            EXPECT_EQ(TileNamed(*w, "讲义.txt")->GetUserData(),
                      "T1," + g_peer->Url("/res/plans/T1/讲义.txt"));
            EXPECT_TRUE(drive::SaveGrab(*w, GrabFile("teachplan.png")));
        }
        // The access token goes out in the request header but must not end up in the log.
        EXPECT_FALSE(Logged("tk-49"));
        EXPECT_TRUE(drive::Click(*w, "close"));
        Pump();
        // Closing with nothing chosen still sends the host its command, and sends it once. The
        // host is new in each pass, so commands of earlier cases cannot hide a missing one.
        EXPECT_EQ(host.commands(), (std::vector<std::string>{"T|BeginClass"}));
    }
}

TEST_F(TeachPlanTest, NothingToBrowseClosesBeginsClassAndThenPrompts) {
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* prompt;
    } cases[] = {
        {"no platform",
         [&] {
             Answer("/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo", "sysID=310",
                    "<ArrayOfString />");
         },
         "Nimbrel未安装，请联系管理员！"},
        {"no textbooks",
         [&] {
             for (const char* s : {"S1", "S2", "S3"})
                 Answer(kPlan + "GetTextbookList", std::string("subjectId=") + s, Books({}));
         },
         "请先进入Nimbrel制作教案！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
        ArrangePlatform();
        // Runs after ArrangePlatform so that its answers take over from the ordinary ones. The
        // other way round, both cases would open a normal browser.
        c.arrange();
        HostMainWindow host;
        std::vector<std::string> seen;
        bool browserGone = false;
        // Must be registered before Open, because the prompt is shown and answered inside that
        // call. The state is captured in the callback: read after Open, it could not tell whether
        // the host was told before the prompt or after it.
        WhenShown<ui::SkinnedWindow>("TeachPlanPromptWnd", [&](ui::SkinnedWindow& p) {
            // The browser has gone and the host was told before the prompt stands.
            seen = host.commands();
            // Either state counts as gone: the window no longer exists, or it exists but is
            // hidden.
            browserGone = FindModuleWindow("TeachPlanWnd") == 0 ||
                          !win::IsWindowVisible(FindModuleWindow("TeachPlanWnd"));
            EXPECT_TRUE(p.IsTopmost());
            EXPECT_TRUE(drive::Click(p, "comfirmBtn"));
        });
        EXPECT_EQ(Open(host), nullptr);
        EXPECT_EQ(seen, (std::vector<std::string>{"T|BeginClass"}));
        EXPECT_TRUE(browserGone);
        EXPECT_TRUE(Logged(std::string("提示：") + c.prompt));
        EXPECT_TRUE(Logged("关闭教学方案窗口！"));
    }
}

TEST_F(TeachPlanTest, TreeFoldsAndThePathLeadsBack) {
    HostMainWindow host;
    TeachPlanWnd* opened = Open(host);
    ASSERT_NE(opened, nullptr);
    TeachPlanWnd& w = *opened;
    ui::Control* list = w.FindControl("coursewareslist");
    const auto& options = w.treeOptions();
    ASSERT_EQ(options.size(), 4u);
    EXPECT_EQ(options[0]->GetAttribute("foreimage"), kExpanderOpen);
    EXPECT_EQ(options[3]->GetAttribute("foreimage"), "");  // no sections, no expander

    // Folding over the expander column: the sections hide, the list shrinks.
    w.InputMouse(ui::ControlEvent::kMouseMove, {20, 160});
    ClickControl(w, options[0]);
    EXPECT_EQ(options[0]->GetAttribute("foreimage"), kExpanderShut);
    EXPECT_FALSE(w.treeRows()[1]->IsVisible());
    EXPECT_FALSE(w.treeRows()[2]->IsVisible());
    // Two of the four rows are hidden, leaving 2 × 25 = 50. The minimum and maximum are both
    // checked because together they fix the height.
    EXPECT_EQ(list->GetMinHeight(), 50);
    EXPECT_EQ(list->GetMaxHeight(), 50);
    EXPECT_EQ(w.currentNode(), "U1");  // folding leaves the selection
    ClickControl(w, options[0]);
    EXPECT_EQ(options[0]->GetAttribute("foreimage"), kExpanderOpen);
    EXPECT_TRUE(w.treeRows()[2]->IsVisible());
    EXPECT_EQ(list->GetMinHeight(), 100);
    // The expander column of a chapter without sections does nothing.
    ClickControl(w, options[3]);
    EXPECT_EQ(w.currentNode(), "U1");
    EXPECT_EQ(list->GetMinHeight(), 100);

    // A section: blue with its band, the path chapter > section, its listing.
    w.InputMouse(ui::ControlEvent::kMouseMove, {100, 160});
    ClickControl(w, options[1]);
    EXPECT_EQ(w.currentNode(), "C1");
    EXPECT_EQ(options[1]->GetAttribute("textcolor"), "#FF00A2FF");
    EXPECT_TRUE(options[1]->IsSelected());
    EXPECT_EQ(options[1]->GetAttribute("foreimage"), kSectionSelectedImage);
    EXPECT_EQ(options[0]->GetAttribute("textcolor"), "#FF333333");
    EXPECT_EQ(PathTexts(w), (std::vector<std::string>{"第一单元 > ", "春 > "}));
    EXPECT_EQ(Texts(w.tiles()), (std::vector<std::string>{"春.txt"}));
    EXPECT_TRUE(w.FindControl("return")->IsEnabled());
    // "return" from the section selects the chapter again.
    EXPECT_TRUE(drive::Click(w, "return"));
    Pump();
    EXPECT_EQ(w.currentNode(), "U1");
    EXPECT_EQ(options[0]->GetAttribute("textcolor"), "#FF00A2FF");
    EXPECT_EQ(options[1]->GetAttribute("foreimage"), "");
    EXPECT_EQ(PathTexts(w), (std::vector<std::string>{"第一单元 > "}));
    EXPECT_FALSE(w.FindControl("return")->IsEnabled());

    // The chapter's listing: folder, package and listed files; an unlisted
    // extension and an unknown type stay hidden; ".vob" has no icon.
    EXPECT_EQ(Texts(w.tiles()),
              (std::vector<std::string>{"课件夹", "第一课教案包", "讲义.txt", "旧片.vob"}));
    EXPECT_EQ(w.tiles()[0]->GetName(), "folder");
    EXPECT_EQ(w.tiles()[0]->GetAttribute("foreimage"), kPlanFolderIcon);
    EXPECT_EQ(w.tiles()[1]->GetName(), "package");
    EXPECT_EQ(w.tiles()[1]->GetAttribute("foreimage"), kPlanPackageIcon);
    EXPECT_EQ(w.tiles()[2]->GetName(), "file");
    EXPECT_EQ(w.tiles()[2]->GetAttribute("foreimage"), "file='file/5.png' dest='23,13,68,63'");
    EXPECT_EQ(w.tiles()[3]->GetAttribute("foreimage"), "");
    EXPECT_EQ(w.tiles()[3]->GetAttribute("pos"), "355,25,440,125");
    // Only the two files have a check mark; the folder and the package have none. The indexes of
    // checkMarks() therefore match those of tiles() only in a listing made up of files alone.
    EXPECT_EQ(w.checkMarks().size(), 2u);

    // Into the folder; its button, clicked as the last one, lists it again.
    ClickControl(w, TileNamed(w, "课件夹"));
    EXPECT_EQ(Texts(w.tiles()), (std::vector<std::string>{"夹里.txt"}));
    ASSERT_EQ(w.pathButtons().size(), 2u);
    EXPECT_EQ(w.pathButtons()[1]->GetName(), "folderpath");
    // The path's width is the sum of its button texts, each measured with its trailing " > ".
    EXPECT_EQ(w.pathX(), w.pathButtons()[0]->MeasureText("第一单元 > ") +
                             w.pathButtons()[1]->MeasureText("课件夹 > "));
    // Listing the folder again leaves the same tiles, so only the number of recorded requests for
    // F1 shows that the second click asked the platform once more.
    const auto folderLists = [&] {
        std::size_t n = 0;
        for (const auto& r : g_peer->RequestsTo(kPlan + "SearchFloderOrTeachingPlanListNoPage"))
            n += r.query.at("NodeID") == "F1";
        return n;
    };
    EXPECT_EQ(folderLists(), 1u);
    ClickControl(w, w.pathButtons()[1]);
    EXPECT_EQ(folderLists(), 2u);
    EXPECT_EQ(Texts(w.tiles()), (std::vector<std::string>{"夹里.txt"}));
    // The chapter's button: back to the chapter.
    ClickControl(w, w.pathButtons()[0]);
    EXPECT_EQ(w.pathButtons().size(), 1u);
    EXPECT_EQ(w.tiles().size(), 4u);

    // A package of unlisted files: no tiles, no notice, room for 5 files.
    ClickControl(w, TileNamed(w, "第一课教案包"));
    EXPECT_TRUE(w.tiles().empty());
    EXPECT_FALSE(w.FindControl("prompt")->IsVisible());
    EXPECT_EQ(w.FindControl("client")->GetMinHeight(), 250);
    EXPECT_EQ(w.pathButtons().back()->GetName(), "packagepath");
    const auto package = g_peer->RequestsTo(kPlan + "SearchCatalogAndFloderFileList");
    ASSERT_EQ(package.size(), 1u);
    // The scripted answer matches on TeachPlanID alone, so the chapter and the textbook sent along
    // with it have to be checked here.
    EXPECT_EQ(package[0].query.at("NodeID"), "U1");
    EXPECT_EQ(package[0].query.at("BookNodeID"), "B21");
    ClickControl(w, w.pathButtons().back());
    EXPECT_EQ(g_peer->RequestsTo(kPlan + "SearchCatalogAndFloderFileList").size(), 2u);

    // The second chapter lists nothing: the notice shows.
    w.InputMouse(ui::ControlEvent::kMouseMove, {100, 160});
    ClickControl(w, options[3]);
    EXPECT_TRUE(w.tiles().empty());
    EXPECT_TRUE(w.FindControl("prompt")->IsVisible());
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
}

TEST_F(TeachPlanTest, ChosenRowsRenumberAndAChangeOfSubjectEmptiesThem) {
    // Replaces the listing of U1 before the browser opens, as the first load fetches it. With
    // files only, tiles, check marks and chosen rows share their indexes until something is
    // removed.
    Answer(kPlan + "SearchFloderOrTeachingPlanListNoPage", "NodeID=U1",
           Listing({{"A1", 0, "一.txt"},
                    {"A2", 0, "二.txt"},
                    {"A3", 0, "三.txt"},
                    {"A4", 0, "四.txt"},
                    {"A5", 0, "五.txt"},
                    {"A6", 0, "六.mp4"}}));
    HostMainWindow host;
    host.materials.push_back({"M0", "0", "主窗口的.txt", "/m", "/m"});  // not the browser's
    TeachPlanWnd* opened = Open(host);
    ASSERT_NE(opened, nullptr);
    TeachPlanWnd& w = *opened;
    ASSERT_EQ(w.tiles().size(), 6u);
    for (ui::Option* tile : w.tiles()) ClickControl(w, tile);
    ASSERT_EQ(w.chosenRows().size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(w.chosenRows()[i].root->GetAttribute("pos"), PosText({0, 48 * i, 290, 48}));
        EXPECT_EQ(w.chosenRows()[i].number->GetText(), std::to_string(i + 1) + "、");
    }
    // The host's own record plus the six chosen ones. New records go to the end, so M0 keeps index
    // 0 and A6 is at 6.
    ASSERT_EQ(host.materials.size(), 7u);
    EXPECT_EQ(host.materials[6], (FileItem{"A6", "1", "六.mp4", g_peer->Url("/res/plans/A6/六.mp4"),
                                           g_peer->Url("/res/plans/A6/六.mp4")}));
    // Six rows of 48 make 288.
    EXPECT_EQ(w.FindControl("filelist")->GetMinHeight(), 288);
    EXPECT_TRUE(w.FindControl("beginclass")->IsEnabled());
    EXPECT_TRUE(w.checkMarks()[5]->IsVisible());
    EXPECT_TRUE(drive::SaveGrab(w, GrabFile("teachplan_chosen.png")));

    // The second deleted: the four after it become 2 to 5, 48 higher each.
    ClickControl(w, w.chosenRows()[1].remove);
    ASSERT_EQ(w.chosenRows().size(), 5u);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(w.chosenRows()[i].number->GetText(), std::to_string(i + 1) + "、");
        EXPECT_EQ(w.chosenRows()[i].root->GetAttribute("pos"), PosText({0, 48 * i, 290, 48}));
    }
    EXPECT_NE(w.tiles()[1]->GetAttribute("bkimage"), kChosenTileImage);
    EXPECT_FALSE(w.checkMarks()[1]->IsVisible());
    EXPECT_EQ(host.materials.size(), 6u);
    // Unticking a tile removes its row too.
    ClickControl(w, w.tiles()[0]);
    // A2 went through its row and A1 through its tile, so A3 is now first and four files are left.
    EXPECT_EQ(w.chosen().front().ID, "A3");
    // "clear" answered no keeps the list; answered yes empties it, the
    // main window's own record stays.
    WhenShown<AskWnd>("AskWnd", [](AskWnd& ask) { EXPECT_TRUE(drive::Click(ask, "close")); });
    EXPECT_TRUE(drive::Click(w, "clear"));
    Pump();
    EXPECT_EQ(w.chosenRows().size(), 4u);
    WhenShown<AskWnd>("AskWnd", [](AskWnd& ask) { EXPECT_TRUE(drive::Click(ask, "comfirm")); });
    EXPECT_TRUE(drive::Click(w, "clear"));
    Pump();
    EXPECT_TRUE(w.chosenRows().empty());
    EXPECT_EQ(host.materials.size(), 1u);
    EXPECT_FALSE(w.checkMarks()[2]->IsVisible());
    EXPECT_FALSE(w.FindControl("clear")->IsEnabled());
    // Ticks A3 to A6 again, so that the change of subject further down has four files to remove.
    for (int i : {2, 3, 4, 5}) ClickControl(w, w.tiles()[i]);

    // The subject chooser: choosing the current subject only restores the arrow.
    EXPECT_TRUE(drive::Click(w, "subject"));
    Pump();
    EXPECT_EQ(w.FindControl("subject")->GetAttribute("foreimage"), kArrowUp);
    const win::Hwnd chooser = w.subjectChooser();
    ASSERT_NE(chooser, 0u);
    EXPECT_EQ(win::GetWindowInfo(chooser)->rect.height, 62);  // two subjects with textbooks
    ASSERT_EQ(Entries(chooser).size(), 2u);
    EXPECT_EQ(Entries(chooser)[0]->GetText(), "语文");
    // Entry 1 is 数学, the subject already in use, so the four chosen files must survive.
    Choose(chooser, 1);
    EXPECT_FALSE(win::IsWindow(chooser));
    EXPECT_EQ(w.FindControl("subject")->GetAttribute("foreimage"), kArrowDown);
    EXPECT_EQ(w.chosen().size(), 4u);

    // An index beyond this browser's lists (a chooser of another browser) is ignored.
    win::PostMessage(w.GetHWND(), UM_CHANGE_SUBJECT, 7, 0,
                     win::MakePayload<std::string>(std::string("物理")));
    Pump();
    EXPECT_EQ(w.subjectIndex(), 1);
    EXPECT_EQ(w.chosen().size(), 4u);

    // Another subject: every chosen file goes, from the host's list too.
    EXPECT_TRUE(drive::Click(w, "subject"));
    Pump();
    Choose(w.subjectChooser(), 0);
    EXPECT_EQ(w.subjectIndex(), 0);
    EXPECT_EQ(w.FindControl("subject")->GetText(), "语文");
    EXPECT_EQ(w.FindControl("book")->GetText(), "语文下册");  // its current-term textbook
    EXPECT_TRUE(w.chosenRows().empty());
    EXPECT_EQ(host.materials, (std::vector<FileItem>{{"M0", "0", "主窗口的.txt", "/m", "/m"}}));
    EXPECT_FALSE(w.FindControl("beginclass")->IsEnabled());
    EXPECT_TRUE(w.treeOptions().empty());  // 语文下册 has no chapters

    // The textbook chooser lists this subject's textbooks; the other one loads.
    EXPECT_TRUE(drive::Click(w, "book"));
    Pump();
    ASSERT_EQ(Entries(w.bookChooser()).size(), 2u);
    EXPECT_EQ(Entries(w.bookChooser())[0]->GetText(), "语文上册");
    Choose(w.bookChooser(), 0);
    EXPECT_EQ(w.bookIndex(), 0);
    EXPECT_EQ(Texts(w.treeOptions()), (std::vector<std::string>{"语文一"}));
    EXPECT_EQ(w.FindControl("book")->GetAttribute("foreimage"), kArrowDown);

    // A chooser left open goes with its browser.
    EXPECT_TRUE(drive::Click(w, "subject"));
    Pump();
    // The handle is kept in a local because the browser can no longer be asked for it once closed.
    // Hidden and destroyed are different states: the press elsewhere need only hide the chooser,
    // while closing the browser must destroy it.
    const win::Hwnd left = w.subjectChooser();
    ASSERT_TRUE(win::IsWindow(left));
    w.InputMouse(ui::ControlEvent::kMouseDown, {600, 300});  // a press elsewhere hides it
    w.InputMouse(ui::ControlEvent::kMouseUp, {600, 300});
    EXPECT_FALSE(win::IsWindowVisible(left));
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
    EXPECT_FALSE(win::IsWindow(left));
    EXPECT_EQ(FindModuleWindow("SubjectSelectWnd"), 0u);
}

TEST_F(TeachPlanTest, PreviewsDownloadAFileOfTheSameNameFromAnotherUrlAgain) {
    Answer(kPlan + "SearchFloderOrTeachingPlanListNoPage", "NodeID=U1",
           Listing({{"A1", 0, "同名.txt"}, {"A2", 0, "同名.txt"}, {"K9", 1, "本机包"}}));
    Answer(
        kPlan + "SearchCatalogAndFloderFileList", "TeachPlanID=K9",
        R"({"Msg":"success","Data":{"TeachPlanPackageInfo":[{"FileList":[)"
        R"({"FileID":"Z1","FileName":"hostname.txt","FileUrl":"file:///etc/hostname.txt"}]}]}})");
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/res/plans/A1/同名.txt", 200, "第一份"));
    ASSERT_TRUE(g_peer->SetAnswer("GET", "/res/plans/A2/同名.txt", 200, "第二份"));
    HostMainWindow host;
    TeachPlanWnd* opened = Open(host);
    ASSERT_NE(opened, nullptr);
    TeachPlanWnd& w = *opened;
    ClickControl(w, w.tiles()[0]);
    ClickControl(w, w.tiles()[1]);
    ASSERT_EQ(w.chosenRows().size(), 2u);
    // The passes preview rows 0, 1 and 0. Downloads are stored under the file name, so fetching A2
    // replaces A1's copy and the third pass must fetch A1 again. A check by name alone would show
    // A2 the wrong file, and remembering addresses alone would show A1 the wrong one.
    for (int pass = 0; pass < 3; ++pass) {
        std::string title;
        WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
            title = p.FindControl("title")->GetText();
            EXPECT_TRUE(drive::Click(p, "close"));
        });
        ClickControl(w, w.chosenRows()[pass == 1 ? 1 : 0].preview);
        EXPECT_EQ(title, "- 同名.txt");
    }
    // A1, then A2 (same name, another address: fetched), then A1 again.
    EXPECT_EQ(g_peer->RequestsTo("/res/plans/A1/同名.txt").size(), 2u);
    EXPECT_EQ(g_peer->RequestsTo("/res/plans/A2/同名.txt").size(), 1u);
    EXPECT_TRUE(Logged(g_peer->Url("/res/plans/A2/同名.txt") + "文件下载成功！"));

    // A package file at an address that is not http or https is not fetched;
    // the preview still opens.
    ClickControl(w, TileNamed(w, "本机包"));
    ClickControl(w, TileNamed(w, "hostname.txt"));
    ASSERT_EQ(w.chosenRows().size(), 3u);
    // The checks in the callback do not run if no preview opens, so the flag is what proves that
    // it did.
    bool previewed = false;
    WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
        previewed = true;
        EXPECT_TRUE(drive::Click(p, "close"));
    });
    ClickControl(w, w.chosenRows()[2].preview);
    EXPECT_TRUE(previewed);
    EXPECT_FALSE(fs::exists(TempFolder() + "/hostname.txt"));
    EXPECT_TRUE(Logged("file:///etc/hostname.txt文件下载失败！"));

    // "close": the browser's records leave the host's list before it is told.
    std::size_t atCommand = 99;
    host.onCommand = [&](const std::string&) { atCommand = host.materials.size(); };
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
    EXPECT_EQ(atCommand, 0u);
    EXPECT_EQ(host.commands(), (std::vector<std::string>{"T|BeginClass"}));
}

TEST_F(TeachPlanTest, AFailedFirstAnswerIsAskedOnceMore) {
    // Two kinds of failure, each given once: an HTTP error, and below it a 200 whose Msg is not
    // "success". The answers from ArrangePlatform then serve the second attempt.
    Answer(kPlan + "GetTextbookList", "subjectId=S2", "", 500, 1);
    Answer(kPlan + "GetBookInfo", "bookId=B21", R"({"Msg":"busy"})", 200, 1);
    HostMainWindow host;
    TeachPlanWnd* w = Open(host);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FindControl("book")->GetText(), "数学上册");
    EXPECT_EQ(w->treeOptions().size(), 4u);
    std::vector<std::string> asked;
    for (const auto& r : g_peer->RequestsTo(kPlan + "GetTextbookList")) {
        asked.push_back(r.query.at("subjectId"));
        EXPECT_EQ(r.headers.at("authorization"), "X-Token=tk-49");
    }
    // S2 is repeated at once, before S3 is asked, and the subjects that answered are not asked
    // again. The loop above also checks that the repeated request carries the token.
    EXPECT_EQ(asked, (std::vector<std::string>{"S1", "S2", "S2", "S3"}));
    EXPECT_EQ(g_peer->RequestsTo(kPlan + "GetBookInfo").size(), 2u);
    EXPECT_TRUE(drive::Click(*w, "close"));
    Pump();
}

}  // namespace
}  // namespace deskpanel::testing
