// The digital resource library's window offscreen with its browsing pane
// hosted for real (the component registered and made by its ProgID), the
// platform's stand-in naming the library and serving the pane's listing,
// the FTP-account component of the program folder, and the FTP fixture
// serving the library's files.
#include <QPainter>
#include <filesystem>
#include <fstream>

#include "common/dialogs/generic_prompt_wnd.h"
#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/materials/digital_resource_wnd.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/module_state.h"
#include "harness/ftp_fixture.h"
#include "harness/platform_peer_fixture.h"
#include "material_fixture.h"
#include "platform/com/runtime.h"
#include "platform/lookwell_pane/pane_interface.h"
#include "platform/office/office_run.h"
#include "platform/registry/registry.h"
#include "platform/ui/container.h"
#include "platform/ui/controls.h"
#include "platform/ui/test_driver.h"
#include "platform/win/copy_data.h"
#include "platform/win/message_window.h"
#include "platform/win/messaging.h"
#include "platform/win/window.h"
#include "test_documents.h"

namespace deskpanel::testing {
namespace {

namespace fs = std::filesystem;
namespace ui = crest::ui;
namespace win = crest::win;
namespace drive = crest::harness::drive;
using crest::harness::WhenShown;

// Runs the digital resource window against a local platform peer and a really hosted pane, and
// checks what the teacher would see and what the caller gets back. The fixture registers the
// pane's component, writes the library's settings to the registry and sets the peer's answers.
// Each test then installs a WhenShown callback before calling Open, because Open runs the window's
// modal loop and the callback does its work inside it. Notices travel from the pane to the window,
// removal messages travel back, and the choice arrives in the caller's list after the window
// closes. The peer, the registry and the FTP account are shared between tests.
crest::harness::PlatformPeerFixture* const g_peer =
    static_cast<crest::harness::PlatformPeerFixture*>(
        ::testing::AddGlobalTestEnvironment(new crest::harness::PlatformPeerFixture));

// The same path serves as the key for setting the peer's answer and for reading back the requests
// it received.
constexpr const char* kSubSystem = "/Base/WS/Service_Basic.asmx/WS_G_GetSubSystemServerInfo";
constexpr const char* kListing = "/ResourceLibrary/List";
constexpr const char* kSettings =
    "SoftWare\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Cresthall\\DigitalResource";
constexpr const char* kVideoRowIcon = "file='file/22.png' dest='50,9,65,26'";
constexpr const char* kTextRowIcon = "file='file/16.png' dest='50,9,65,26'";

// Each entry covers a separate case: an upper-case extension, two paths from which the type must
// pick one, a colon in the name, and a type of 0 whose icon can only come from ".srt". Tests
// address the pane's rows by position in this array, counted from zero.
constexpr const char* kResources = R"([
  {"RESOURCE_ID":"R1","RESOURCE_NAME":"第一课","FILE_PATH":"res/one.MP4","RESOURCE_SIZE":"2048","RESOURCE_TYPE":6},
  {"RESOURCE_ID":"R2","RESOURCE_NAME":"朗读","FILE_PATH":"res/read.pdf|res/read.wav","RESOURCE_SIZE":"100","RESOURCE_TYPE":5},
  {"RESOURCE_ID":"R3","RESOURCE_NAME":"讲义:上","FILE_PATH":"docs/plan.doc","RESOURCE_SIZE":"10","RESOURCE_TYPE":1},
  {"RESOURCE_ID":"R4","RESOURCE_NAME":"字幕","FILE_PATH":"sub/a.srt","RESOURCE_SIZE":"1","RESOURCE_TYPE":0}
])";

// The pane's rows as the teacher sees them.
struct PaneView {
    ui::SkinnedWindow* window = nullptr;
    // Entry i of choose and entry i of view belong to the same pane row; an entry is null if the
    // row lacks that control.
    std::vector<ui::Option*> choose;
    std::vector<ui::Control*> view;
};

