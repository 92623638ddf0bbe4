// The local computer and U-disk pickers and the local material window
// offscreen over real folders: the fake drive table points at folders that
// stand for "C:", "D:" and a U disk; listings, the path bar, the chosen list
// and its record rule, previews through the real waiting box, converters
// and PreviewWnd, and the host main window that hears "T|BeginClass".
#include <algorithm>
#include <filesystem>

#include "deskpanel/board/ask_wnd.h"
#include "deskpanel/board/fail_wnd.h"
#include "deskpanel/board/messages.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/drives.h"
#include "deskpanel/html_convert.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/materials/local_material_wnd.h"
#include "deskpanel/materials/material_picker_wnd.h"
#include "deskpanel/materials/preview_wnd.h"
#include "deskpanel/public.h"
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
using crest::harness::FindShown;
using crest::harness::WaitUntilUi;
using crest::harness::WhenShown;

class PickerTest : public MaterialTest {
  protected:
    void SetUp() override {
        MaterialTest::SetUp();
        c_ = Folder("C:");
        d_ = Folder("D:");
        usb_ = Folder("USB");
        Write(c_ + "/讲义.txt", "讲义的正文");
        Write(c_ + "/空.txt", "");             // empty: not listed
        Write(c_ + "/.隐藏.txt", "hidden");    // hidden: not listed
        Write(c_ + "/notes.xyz", "unlisted");  // not a listed extension
        Write(c_ + "/CLIP.MP4", "not really a clip");
        fs::create_directories(c_ + "/A/B");
        fs::create_directories(c_ + "/.hidden");
        Write(c_ + "/A/a1.txt", "a1");
        Write(c_ + "/A/B/b1.txt", "b1");
        Write(usb_ + "/u1.txt", "u1");
        Drives({{c_, DriveKind::kFixed}, {d_, DriveKind::kFixed}});
        // Word and spreadsheet files are listed where the converter is there.
        Public::FileTypeJude();
    }
    void TearDown() override {
        SetDriveTableForTesting(std::nullopt);
        MaterialTest::TearDown();
    }

    static void Drives(std::vector<Drive> drives) { SetDriveTableForTesting(std::move(drives)); }

    template <class W>
    static W& Shown(const char* title) {
        W* w = crest::harness::WaitShown<W>(title);
        EXPECT_NE(w, nullptr) << title;
        return *w;
    }
    static void ClickTile(BrowseWnd& w, const std::string& text) { ClickControl(w, Tile(w, text)); }
    static bool Enabled(ui::SkinnedWindow& w, const char* name) {
        return w.FindControl(name)->IsEnabled();
    }
    static bool LooksChosen(const ui::Option* tile) {
        return tile != nullptr && tile->GetAttribute("bkimage") == kChosenTileImage;
    }
    // The check mark of a tile.
    static bool Marked(const BrowseWnd& w, const std::string& text) {
        for (std::size_t i = 0; i < w.tiles().size(); ++i)
            if (w.tiles()[i]->GetText() == text) return w.checkMarks().at(i)->IsVisible();
        return false;
    }
    static std::string RowNumber(const MaterialPickerWnd& w, int k) {
        return w.chosenRows()[static_cast<std::size_t>(k)].number->GetText();
    }
    static std::string RowPos(const MaterialPickerWnd& w, int k) {
        return w.chosenRows()[static_cast<std::size_t>(k)].root->GetAttribute("pos");
    }

    // How many times the module's log holds `text`.
    int Count(const std::string& text) {
        const std::string all = log().Text();
        int n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++n;
        return n;
    }

    std::string c_, d_, usb_;
};

