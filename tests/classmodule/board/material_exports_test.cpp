// The material exports: the selection, the place on the host, the modal
// pickers' result, the reuse of open windows and the sharing window's mask.
#include <filesystem>

#include "board_fixture.h"
#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/board/mask_wnd.h"
#include "deskpanel/board/module_windows.h"
#include "deskpanel/board/temp_folder.h"
#include "deskpanel/lectern/exported_functions.h"
#include "deskpanel/module_state.h"
#include "deskpanel/office_settings.h"
#include "deskpanel/window_class.h"
#include "fake_windows.h"
#include "platform/ui/window_owner.h"
#include "platform/win/window.h"

namespace deskpanel::testing {
namespace {

namespace ui = crest::ui;
namespace win = crest::win;
using Files = std::vector<crest::FileItem>;

// The material the fake openers put into the selection; tests compare it whole, so a field lost on
// the way back shows up.
const crest::FileItem kChosen{"7", "0", "课件.pptx", "/home/t/课件.pptx", "/home/t/课件.pptx"};

class MaterialExports : public BoardTest {};

// Each opener is replaced by a recorder that keeps its request and returns handle 1, so no picker
// really opens and the placement can be read from the request.
TEST_F(MaterialExports, ModelessPickersEmptyTheSelectionAndOpenCentredOnTheHost) {
    std::vector<PickerRequest> pickers;
    std::vector<RecordedCenterRequest> recorded;
    std::vector<TeachPlanRequest> plans;
    // Both openers get a copy of one lambda that captures the same vector by reference, so a
    // single pass adds two entries to pickers.
    Openers().localComputer = Openers().uDisk = [&](const PickerRequest& r) {
        pickers.push_back(r);
        return win::Hwnd{1};
    };
    Openers().recordedCenter = [&](const RecordedCenterRequest& r) {
        recorded.push_back(r);
        return win::Hwnd{1};
    };
    Openers().teachPlan = [&](const TeachPlanRequest& r) {
        plans.push_back(r);
        return win::Hwnd{1};
    };
    Files host_list;
    const std::vector<std::pair<std::string, std::string>> subjects = {{"S1", "语文"}};
    // The selection is refilled before UDisk because LocalComputer has just emptied it; without
    // the refill the second check would pass whatever UDisk did.
    auto open_all = [&] {
        Module().SelectedMaterials = {kChosen};
        LocalComputer(11, &host_list);
        EXPECT_TRUE(Module().SelectedMaterials.empty());
        Module().SelectedMaterials = {kChosen};
        UDisk(11, &host_list);
        EXPECT_TRUE(Module().SelectedMaterials.empty());
        RecordedCenter(11, "ws", "T01", &host_list);
        TeachPlan(11, "ip", "port", "tok", "T01", &subjects, "S1", "school", &host_list);
    };
    // (left + right - width) / 2 on "Aulora", else "CorvelBrightdesk", else
    // on an all-zero rectangle.
    struct Host {
        const char* title;
        win::Rect rect;
        win::Rect picker;
    };
    // For the first host, left 100 plus right 1124 less 880 is 344, half of it 172; top 50 plus
    // bottom 770 less 550 is 270, half of it 135. With no host the halves of -880 and -550 remain.
    for (const Host& h : {Host{"Aulora", {100, 50, 1024, 720}, {172, 135, 880, 550}},
                          Host{"CorvelBrightdesk", {0, 0, 1440, 900}, {280, 175, 880, 550}},
                          Host{nullptr, {}, {-440, -275, 880, 550}}}) {
        pickers.clear();
        std::unique_ptr<StandInWindow> window;
        if (h.title != nullptr) window = std::make_unique<StandInWindow>(h.title, h.rect);
        open_all();
        ASSERT_EQ(pickers.size(), 2u);
        for (const auto& r : pickers) {
            EXPECT_EQ(r.place.rect, h.picker) << (h.title ? h.title : "none");
            EXPECT_EQ(r.place.owner, 11u);
            // Compares addresses: the picker must receive the host's own list, not a copy of it.
            EXPECT_EQ(r.hostList, &host_list);
        }
    }
    // recorded and plans are not cleared between passes, so back() is the request of the last
    // pass, the one with no host window.
    EXPECT_EQ(recorded.back().a, "ws");
    EXPECT_EQ(recorded.back().b, "T01");
    EXPECT_EQ(recorded.back().hostList, &host_list);
    // Centred on the zero rectangle: -960 / 2 is -480, and -631 / 2 is -315 because integer
    // division drops the half toward zero.
    EXPECT_EQ(plans.back().place.rect, (win::Rect{-480, -315, 960, 631}));
    EXPECT_EQ(plans.back().subjects, subjects);
    EXPECT_EQ(plans.back().c, "tok");
    EXPECT_EQ(plans.back().f, "school");
}

TEST_F(MaterialExports, ModalPickersHandBackTheSelectionWhenTheirWindowHasClosed) {
    std::vector<AccountPickerRequest> accounts;
    std::vector<AddFileRequest> adds;
    // Plays a modal window: it fills the selection before it returns, as a user's choice would.
    // The check inside it proves that the old selection is emptied before the window opens, not
    // merely overwritten later.
    Openers().mySpace = Openers().digitalResource = [&](const AccountPickerRequest& r) {
        EXPECT_TRUE(Module().SelectedMaterials.empty());
        accounts.push_back(r);
        Module().SelectedMaterials = {kChosen};
    };
    Openers().addFile = [&](const AddFileRequest& r) {
        adds.push_back(r);
        Module().SelectedMaterials = {kChosen, kChosen};
    };
    Files out;
    // A leftover from an earlier picker; it must neither be seen by the opener nor turn up in out.
    Module().SelectedMaterials = {{"old", "", "", "", ""}};
    MySpace(3, "ws", "token", &out);
    EXPECT_EQ(out, Files{kChosen});
    DigitalResource(3, "ws", "token", &out);
    EXPECT_EQ(out, Files{kChosen});
    AddFile(3, &out, "1", "2", "3", "4", "5", "6");
    // Two equal entries stay two, and they replace the one that DigitalResource left in out;
    // appending would give three.
    EXPECT_EQ(out.size(), 2u);
    ASSERT_EQ(accounts.size(), 2u);
    EXPECT_EQ(accounts[0].a, "ws");
    // AddFile is centred on the screen, 1049 x 690.
    EXPECT_EQ(adds[0].place.rect, (win::Rect{(1280 - 1049) / 2, (800 - 690) / 2, 1049, 690}));
    EXPECT_EQ(adds[0].s6, "6");
}

TEST_F(MaterialExports, LocalMaterialShowsTheOpenWindowInsteadOfASecond) {
    std::vector<LocalMaterialRequest> opened;
    Openers().localMaterial = [&](const LocalMaterialRequest& r) {
        opened.push_back(r);
        return win::Hwnd{1};
    };
    LocalMaterial(9, "/lesson/materials");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].place.owner, 9u);
    EXPECT_EQ(opened[0].place.rect, win::Rect{});  // the default place, then centred
    EXPECT_EQ(opened[0].a, "/lesson/materials");

