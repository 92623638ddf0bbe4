// The pickers' decisions without windows: grid and row geometry, icons, the
// path trail, and the rule by which a picker takes its own records out of a
// list that other pickers fill too, under the mutex its owner names.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "common/records/file_list_guard.h"
#include "deskpanel/materials/browse_logic.h"
#include "deskpanel/materials/recorded_address.h"

namespace deskpanel {
namespace {

// Tiles step 110 pixels across in the picker grid and 120 in the local material grid, and 125 down
// in both. Tile 4 starts at 25 + 4 * 110 = 465; tile 5 wraps, so a row holds five, or seven in the
// other grid. The mark is a 26-pixel square centred on the tile's top right corner: 110 - 13 = 97.
TEST(BrowseGeometry, TilesMarksAndHeightsFollowTheGrid) {
    const struct {
        GridShape grid;
        int k;
        const char* tile;
        const char* mark;
    } cases[] = {
        {kPickerGrid, 0, "25,25,110,125", "97,12,123,38"},
        {kPickerGrid, 4, "465,25,550,125", "537,12,563,38"},
        {kPickerGrid, 5, "25,150,110,250", "97,137,123,163"},
        {kLocalMaterialGrid, 0, "35,25,120,125", "107,12,133,38"},
        {kLocalMaterialGrid, 6, "755,25,840,125", "827,12,853,38"},
        {kLocalMaterialGrid, 7, "35,150,120,250", "107,137,133,163"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PosText(TileBox(c.k, c.grid)), c.tile) << c.k;
        EXPECT_EQ(PosText(CheckMarkBox(c.k, c.grid)), c.mark) << c.k;
    }
    // Rows are rounded up and count 125 each: 7 tiles at five a row need 2 rows, 250; 15 at seven
    // need 3, 375.
    EXPECT_EQ(GridMinHeight(0, kPickerGrid), 0);
    EXPECT_EQ(GridMinHeight(3, kPickerGrid), 125);
    EXPECT_EQ(GridMinHeight(7, kPickerGrid), 250);
    EXPECT_EQ(GridMinHeight(8, kLocalMaterialGrid), 250);
    EXPECT_EQ(GridMinHeight(15, kLocalMaterialGrid), 375);
    // Chosen rows count from 1: row 3 starts at (3 - 1) * 35 = 70. A second argument replaces the
    // row height of 35.
    EXPECT_EQ(PosText(ChosenRowBox(3)), "0,70,290,105");
    EXPECT_EQ(PosText(ChosenRowBox(2, 48)), "0,48,290,96");
    EXPECT_EQ(ChosenRowNumber(2), "2、");
}

TEST(BrowseIcons, ByExtensionInAnyCase) {
    EXPECT_EQ(TileIcon("讲义.DOCX"), "file='file/6.png' dest='20,10,65,60'");
    EXPECT_EQ(RowIcon("clip.Mp4"), "file='file/22.png' dest='50,9,65,26'");
    EXPECT_EQ(RowIcon("page.htm"), "file='file/31.png' dest='50,9,65,26'");
    EXPECT_EQ(TileIcon("archive.zip"), "");
    EXPECT_EQ(TileIcon("noextension"), "");
    EXPECT_EQ(PageConversionOf("a.TXT"), PageConversion::kText);
    EXPECT_EQ(PageConversionOf("a.wps"), PageConversion::kWord);
    EXPECT_EQ(PageConversionOf("a.Xlsx"), PageConversion::kSheet);
    EXPECT_EQ(PageConversionOf("a.pdf"), PageConversion::kNone);
}

TEST(PathTrail, ButtonsLineUpAfterTheRootAndGiveBackTheirWidths) {
    PathTrail trail;
    trail.Reset(70);
    EXPECT_EQ(PosText(trail.Push("C: > ", "/c", 40)), "70,10,110,30");
    EXPECT_EQ(PosText(trail.Push("A > ", "/c/A", 30)), "110,10,140,30");
    trail.Push("B > ", "/c/A/B", 30);
    EXPECT_EQ(trail.x(), 170);
    // The index names the last button kept, so two go and x falls from 170 by 30 + 30 to 110.
    EXPECT_EQ(trail.CutAfter(0), 2);
    EXPECT_EQ(trail.x(), 110);
    EXPECT_EQ(trail.back().folder, "/c");
    trail.Pop();
    trail.Pop();  // nothing left: no change
    EXPECT_TRUE(trail.empty());
    EXPECT_EQ(trail.x(), 70);
}

// The path must not be empty, or substr(1) throws. Equal paths give equal records, so only their
// place in the list tells duplicates apart.
FileItem Local(const std::string& path) { return {"", "0", path.substr(1), path, path}; }

TEST(PickedRecords, TwoPickersOnOneListNeverTakeTheOthersRecords) {
    std::vector<FileItem> host;
    PickedRecords first(&host), second(&host);
    first.Add(Local("/a"));
    second.Add(Local("/b"));
    first.Add(Local("/c"));
    second.Add(Local("/a"));         // the same file in both
    host.push_back(Local("/main"));  // the main window's own

    // Row 1 of the first picker is "/c", the list's third record.
    ASSERT_TRUE(first.RemoveRow(1));
    // Row 1 counts within the first picker's own rows; in the shared list the same record is at
    // index 2.
    EXPECT_EQ(host, (std::vector<FileItem>{Local("/a"), Local("/b"), Local("/a"), Local("/main")}));
    first.Clear();
    // Just one of the two equal "/a" records goes, the later one, as the order left shows.
    EXPECT_EQ(host, (std::vector<FileItem>{Local("/a"), Local("/b"), Local("/main")}));
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second.RowOfPath("/a"), 1);