// Returns an empty view with a null window when no pane is hosted, so callers check window or the
// sizes before using it. The pointers are borrowed from the live pane.
PaneView PaneOf(const DigitalResourceWnd& w) {
    PaneView pane;
    pane.window = ui::FromHandle<ui::SkinnedWindow>(w.paneWindow());
    if (pane.window == nullptr) return pane;
    auto* list = pane.window->Find<ui::Container>("list");
    for (int i = 0; list != nullptr && i < list->GetCount(); ++i) {
        pane.choose.push_back(dynamic_cast<ui::Option*>(list->GetItemAt(i)->FindControl("choose")));
        pane.view.push_back(list->GetItemAt(i)->FindControl("view"));
    }
    return pane;
}

// The window as the teacher sees it: its own drawing with the pane's window
// over it where the pane stands.
void SaveWindowWithPane(DigitalResourceWnd& w, const PaneView& pane, const std::string& png) {
    QImage picture = drive::Grab(w);
    QPainter painter(&picture);
    const win::Rect at = pane.window->GetRect();
    painter.drawImage(at.x, at.y, drive::Grab(*pane.window));
    // The painter has to finish with the picture before it is saved.
    painter.end();
    EXPECT_TRUE(picture.save(QString::fromStdString(png)));
}

// Records the removal messages the pane's window gets, then lets the pane
// have them.
class RemovalRecorder : public win::WindowProc {
  public:
    // SetWindowProc installs this object and returns the handler it replaced, which is kept for
    // forwarding and for putting back.
    explicit RemovalRecorder(win::Hwnd pane)
        : pane_(pane), previous_(win::SetWindowProc(pane, this)) {}
    ~RemovalRecorder() override { Restore(); }
    // Clearing previous_ makes a second call do nothing, so a test may restore early and the
    // destructor still runs harmlessly.
    void Restore() {
        if (previous_ != nullptr) win::SetWindowProc(pane_, previous_);
        previous_ = nullptr;
    }
    win::Lresult Handle(win::Message& m) override {
        if (m.id == crest::lookwell::kRemovalMessage)
            if (const auto* text = m.Data<std::string>()) texts.push_back(*text);
        // Passing the message on lets the pane really unselect its row, which the test checks
        // after "delete" and "clear".
        return previous_ != nullptr ? previous_->Handle(m) : win::DefWindowProc(m);
    }
    std::vector<std::string> texts;

  private:
    win::Hwnd pane_;
    win::WindowProc* previous_;
};

// A press and release in the middle of a pane's control, as the teacher
// clicks it.
void ClickInPane(ui::SkinnedWindow& pane, ui::Control* control) {
    // A failed ASSERT returns only from this helper; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(control, nullptr);
    Pump();
    drive::ClickAt(pane, control->GetPos().center());
    Pump();
}

// Closes the window when a step ends early, so the export's modal loop ends.
struct CloseAtEnd {
    DigitalResourceWnd& w;
    ~CloseAtEnd() {
        // A handle of 0 means the window has already closed, as after a click on "close" or
        // "beginclass", and then nothing more is done.
        if (w.GetHWND() != 0) w.Close(1);
    }
};

// The sender's handle goes in the first message parameter, where the window looks to see who sent
// the notice. The data value tells choosing (1) from taking out (0). SendMessage returns after the
// notice is handled, so the local CopyData lives long enough and callers can check the result at
// once.
void SendNotice(DigitalResourceWnd& w, win::Hwnd from, std::uintptr_t data,
                const std::string& text) {
    win::CopyData notice(data, text);
    win::SendMessage(w.GetHWND(), win::kWmCopyData, from, 0, &notice);
}

