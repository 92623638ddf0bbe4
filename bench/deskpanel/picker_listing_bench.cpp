// A folder of 2,000 listed files in the local computer picker: listing it
// again (its path button clicked: Public::TraverseDirectory, then one tile
// and check mark per file, the chosen look checked for each), and going
// between two such folders of other names through their parent, beside
// Public::TraverseDirectory of one folder alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "deskpanel/board/lectern_interface.h"
#include "deskpanel/drives.h"
#include "deskpanel/materials/material_picker_wnd.h"
#include "deskpanel/public.h"
#include "platform/ui/window_owner.h"
#include "platform/win/screen.h"

namespace {

constexpr int kFiles = 2000;

// The application offscreen, its data in a folder of its own, the folder of
// files as the only fixed drive.
const std::string& Folder() {
    static int argc = 1;
    static char name[] = "deskpanel_picker_listing_bench";
    static char* argv[] = {name, nullptr};
    static const std::string folder = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("CRESTHALL_PROGRAM_DIR", CRESTHALL_BUILD_PROGRAM_DIR, 0);
        char dir[] = "/tmp/dppickerbench.XXXXXX";
        static const std::string home = ::mkdtemp(dir);
        std::atexit([] { std::filesystem::remove_all(home); });
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        new QApplication(argc, argv);
        crest::win::SetScreenSize({1920, 1080});
        deskpanel::ResetModuleForTesting();
        const std::string files = home + "/C:";
        std::filesystem::create_directories(files);
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(files + "/资料" + std::to_string(i) + ".txt") << "text";
        // Two folders of 2,000 files each, named apart, under a drive of their own.
        for (const char* other : {"甲", "乙"}) {
            const std::string other_folder = home + "/D:/" + other;
            std::filesystem::create_directories(other_folder);
            for (int i = 0; i < kFiles; ++i)
                std::ofstream(other_folder + "/" + other + std::to_string(i) + ".txt") << "d";
        }
        deskpanel::SetDriveTableForTesting(std::vector<deskpanel::Drive>{
            {files, deskpanel::DriveKind::kFixed}, {home + "/D:", deskpanel::DriveKind::kFixed}});
        return files;
    }();
    return folder;
}

void BM_TraverseAlone(benchmark::State& state) {
    const std::string& folder = Folder();
    for (auto _ : state) {
        std::vector<deskpanel::FileItem> entries;
        deskpanel::Public::TraverseDirectory(folder, &entries);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_TraverseAlone)->Unit(benchmark::kMillisecond);

void BM_PickerListing(benchmark::State& state) {
    const std::string& folder = Folder();
    std::vector<deskpanel::FileItem> host;
    crest::ui::Owned<deskpanel::LocalComputerWnd> picker(deskpanel::Module(), &host);
    crest::ui::WindowOptions options;
    options.rect = {520, 265, 880, 550};
    picker.Create(0, "LocalComputerWnd", options);
    // A click lists anew: the tiles looked through are gone after it.
    for (crest::ui::Option* tile : picker.tiles())
        if (tile->GetUserData() == folder) {
            picker.SendNotify(tile, "click");
            break;
        }
    if (picker.pathButtons().size() != 1 || picker.tiles().size() != kFiles) {
        state.SkipWithError("the folder did not list");
        return;
    }
    for (auto _ : state) {
        picker.SendNotify(picker.pathButtons()[0], "click");
        benchmark::DoNotOptimize(picker.tiles().data());
    }
    picker.Close(1);
    QApplication::processEvents();
}
BENCHMARK(BM_PickerListing)->Unit(benchmark::kMillisecond);

// One iteration lists a folder of 2,000 and then the other (through the
// path bar to their parent and the other folder's tile): per folder, the
// parent's listing of two tiles and the folder's of 2,000.
void BM_PickerListingOther(benchmark::State& state) {
    const std::string drive = Folder().substr(0, Folder().size() - 2) + "D:";
    std::vector<deskpanel::FileItem> host;
    crest::ui::Owned<deskpanel::LocalComputerWnd> picker(deskpanel::Module(), &host);
    crest::ui::WindowOptions options;
    options.rect = {520, 265, 880, 550};
    picker.Create(0, "LocalComputerWnd", options);
    auto click = [&](const std::string& data) {
        for (crest::ui::Option* tile : picker.tiles())
            if (tile->GetUserData() == data) {
                picker.SendNotify(tile, "click");
                return true;
            }
        return false;
    };
    if (!click(drive)) {
        state.SkipWithError("the drive did not list");
        return;
    }
    for (auto _ : state) {
        for (const char* folder : {"/甲", "/乙"}) {
            if (!picker.pathButtons().empty()) picker.SendNotify(picker.pathButtons()[0], "click");
            if (!click(drive + folder) || picker.tiles().size() != kFiles) {
                state.SkipWithError("a folder did not list");
                return;
            }
        }
    }
    state.counters["folders"] = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariant);
    picker.Close(1);
    QApplication::processEvents();
}
BENCHMARK(BM_PickerListingOther)->Unit(benchmark::kMillisecond);

}  // namespace