TEST_F(PickerTest, RootViewsShowTheDesktopAndTheDrivesOrTheUDisks) {
    HostMainWindow host;
    LocalComputer(host.hwnd(), &host.materials);
    auto& local = Shown<LocalComputerWnd>("LocalComputerWnd");
    EXPECT_EQ(local.GetRect(), (win::Rect{172, 135, 880, 550}));  // centred on the host
    EXPECT_EQ(TileTexts(local), (std::vector<std::string>{"桌面", c_, d_}));
    EXPECT_EQ(local.client()->GetMinHeight(), 125);
    EXPECT_EQ(local.FindControl("title")->GetText(), "本地电脑");
    EXPECT_FALSE(Enabled(local, "return"));
    EXPECT_FALSE(Enabled(local, "beginclass"));
    EXPECT_FALSE(Enabled(local, "clear"));
    EXPECT_TRUE(drive::SaveGrab(local, GrabFile("picker_local_root.png")));
    EXPECT_TRUE(drive::Click(local, "close"));
    Pump();

    std::vector<Drive> six;
    for (int i = 0; i < 6; ++i)
        six.push_back({Folder("disk" + std::to_string(i)), DriveKind::kFixed});
    Drives(six);
    LocalComputer(host.hwnd(), &host.materials);
    auto& many = Shown<LocalComputerWnd>("LocalComputerWnd");
    EXPECT_EQ(many.tiles().size(), 7u);
    EXPECT_EQ(many.client()->GetMinHeight(), 250);
    EXPECT_EQ(many.tiles()[5]->GetAttribute("pos"), "25,150,110,250");
    EXPECT_TRUE(drive::Click(many, "close"));
    Pump();

    // No U disk yet: the notice; one plugged in, the root button lists it.
    UDisk(host.hwnd(), &host.materials);
    auto& udisk = Shown<UDiskWnd>("UDiskWnd");
    EXPECT_TRUE(udisk.FindControl("prompt1")->IsVisible());
    EXPECT_TRUE(udisk.tiles().empty());
    Drives({{c_, DriveKind::kFixed}, {usb_, DriveKind::kRemovable}});
    EXPECT_TRUE(drive::Click(udisk, "udisk"));
    Pump();
    EXPECT_FALSE(udisk.FindControl("prompt1")->IsVisible());
    EXPECT_EQ(TileTexts(udisk), (std::vector<std::string>{usb_}));
    ClickTile(udisk, usb_);
    ClickTile(udisk, "u1.txt");
    EXPECT_EQ(host.materials,
              (std::vector<FileItem>{{"", "2", "u1.txt", usb_ + "/u1.txt", usb_ + "/u1.txt"}}));
    EXPECT_TRUE(drive::Click(udisk, "beginclass"));
    Pump();
    EXPECT_EQ(host.commands(),
              (std::vector<std::string>{"T|BeginClass", "T|BeginClass", "T|BeginClass"}));
    EXPECT_EQ(host.materials.size(), 1u);  // begin class keeps the choice
}

TEST_F(PickerTest, FolderListingsAndThePathBar) {
    HostMainWindow host;
    LocalComputer(host.hwnd(), &host.materials);
    auto& w = Shown<LocalComputerWnd>("LocalComputerWnd");
    ClickTile(w, c_);
    // Hidden, empty and unlisted entries stay out; folders and files in the
    // order the file system gives them.
    std::vector<std::string> texts = TileTexts(w);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "CLIP.MP4", "讲义.txt"}));
    EXPECT_EQ(Tile(w, "A")->GetName(), "folder");
    EXPECT_EQ(Tile(w, "讲义.txt")->GetName(), "file");
    EXPECT_EQ(Tile(w, "讲义.txt")->GetAttribute("foreimage"), TileIcon("讲义.txt"));
    EXPECT_EQ(w.checkMarks().size(), 3u);
    EXPECT_TRUE(Enabled(w, "return"));

    ClickTile(w, "A");
    ClickTile(w, "B");
    ASSERT_EQ(w.pathButtons().size(), 3u);  // and the root button: four in all
    EXPECT_EQ(w.pathButtons()[1]->GetText(), "A > ");
    const int rootWidth = w.FindControl("localcomputer")->GetMinWidth();
    int x = rootWidth;
    for (ui::Button* b : w.pathButtons()) {
        EXPECT_EQ(b->GetAttribute("pos"), PosText(PathButtonBox(x, b->GetMinWidth())));
        x += b->GetMinWidth();
    }
    EXPECT_EQ(w.pathX(), x);
    EXPECT_TRUE(drive::Click(w, "return"));
    Pump();
    EXPECT_EQ(w.currentFolder(), c_ + "/A");
    EXPECT_EQ(w.pathButtons().size(), 2u);
    ClickTile(w, "B");
    ClickControl(w, w.pathButtons()[0]);  // the C: button drops A and B
    EXPECT_EQ(w.currentFolder(), c_);
    EXPECT_EQ(w.pathButtons().size(), 1u);
    EXPECT_EQ(w.pathX(), rootWidth + w.pathButtons()[0]->GetMinWidth());
    EXPECT_TRUE(drive::Click(w, "return"));
    Pump();
    EXPECT_TRUE(w.pathButtons().empty());
    EXPECT_FALSE(Enabled(w, "return"));
    EXPECT_EQ(TileTexts(w).front(), "桌面");

    // A folder that cannot be read lists as empty with the notice.
    ClickTile(w, d_);
    EXPECT_TRUE(w.FindControl("prompt")->IsVisible());
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
}