class DigitalResourceTest : public MaterialTest {
  protected:
    // This hides the base class's function of the same name, so the base has to be called by hand.
    // Registration happens once for the suite, not for each test.
    static void SetUpTestSuite() {
        MaterialTest::SetUpTestSuite();
        ASSERT_EQ(crest::com::RegisterServer(std::getenv("LOOKWELL_PANE_LIB")),
                  crest::com::HResult::kOk);
    }
    void SetUp() override {
        MaterialTest::SetUp();
        ASSERT_TRUE(g_peer->Reset()) << g_peer->error();
        // The account is process-wide state. Emptying it here means that an account found later
        // must have been fetched while the window opened.
        SetDigitalResourceFtp({});
        Settings({{"EditionCode", "ED1"},
                  {"FtpHost", "127.0.0.1"},
                  {"FtpPort", "1"},
                  {"FtpUser", "res"},
                  {"FtpPassword", "res-secret"}});
    }
    void TearDown() override {
        SetDigitalResourceFtp({});
        MaterialTest::TearDown();
    }
    // Writes only the values named and leaves the others, so a test can replace the port, user and
    // password and keep the host and EditionCode from SetUp.
    void Settings(const std::vector<std::pair<std::string, std::string>>& values) {
        namespace reg = crest::registry;
        reg::Key key;
        ASSERT_TRUE(
            reg::Ok(reg::CreateKey(reg::Root::kLocalMachine, kSettings, reg::Access::kAll, &key)));
        for (const auto& [name, value] : values) key.SetString(name, value);
    }
    // The platform names the library at its own address; the pane lists kResources.
    void ServeLibrary() {
        const std::string base = g_peer->BaseUrl() + "/";
        // The answer is four strings in a fixed order: the system code, its name, and the address
        // twice. The address ends in a slash, just as libraryAddress() later returns it.
        ASSERT_TRUE(g_peer->SetAnswer("GET", kSubSystem, 200,
                                      "<ArrayOfString><string>A00</string><string>数字化资源库"
                                      "</string><string>" +
                                          base + "</string><string>" + base +
                                          "</string></ArrayOfString>"))
            << g_peer->error();
        ASSERT_TRUE(g_peer->SetAnswer("GET", kListing, 200, kResources)) << g_peer->error();
    }
    // Does not return until the window has closed, so any WhenShown callback must be in place
    // before the call. The port text is held in a local so that its characters stay valid
    // throughout.
    void Open(HostMainWindow& host, std::vector<FileItem>* out) {
        const std::string port = std::to_string(g_peer->port());
        DigitalResource(host.hwnd(), "127.0.0.1", port.c_str(), out);
    }
};