    // The main window emptied the list meanwhile: nothing to take, no harm.
    host.clear();
    // The picker still holds two rows that the list no longer has; clearing must drop them without
    // a match.
    second.Clear();
    EXPECT_TRUE(host.empty());
    EXPECT_FALSE(second.RemoveRow(0));
}

TEST(PickedRecords, APickerChangesAGuardedListOnlyWhenItsOwnerLetsGo) {
    std::vector<FileItem> host{Local("/main")};
    std::mutex owner;  // as the teacher program's server thread holds it
    crest::GuardFileList(&host, &owner);
    PickedRecords picker(&host);
    picker.Add(Local("/a"));
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "add" : "take out");
        std::unique_lock held(owner);
        std::atomic<bool> done{false};
        std::thread window([&] {
            if (add)
                picker.Add(Local("/b"));
            else
                picker.Clear();
            done = true;
        });
        // A slow thread start cannot fail this check, since done is then still false; the wait
        // only gives a wrong early change time to show.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(done) << "the list changed while its owner held it";
        // Unlocking has to come before the join: the picker's thread waits for this mutex, so
        // joining first would hang.
        held.unlock();
        window.join();
    }
    EXPECT_EQ(host, std::vector<FileItem>{Local("/main")});
    // The mutex is local to the test, so its link to the list is dropped before it goes; locking
    // the list then yields a lock that owns nothing.
    crest::GuardFileList(&host, nullptr);
    EXPECT_FALSE(crest::LockFileList(&host).owns_lock());
}

// The owner's thread reads the list under its mutex while a picker fills
// and empties it (a race here is what the thread sanitizer build reports).
TEST(PickedRecords, TheOwnersThreadReadsTheListWhileAPickerChangesIt) {
    std::vector<FileItem> host;
    std::mutex owner;
    crest::GuardFileList(&host, &owner);
    std::atomic<bool> stop{false};
    // Needs no atomic: the server thread alone writes it, and it is read after the join.
    std::size_t longest = 0;
    std::thread server([&] {
        while (!stop) {
            std::lock_guard lock(owner);
            longest = std::max(longest, host.size());
        }
    });
    PickedRecords picker(&host);
    for (int round = 0; round < 200; ++round) {
        picker.Add(Local("/a" + std::to_string(round)));
        // Clearing on odd rounds makes the size run 1, 2, 0, hence the limit of 2 below; the last
        // round, 199, leaves the list empty.
        if (round % 2 == 1) picker.Clear();
    }
    stop = true;
    server.join();
    crest::GuardFileList(&host, nullptr);
    EXPECT_LE(longest, 2u);
    EXPECT_TRUE(host.empty());
}

TEST(PickedRecords, WithoutAHostListTheRowsAreTheList) {
    PickedRecords own;
    own.Add(Local("/a"));
    own.Add(Local("/b"));
    ASSERT_TRUE(own.RemoveRow(0));
    EXPECT_EQ(own.rows(), (std::vector<FileItem>{Local("/b")}));
}

TEST(RecordedAddress, CutInThePlatformsOrderAndRefusedWithoutItsParts) {
    // The path keeps its leading slash, and what follows the second "$" stays whole, so "p$w" is
    // one part.
    EXPECT_EQ(ParseRecordedAddress("ftp://10.0.0.5:2121/Record/a/b.mp4$crftp$p$w"),
              (RecordedAddress{"10.0.0.5", "2121", "/Record/a/b.mp4", "crftp", "p$w"}));
    // In order, these lack the scheme, port, path, both login parts and the last part; then the
    // user, last part and host are empty.
    for (const char* bad : {"10.0.0.5:21/a.mp4$u$p", "ftp://10.0.0.5/a.mp4$u$p",
                            "ftp://10.0.0.5:21$u$p", "ftp://h:21/a.mp4", "ftp://h:21/a.mp4$u",
                            "ftp://h:21/a.mp4$$p", "ftp://h:21/a.mp4$u$", "ftp://:21/a.mp4$u$p"})
        EXPECT_FALSE(ParseRecordedAddress(bad)) << bad;
    EXPECT_EQ(RecordingFileName("/a/b.mp4"), "b.mp4");
    EXPECT_EQ(RecordingFileName("/a/.."), "");
    EXPECT_EQ(RecordingFileName("/a/"), "");
    // Backslashes separate pieces too, so the ".." before the last one is dropped with the rest of
    // the folders.
    EXPECT_EQ(RecordingFileName("/a\\..\\x.mp4"), "x.mp4");
}

}  // namespace
}  // namespace deskpanel