// Listings reuse the tiles of the listing before: nothing of a tile's last
// entry (text, kind, icon, place, chosen look, check mark) carries over.
TEST_F(PickerTest, EachListingShowsOnlyItsOwnEntries) {
    HostMainWindow host;
    LocalComputer(host.hwnd(), &host.materials);
    auto& w = Shown<LocalComputerWnd>("LocalComputerWnd");
    ClickTile(w, c_);
    ClickTile(w, "讲义.txt");  // chosen
    ASSERT_TRUE(LooksChosen(Tile(w, "讲义.txt")));
    ClickTile(w, "A");  // two tiles where there were three
    std::vector<std::string> texts = TileTexts(w);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "a1.txt"}));
    ASSERT_EQ(w.checkMarks().size(), 2u);
    for (std::size_t k = 0; k < w.tiles().size(); ++k) {
        const ui::Option* tile = w.tiles()[k];
        const bool folder = tile->GetText() == "B";
        SCOPED_TRACE(tile->GetText());
        EXPECT_EQ(tile->GetName(), folder ? "folder" : "file");
        EXPECT_EQ(tile->GetAttribute("foreimage"),
                  folder ? std::string(kFolderTileIcon) : TileIcon("a1.txt"));
        EXPECT_EQ(tile->GetUserData(), c_ + "/A/" + tile->GetText());
        EXPECT_EQ(tile->GetAttribute("pos"), PosText(TileBox(static_cast<int>(k), kPickerGrid)));
        EXPECT_FALSE(LooksChosen(tile));
        EXPECT_FALSE(w.checkMarks()[k]->IsVisible());
    }
    // Back in C:, the chosen file alone looks chosen and is marked.
    ClickControl(w, w.pathButtons()[0]);
    ASSERT_EQ(w.tiles().size(), 3u);
    for (const ui::Option* tile : w.tiles()) {
        SCOPED_TRACE(tile->GetText());
        EXPECT_EQ(LooksChosen(tile), tile->GetText() == "讲义.txt");
        EXPECT_EQ(Marked(w, tile->GetText()), tile->GetText() == "讲义.txt");
    }
    // The root view shows no chosen look and no check mark.
    EXPECT_TRUE(drive::Click(w, "return"));
    Pump();
    EXPECT_EQ(TileTexts(w), (std::vector<std::string>{"桌面", c_, d_}));
    for (const ui::Option* tile : w.tiles()) EXPECT_FALSE(LooksChosen(tile));
    for (const ui::Label* mark : w.checkMarks()) EXPECT_FALSE(mark->IsVisible());
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
}