TEST_F(DigitalResourceTest, ThePaneIsHostedAndItsNoticesMakeTheChoice) {
    ServeLibrary();
    HostMainWindow host;
    // The old entry shows that the result replaces the list's content: two chosen resources must
    // give a size of 2, not 3.
    std::vector<FileItem> out = {{"old", "4", "old", "old", ""}};
    WhenShown<DigitalResourceWnd>("DigitalResourceWnd", [&](DigitalResourceWnd& w) {
        const CloseAtEnd guard{w};
        EXPECT_EQ(w.FindControl("title")->GetText(), "数字化资源库");
        EXPECT_EQ(w.libraryAddress(), g_peer->BaseUrl() + "/");
        // The account came from the component of the program folder.
        EXPECT_EQ(DigitalResourceFtp(),
                  (DigitalResourceFtpInfo{"127.0.0.1", "1", "res", "res-secret"}));
        ASSERT_NE(w.paneWindow(), 0u);
        EXPECT_EQ(win::GetParent(w.paneWindow()), w.GetHWND());
        PaneView pane = PaneOf(w);
        ASSERT_NE(pane.window, nullptr);
        EXPECT_EQ(pane.window->GetRect(), (win::Rect{0, 48, 590, 446}));
        ASSERT_EQ(pane.choose.size(), 4u);
        EXPECT_EQ(pane.choose[2]->GetText(), "讲义:上");
        const auto subsystem = g_peer->RequestsTo(kSubSystem);
        ASSERT_EQ(subsystem.size(), 1u);
        // sysID asks for the library's code, and subjectID carries the EditionCode written to the
        // registry in SetUp.
        EXPECT_EQ(subsystem[0].raw_query, "sysID=A00&subjectID=ED1");
        const auto listing = g_peer->RequestsTo(kListing);
        ASSERT_EQ(listing.size(), 1u);
        // The raw query is compared so that the escaping is checked too; decoded, the filter is
        // C}F}}I}1|2|3|4|5|6|7|8}.
        EXPECT_EQ(listing[0].raw_query, "filter=C%7DF%7D%7DI%7D1%7C2%7C3%7C4%7C5%7C6%7C7%7C8%7D");

        // Chosen in the pane: a row per resource, the path by its type, the
        // icon by the path's extension in any case, ".srt" as text.
        for (int i : {0, 1, 3}) ClickInPane(*pane.window, pane.choose[i]);
        ASSERT_EQ(w.picked().size(), 3);
        EXPECT_EQ(w.picked().rows()[0], (FileItem{"R1", "4", "第一课", "res/one.MP4", ""}));
        // R2 lists a .pdf before a .wav, and its type 5 selects the second path.
        EXPECT_EQ(w.picked().rows()[1].Path, "res/read.wav");
        EXPECT_EQ(w.chosenRows()[2].number->GetText(), "3、");
        // Three rows of 35 make 105.
        EXPECT_EQ(w.fileList()->GetMinHeight(), 105);
        ui::Control* first = w.fileList()->GetItemAt(0)->FindControl("option_1");
        EXPECT_EQ(first->GetAttribute("foreimage"), kVideoRowIcon);
        EXPECT_EQ(w.fileList()->GetItemAt(2)->FindControl("option_1")->GetAttribute("foreimage"),
                  kTextRowIcon);
        EXPECT_TRUE(w.FindControl("beginclass")->IsEnabled());
        SaveWindowWithPane(w, pane, GrabFile("digital_resource.png"));

        // Taken out in the pane: its row goes, the later ones move up.
        ClickInPane(*pane.window, pane.choose[1]);
        ASSERT_EQ(w.chosenRows().size(), 2u);
        EXPECT_EQ(w.chosenRows()[1].number->GetText(), "2、");
        EXPECT_EQ(w.chosenRows()[1].root->GetAttribute("pos"), "0,35,290,70");

        // The same notice twice gives two items; dwData 0 for an unknown ID
        // changes nothing.
        const std::string again =
            R"(Select,{"FILE_PATH":"res/one.MP4","RESOURCE_ID":"R1","RESOURCE_NAME":"第一课","RESOURCE_TYPE":6})";
        SendNotice(w, w.paneWindow(), 1, again);
        // The two remaining items, R1 and R4, plus a second R1 make three; a repeated ID is not
        // merged.
        EXPECT_EQ(w.picked().size(), 3);
        SendNotice(w, w.paneWindow(), 0, R"(Select,{"RESOURCE_ID":"R9"})");
        EXPECT_EQ(w.picked().size(), 3);

        // Notices refused: from another window, other command words, JSON
        // that does not parse (logged).
        win::MessageWindow stranger(win::WindowSpec::Of("Stranger", "Stranger"),
                                    [](win::Message& m) { return win::DefWindowProc(m); });
        SendNotice(w, stranger.hwnd(), 1, again);
        EXPECT_TRUE(Logged("通知不是数字化资源库控件发来的，已忽略！"));
        // substr(6) cuts off "Select" and keeps the comma and the JSON, so only the command word
        // differs. The match is exact: case, a trailing space and extra letters all count.
        for (const char* word : {"select", "Selected", "Select ", "VIEW", ""})
            SendNotice(w, w.paneWindow(), 1, std::string(word) + again.substr(6));
        SendNotice(w, w.paneWindow(), 1, R"(Select,{"RESOURCE_ID":"R5",)");
        EXPECT_TRUE(Logged("数字化资源库通知的内容无法读取，已忽略：Select"));
        EXPECT_EQ(w.picked().size(), 3);

        // "delete" and "clear" tell the pane, "0," + ID each, in item order.
        RemovalRecorder removals(w.paneWindow());
        // The items are R1, R4, R1, so index 1 is R4. The window removes its row and the pane
        // unselects the resource as well.
        ClickControl(w, w.chosenRows()[1].remove);  // R4
        EXPECT_EQ(removals.texts, (std::vector<std::string>{"0,R4"}));
        EXPECT_FALSE(pane.choose[3]->IsSelected());
        ClickInPane(*pane.window, pane.choose[2]);  // R3
        ASSERT_EQ(w.picked().size(), 3);
        // "clear" asks first, so the answer has to be prepared before the click. The control name
        // "comfirm" is spelled as the lookup needs it.
        WhenShown<AskWnd>("AskWnd", [](AskWnd& ask) { EXPECT_TRUE(drive::Click(ask, "comfirm")); });
        EXPECT_TRUE(drive::Click(w, "clear"));
        // After "0,R4" from the delete come the three items left, in order: R1, the repeated R1,
        // and R3. One message goes out per item, even for the same ID twice.
        EXPECT_EQ(removals.texts, (std::vector<std::string>{"0,R4", "0,R1", "0,R1", "0,R3"}));
        removals.Restore();
        EXPECT_TRUE(w.picked().empty());
        EXPECT_EQ(w.fileList()->GetMinHeight(), 0);
        EXPECT_FALSE(pane.choose[0]->IsSelected());
        EXPECT_FALSE(pane.choose[2]->IsSelected());
        EXPECT_FALSE(w.FindControl("beginclass")->IsEnabled());
        EXPECT_FALSE(w.FindControl("clear")->IsEnabled());

        // "beginclass" hands the choice back in choosing order.
        ClickInPane(*pane.window, pane.choose[3]);
        ClickInPane(*pane.window, pane.choose[0]);
        EXPECT_TRUE(drive::Click(w, "beginclass"));
    });
    Open(host, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].ID, "R4");
    EXPECT_EQ(out[1], (FileItem{"R1", "4", "第一课", "res/one.MP4", ""}));

    // "close" after choosing hands back nothing.
    WhenShown<DigitalResourceWnd>("DigitalResourceWnd", [&](DigitalResourceWnd& w) {
        const CloseAtEnd guard{w};
        ClickInPane(*PaneOf(w).window, PaneOf(w).choose[0]);
        EXPECT_EQ(w.picked().size(), 1);
        EXPECT_TRUE(drive::Click(w, "close"));
    });
    Open(host, &out);
    // The list still held two records from the first opening, so an empty list shows that closing
    // clears it rather than leaving it as it was.
    EXPECT_TRUE(out.empty());
    // Neither opening sent the main window a command; the choice travels through the list alone.
    EXPECT_TRUE(host.commands().empty());
}