    StandInWindow open("LocalMaterialWnd");
    // Hidden first, so that being visible afterwards can only come from the second call.
    win::ShowWindow(open.hwnd(), false);
    LocalMaterial(9, "/other");
    // The opener was not called again, so "/other" never reached it.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(win::IsWindowVisible(open.hwnd()));
}

TEST_F(MaterialExports, MaterialShareStandsOnItsDimmingMaskAndIsShownAgainLater) {
    std::vector<MaterialShareRequest> opened;
    // Kept outside the opener so that the test can hide the sharing window and later ask whether
    // it still exists.
    win::Hwnd share = 0;
    Openers().materialShare = [&](const MaterialShareRequest& r) {
        opened.push_back(r);
        // A real window is needed here, owned by whatever owner the request names, because the end
        // of the test relies on ownership to destroy it.
        share = ui::Open<PlainWindow>({r.place.owner, "MaterialShareWnd", {}});
        return share;
    };
    StandInWindow host("Aulora");
    const std::vector<std::string> pupils = {"127.0.0.2"};
    const Files files = {kChosen};
    MaterialShare(host.hwnd(), 4, "a", "b", "c", "d", "e", &pupils, &files);
    ASSERT_EQ(opened.size(), 1u);
    const win::Hwnd mask = FindModuleWindow("MaterialShareMaskWnd");
    ASSERT_NE(mask, 0u);
    auto* mask_wnd = ui::FromHandle<MaskWnd>(mask);
    ASSERT_NE(mask_wnd, nullptr);
    EXPECT_EQ(mask_wnd->GetLayeredAlpha(), kMaskDimming);
    EXPECT_EQ(mask_wnd->GetRect(), (win::Rect{0, 0, kScreenWidth, kScreenHeight}));
    EXPECT_TRUE(mask_wnd->IsVisible());
    EXPECT_EQ(win::GetOwner(mask), host.hwnd());
    // Completes the chain of owners: the host owns the mask and the mask owns the sharing window,
    // which keeps the latter above the dimming.
    EXPECT_EQ(opened[0].place.owner, mask);
    EXPECT_EQ(opened[0].hostThreadId, 4u);
    EXPECT_EQ(opened[0].s5, "e");
    EXPECT_EQ(opened[0].students, pupils);
    EXPECT_EQ(opened[0].files, files);

    // Closing only hides both; the next call shows them and keeps the lists.
    win::ShowWindow(mask, false);
    win::ShowWindow(share, false);
    // A different list, to show that a repeated call does not open again: opened stays at one
    // entry, still holding the first files.
    const Files others = {{"8", "0", "b.doc", "/b.doc", "/b.doc"}};
    MaterialShare(host.hwnd(), 4, "a", "b", "c", "d", "e", &pupils, &others);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(win::IsWindowVisible(mask));
    EXPECT_TRUE(win::IsWindowVisible(share));
    win::DestroyWindow(mask);
    Pump();
    EXPECT_FALSE(win::IsWindow(share));  // it went with the mask that owns it

    // A sharing window that cannot be made leaves no mask over the screen.
    Openers().materialShare = [](const MaterialShareRequest&) { return win::Hwnd{0}; };
    // Mask and sharing window are both gone by now, so this call takes the opening path again and
    // meets the opener that returns 0.
    MaterialShare(host.hwnd(), 4, "a", "b", "c", "d", "e", &pupils, &files);
    Pump();
    EXPECT_EQ(FindModuleWindow("MaterialShareMaskWnd"), 0u);
}

TEST_F(MaterialExports, LogFilePathStartsTheLogAndTheModule) {
    // The fixture's own log folder, so that log() reads what this call writes.
    const std::string folder = log().folder();
    // Clears what earlier tests may have listed, so the entries checked below come from this
    // start.
    ResetSupportedExtensionList();
    LogFilePath(folder.c_str());
    EXPECT_TRUE(log().Has("spdlog初始化成功！"));
    EXPECT_TRUE(IsWindowClassRegistered("QKX"));
    const std::vector<std::string> listed = ListedExtensions();
    // Must stop the test when it fails, since index 20 is read next and needs at least 21 entries.
    ASSERT_GE(listed.size(), 21u);
    EXPECT_EQ(listed[20], ".wma");
    // The office extensions are expected only where soffice is found, so the test also holds on a
    // machine without it.
    if (!FindSoffice().empty()) {
        EXPECT_NE(std::find(listed.begin(), listed.end(), ".docx"), listed.end());
    }
    EXPECT_TRUE(std::filesystem::is_directory(WorkFolder()));
}

}  // namespace
}  // namespace deskpanel::testing