TEST_F(PickerTest, TheChosenListNumbersItsRowsAndKeepsToItsRecords) {
    for (int i = 1; i <= 4; ++i) Write(c_ + "/f" + std::to_string(i) + ".txt", "x");
    HostMainWindow host;
    LocalComputer(host.hwnd(), &host.materials);
    auto& w = Shown<LocalComputerWnd>("LocalComputerWnd");
    ClickTile(w, c_);
    for (int i = 1; i <= 4; ++i) ClickTile(w, "f" + std::to_string(i) + ".txt");
    ASSERT_EQ(w.chosenRows().size(), 4u);
    EXPECT_EQ(host.materials[0], (FileItem{"", "0", "f1.txt", c_ + "/f1.txt", c_ + "/f1.txt"}));
    EXPECT_EQ(w.fileList()->GetMinHeight(), 140);
    EXPECT_EQ(RowNumber(w, 3), "4、");
    EXPECT_TRUE(Marked(w, "f1.txt"));
    EXPECT_FALSE(Marked(w, "讲义.txt"));
    EXPECT_TRUE(Enabled(w, "beginclass"));
    EXPECT_TRUE(Enabled(w, "clear"));
    EXPECT_TRUE(drive::SaveGrab(w, GrabFile("picker_chosen.png")));

    // A tile clicked again unchooses its file.
    ClickTile(w, "f4.txt");
    EXPECT_EQ(w.chosenRows().size(), 3u);
    EXPECT_FALSE(LooksChosen(Tile(w, "f4.txt")));
    ClickTile(w, "f4.txt");

    // Deleting row 2 of 4: rows 3 and 4 become 2 and 3, 35 pixels up, and the
    // tile of the deleted file is no longer chosen.
    ClickControl(w, w.chosenRows()[1].remove);
    ASSERT_EQ(w.chosenRows().size(), 3u);
    EXPECT_EQ(RowNumber(w, 1), "2、");
    EXPECT_EQ(RowPos(w, 1), "0,35,290,70");
    EXPECT_EQ(RowNumber(w, 2), "3、");
    EXPECT_EQ(RowPos(w, 2), "0,70,290,105");
    EXPECT_FALSE(LooksChosen(Tile(w, "f2.txt")));
    EXPECT_EQ(host.materials.size(), 3u);

    // Leaving the folder and coming back shows the chosen look.
    EXPECT_TRUE(drive::Click(w, "return"));
    Pump();
    ClickTile(w, c_);
    EXPECT_TRUE(LooksChosen(Tile(w, "f1.txt")));
    EXPECT_FALSE(LooksChosen(Tile(w, "f2.txt")));

    // "clear" answered otherwise keeps the list; answered 1 empties it.
    WhenShown<AskWnd>("AskWnd", [](AskWnd& ask) { EXPECT_TRUE(drive::Click(ask, "close")); });
    EXPECT_TRUE(drive::Click(w, "clear"));
    EXPECT_EQ(w.chosenRows().size(), 3u);
    WhenShown<AskWnd>("AskWnd", [](AskWnd& ask) { EXPECT_TRUE(drive::Click(ask, "comfirm")); });
    EXPECT_TRUE(drive::Click(w, "clear"));
    Pump();
    EXPECT_TRUE(w.chosenRows().empty());
    EXPECT_TRUE(host.materials.empty());
    EXPECT_EQ(w.fileList()->GetMinHeight(), 0);
    EXPECT_FALSE(Enabled(w, "beginclass"));
    EXPECT_FALSE(LooksChosen(Tile(w, "f1.txt")));

    // Deleting the only row leaves the list empty and the buttons off.
    ClickTile(w, "f3.txt");
    ClickControl(w, w.chosenRows()[0].remove);
    EXPECT_TRUE(w.chosenRows().empty());
    EXPECT_EQ(w.fileList()->GetMinHeight(), 0);
    EXPECT_FALSE(Enabled(w, "clear"));

    // "close" with a full list empties the host's list before "T|BeginClass".
    ClickTile(w, "f1.txt");
    ClickTile(w, "f2.txt");
    std::vector<std::size_t> sizesAtCommand;
    host.onCommand = [&](const std::string&) { sizesAtCommand.push_back(host.materials.size()); };
    EXPECT_TRUE(drive::Click(w, "close"));
    EXPECT_TRUE(WaitUntilUi([&] { return !host.commands().empty(); }));
    EXPECT_EQ(host.commands(), (std::vector<std::string>{"T|BeginClass"}));
    EXPECT_EQ(sizesAtCommand, (std::vector<std::size_t>{0}));
}

TEST_F(PickerTest, TwoPickersOnOneListRemoveOnlyTheirOwnRecords) {
    Write(c_ + "/f1.txt", "x");
    HostMainWindow host;
    LocalComputer(host.hwnd(), &host.materials);
    auto& local = Shown<LocalComputerWnd>("LocalComputerWnd");
    Drives({{c_, DriveKind::kFixed}, {usb_, DriveKind::kRemovable}});
    UDisk(host.hwnd(), &host.materials);
    auto& udisk = Shown<UDiskWnd>("UDiskWnd");
    ClickTile(local, c_);
    ClickTile(local, "f1.txt");
    ClickTile(udisk, usb_);
    ClickTile(udisk, "u1.txt");
    ClickTile(local, "讲义.txt");
    ASSERT_EQ(host.materials.size(), 3u);

    // Row 1 of the U-disk window is the list's second record: a delete by
    // row number would take the local window's "讲义.txt".
    ClickControl(udisk, udisk.chosenRows()[0].remove);
    EXPECT_EQ(host.materials,
              (std::vector<FileItem>{local.picked().rows()[0], local.picked().rows()[1]}));
    ClickTile(udisk, "u1.txt");
    WhenShown<AskWnd>("AskWnd", [](AskWnd& ask) { EXPECT_TRUE(drive::Click(ask, "comfirm")); });
    EXPECT_TRUE(drive::Click(local, "clear"));
    Pump();
    ASSERT_EQ(host.materials.size(), 1u);
    EXPECT_EQ(host.materials[0].Source, "2");
    ClickTile(local, "f1.txt");
    EXPECT_TRUE(drive::Click(local, "close"));
    Pump();
    ASSERT_EQ(host.materials.size(), 1u);
    EXPECT_EQ(host.materials[0].Name, "u1.txt");
    EXPECT_TRUE(drive::Click(udisk, "close"));
    Pump();
    EXPECT_TRUE(host.materials.empty());
}