TEST_F(DigitalResourceTest, APreviewFetchesTheResourceByFtpWithTheStoredAccount) {
    // The preview turns a .doc into a web page, which needs LibreOffice, so the test is skipped
    // without it.
    if (crest::office::FindSoffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    crest::harness::FtpFixture ftp;
    ASSERT_TRUE(ftp.Start()) << ftp.error();
    fs::create_directories(ftp.root() + "/docs");
    fs::create_directories(ftp.root() + "/res");
    // The content does not matter, since only the download, the file's name and the preview's
    // title are checked.
    std::ofstream(ftp.root() + "/res/one.MP4") << "not really a clip";
    std::string error;
    officetest::MakeDocument(ftp.root() + "/docs", "plan", "讲义的正文", "doc", &error);
    ASSERT_TRUE(fs::exists(ftp.root() + "/docs/plan.doc")) << error;
    // These replace the placeholder account from SetUp and must be written before Open, during
    // which the window obtains its account.
    Settings({{"FtpPort", std::to_string(ftp.port())},
              {"FtpUser", ftp.user()},
              {"FtpPassword", ftp.password()}});
    ServeLibrary();
    HostMainWindow host;
    std::vector<FileItem> out;
    WhenShown<DigitalResourceWnd>("DigitalResourceWnd", [&](DigitalResourceWnd& w) {
        const CloseAtEnd guard{w};
        PaneView pane = PaneOf(w);
        ASSERT_EQ(pane.view.size(), 4u);
        // "预览" in the pane: the name with its colon full width plus ".doc",
        // made into the page of that name.
        std::string title;
        // Starts as a kind the test does not expect, so the later check passes only if the preview
        // really opened and reported a page.
        PreviewKind kind = PreviewKind::kVideo;
        WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
            title = p.FindControl("title")->GetText();
            kind = p.kind();
            EXPECT_TRUE(drive::Click(p, "close"));
        });
        ClickInPane(*pane.window, pane.view[2]);
        // The title drops the extension and shows the full-width colon, which replaces the plain
        // one in the resource's name.
        EXPECT_EQ(title, "- 讲义：上");
        EXPECT_EQ(kind, PreviewKind::kPage);
        EXPECT_TRUE(fs::exists(TempFolder() + "/讲义：上.doc"));
        // The page is written beside the download, with ".html" added to the whole file name.
        EXPECT_TRUE(fs::exists(TempFolder() + "/讲义：上.doc.html"));
        EXPECT_TRUE(Logged("/docs/plan.doc下载成功！"));
        EXPECT_TRUE(Logged("文件" + TempFolder() + "/讲义：上.doc转换成网页成功！"));

        // A chosen row's preview fetches its file under the resource's name.
        ClickInPane(*pane.window, pane.choose[0]);
        WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
            title = p.FindControl("title")->GetText();
            EXPECT_TRUE(drive::Click(p, "close"));
        });
        ClickControl(w, w.chosenRows()[0].preview);
        EXPECT_EQ(title, "- 第一课");
        // The local name joins the resource's name to the path's extension with its case kept, so
        // res/one.MP4 arrives as 第一课.MP4.
        EXPECT_TRUE(fs::exists(TempFolder() + "/第一课.MP4"));
        // The fetches log their progress, but the account's password must not appear in the log.
        EXPECT_FALSE(Logged(ftp.password()));
        EXPECT_TRUE(drive::Click(w, "close"));
    });
    Open(host, &out);
    EXPECT_TRUE(out.empty());
}

TEST_F(DigitalResourceTest, WithoutTheLibraryThePromptShowsAndTheWindowCloses) {
    // The platform knows no library: the prompt, then the window closes.
    ASSERT_TRUE(g_peer->SetAnswer("GET", kSubSystem, 200, "<ArrayOfString />")) << g_peer->error();
    HostMainWindow host;
    std::vector<FileItem> out = {{"old", "4", "old", "old", ""}};
    // A WhenShown callback that never runs reports nothing here by itself, so the flag proves that
    // the prompt appeared.
    bool prompted = false;
    WhenShown<crest::dialogs::CGenericPromptWnd>("DesktopControlPromptWnd",
                                                 [&](crest::dialogs::CGenericPromptWnd& p) {
                                                     prompted = true;
                                                     EXPECT_TRUE(drive::Click(p, "comfirmBtn"));
                                                 });
    Open(host, &out);
    EXPECT_TRUE(prompted);
    EXPECT_TRUE(Logged("提示：数字化资源库未安转！"));
    // The old entry is gone although no choice was ever possible: a failed opening also empties
    // the list.
    EXPECT_TRUE(out.empty());
    // No listing request means the pane was not loaded once the library turned out to be missing.
    EXPECT_TRUE(g_peer->RequestsTo(kListing).empty());

    // The library without its pane: logged, the window stays open for "close".
    ServeLibrary();
    // The library is known again, so the missing component is now the only cause of failure.
    ASSERT_EQ(crest::com::UnregisterServer(std::getenv("LOOKWELL_PANE_LIB")),
              crest::com::HResult::kOk);
    WhenShown<DigitalResourceWnd>("DigitalResourceWnd", [&](DigitalResourceWnd& w) {
        const CloseAtEnd guard{w};
        EXPECT_EQ(w.paneWindow(), 0u);
        EXPECT_TRUE(drive::Click(w, "close"));
    });
    Open(host, &out);
    EXPECT_TRUE(Logged("数字化资源库控件注册失败！"));
    // The component is registered only once for the suite, so it has to be put back for any test
    // that runs afterwards.
    ASSERT_EQ(crest::com::RegisterServer(std::getenv("LOOKWELL_PANE_LIB")),
              crest::com::HResult::kOk);
}

}  // namespace
}  // namespace deskpanel::testing