TEST_F(PickerTest, PreviewsOpenMediaAtOnceAndPagesThroughTheWorker) {
    if (crest::office::FindSoffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    InstallConversionFailureNotice();
    HostMainWindow host;
    LocalComputer(host.hwnd(), &host.materials);
    auto& w = Shown<LocalComputerWnd>("LocalComputerWnd");
    ClickTile(w, c_);
    ClickTile(w, "CLIP.MP4");
    ClickTile(w, "讲义.txt");
    Write(c_ + "/成绩.xlsx", "a spreadsheet to be");
    EXPECT_TRUE(drive::Click(w, "return"));
    Pump();
    ClickTile(w, c_);
    ClickTile(w, "成绩.xlsx");
    ASSERT_EQ(w.chosenRows().size(), 3u);

    // Media: the preview at once, no waiting box.
    bool boxSeen = false;
    std::string shownPath;
    WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
        boxSeen = win::FindWindowByTitle("WaitingWnd") != 0;
        shownPath = p.FindControl("title")->GetText();
        EXPECT_TRUE(drive::Click(p, "close"));
    });
    ClickControl(w, w.chosenRows()[0].preview);
    EXPECT_FALSE(boxSeen);
    EXPECT_EQ(shownPath, "- CLIP.MP4");

    // Text: the worker writes the page in the temp folder, the preview shows it.
    std::string page;
    WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
        page = p.FindControl("title")->GetText();
        EXPECT_EQ(p.kind(), PreviewKind::kPage);
        EXPECT_TRUE(drive::Click(p, "close"));
    });
    ClickControl(w, w.chosenRows()[1].preview);
    EXPECT_EQ(page, "- 讲义.txt");
    EXPECT_TRUE(w.previewAllowed());
    EXPECT_TRUE(Logged("文件" + c_ + "/讲义.txt转换成网页成功！"));

    // A spreadsheet that has gone since it was chosen: the notice, no preview.
    fs::remove(c_ + "/成绩.xlsx");
    // The preview logs the file it opens: a failed page would be the temp folder.
    const std::string folderOpened = "文件路径:" + TempFolder();
    const std::string pageOpened = "文件路径:" + TempFolder() + "/讲义.txt.html";
    const int pages = Count(pageOpened);
    ASSERT_GT(pages, 0);
    bool noticed = false;
    WhenShown<FailWnd>("FailWnd", [&](FailWnd& f) {
        noticed = true;
        EXPECT_TRUE(drive::Click(f, "close"));
    });
    ClickControl(w, w.chosenRows()[2].preview);
    EXPECT_TRUE(noticed);
    EXPECT_FALSE(w.previewAllowed());
    EXPECT_EQ(Count(folderOpened + "\n") + Count(folderOpened + "\r"), 0);
    EXPECT_EQ(Count(pageOpened), pages);
    EXPECT_TRUE(Logged("转换成网页失败！"));

    // The next preview opens again.
    bool again = false;
    WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
        again = true;
        EXPECT_TRUE(drive::Click(p, "close"));
    });
    ClickControl(w, w.chosenRows()[1].preview);
    EXPECT_TRUE(again);
    EXPECT_EQ(Count(pageOpened), pages + 1);
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
    SetConversionFailureNotice(nullptr);
}

TEST_F(PickerTest, ADocxPreviewGoesThroughLibreOffice) {
    if (crest::office::FindSoffice().empty()) GTEST_SKIP() << "LibreOffice is not installed";
    std::string error;
    ASSERT_FALSE(officetest::MakeDocument(c_, "教案", "教案的正文", "docx", &error).empty())
        << error;
    HostMainWindow host;
    LocalComputer(host.hwnd(), &host.materials);
    auto& w = Shown<LocalComputerWnd>("LocalComputerWnd");
    ClickTile(w, c_);
    ClickTile(w, "教案.docx");
    ASSERT_EQ(w.chosenRows().size(), 1u);
    PreviewKind kind = PreviewKind::kVideo;
    WhenShown<PreviewWnd>("PreviewWnd", [&](PreviewWnd& p) {
        kind = p.kind();
        EXPECT_TRUE(drive::Click(p, "close"));
    });
    ClickControl(w, w.chosenRows()[0].preview);
    EXPECT_EQ(kind, PreviewKind::kPage);
    EXPECT_TRUE(w.previewAllowed());
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
}

TEST_F(PickerTest, LocalMaterialTicksAcrossTabsAndPostsOneRecordPerTickedFile) {
    std::vector<Drive> seven;
    seven.push_back({c_, DriveKind::kFixed});
    for (int i = 0; i < 6; ++i)
        seven.push_back({Folder("disk" + std::to_string(i)), DriveKind::kFixed});
    seven.push_back({usb_, DriveKind::kRemovable});
    Drives(seven);
    const std::string target = Folder("target");
    std::vector<std::vector<FileItem>> posted;
    crest::win::MessageWindow listener(
        crest::win::WindowSpec::Of("StandIn", "ListOwner"), [&](win::Message& m) {
            if (m.id == UM_LOCAL_MATERIAL_LIST) {
                if (const auto* list = m.Data<std::vector<FileItem>>()) posted.push_back(*list);
            }
            return win::DefWindowProc(m);
        });
    LocalMaterial(listener.hwnd(), target.c_str());
    auto& w = Shown<LocalMaterialWnd>("LocalMaterialWnd");
    EXPECT_EQ(w.GetRect(), (win::Rect{115, 55, 1049, 690}));  // centred on the screen
    EXPECT_EQ(w.tiles().size(), 8u);
    EXPECT_EQ(w.client()->GetMinHeight(), 250);
    EXPECT_EQ(w.tiles()[7]->GetAttribute("pos"), "35,150,120,250");
    EXPECT_TRUE(w.checkMarks().empty());  // root views have none
    EXPECT_TRUE(drive::SaveGrab(w, GrabFile("local_material_root.png")));

    // "确定" with nothing ticked: the box, then an empty list.
    EXPECT_TRUE(drive::Click(w, "ensure"));
    EXPECT_TRUE(WaitUntilUi([&] { return posted.size() == 1; }));
    EXPECT_TRUE(posted[0].empty());
    EXPECT_FALSE(w.IsVisible());
    LocalMaterial(listener.hwnd(), target.c_str());
    ASSERT_EQ(&Shown<LocalMaterialWnd>("LocalMaterialWnd"), &w);  // the same window again

    ClickTile(w, c_);
    ClickTile(w, "讲义.txt");
    ClickTile(w, "CLIP.MP4");
    EXPECT_TRUE(drive::Click(w, "udisk"));
    Pump();
    EXPECT_EQ(TileTexts(w), (std::vector<std::string>{usb_}));
    EXPECT_TRUE(w.FindControl("u_disk")->IsVisible());
    EXPECT_FALSE(w.FindControl("localcomputer")->IsVisible());
    ClickTile(w, usb_);
    ClickTile(w, "u1.txt");
    EXPECT_TRUE(drive::Click(w, "return"));  // the first level of the U-disk tab: its root
    Pump();
    EXPECT_EQ(TileTexts(w), (std::vector<std::string>{usb_}));
    EXPECT_FALSE(Enabled(w, "return"));
    EXPECT_TRUE(drive::Click(w, "local"));
    Pump();
    ClickTile(w, c_);
    EXPECT_TRUE(LooksChosen(Tile(w, "讲义.txt")));  // the ticks stay across tabs
    ASSERT_EQ(w.chosen().size(), 3u);
    EXPECT_EQ(w.chosen()[0], (FileItem{"", "0", "讲义.txt", c_ + "/讲义.txt", ""}));

    for (int round = 0; round < 2; ++round) {
        EXPECT_TRUE(drive::Click(w, "ensure"));
        ASSERT_TRUE(WaitUntilUi([&] { return posted.size() == 2u + round; }));
        const std::vector<FileItem>& list = posted.back();
        ASSERT_EQ(list.size(), 3u) << round;
        EXPECT_EQ(list[0].Path, target + "/讲义.txt.html");
        EXPECT_EQ(list[1].Path, target + "/CLIP.MP4");
        EXPECT_EQ(list[2].Path, target + "/u1.txt.html");
        LocalMaterial(listener.hwnd(), target.c_str());
        Pump();
    }
    // The ticks still name the files as ticked.
    EXPECT_EQ(w.chosen()[0].Path, c_ + "/讲义.txt");
    ClickTile(w, "讲义.txt");
    EXPECT_EQ(w.chosen().size(), 2u);
    EXPECT_TRUE(drive::Click(w, "close"));
    Pump();
    EXPECT_FALSE(w.IsVisible());
}

}  // namespace
}  // namespace deskpanel::testing
