// Material sharing without windows: the tiles, the icons, the texts for the
// pupils, a pupil's request, the list and the share worker's copy.
#include <gtest/gtest.h>

#include <filesystem>

#include "deskpanel/board/ftp_share_path.h"
#include "deskpanel/materials/share_logic.h"
#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "log_capture.h"
#include "platform/proc/folders.h"
#include "platform/text/winpath.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;

SharedFileEntry Entry(std::string path, std::string size, bool shared) {
    return {std::move(path), std::move(size), shared};
}

// Tile 0 starts at 25,15 and tiles step 135 both ways, so index 7 is row 1, column 1: 25 + 135 =
// 160 and 15 + 135 = 150. With seven files that index is the add tile.
TEST(ShareTiles, SixARowWithTheAddTileAfterTheFiles) {
    // Seven files: "add" at 160,150,270,270.
    EXPECT_EQ(ShareTileRect(7), (crest::win::Rect{160, 150, 110, 120}));
    EXPECT_EQ(ShareBadgeRect(7), (crest::win::Rect{181, 218, 59, 16}));
    // The add tile counts: seven files make eight tiles and two rows of 150, while five files and
    // the add tile still fit in a single row.
    EXPECT_EQ(ShareListMinHeight(7), 300);
    EXPECT_EQ(ShareListMinHeight(5), 150);
    const crest::win::Rect tile = ShareTileRect(0);  // 25,15 110 x 120
    // The corner's x runs from 111 to 134, the tile's last pixel column, as the right edge 25 +
    // 110 = 135 is outside. Downwards 39 still hits and 40 misses.
    EXPECT_TRUE(InWithdrawCorner(tile, 111, 16));
    EXPECT_TRUE(InWithdrawCorner(tile, 134, 39));
    EXPECT_FALSE(InWithdrawCorner(tile, 110, 20));
    EXPECT_FALSE(InWithdrawCorner(tile, 135, 20));
    EXPECT_FALSE(InWithdrawCorner(tile, 120, 40));
}

// The last dot counts, so "a.b.Wps" is a Wps file. A name without an extension and an unlisted one
// such as csv both fall back to picture 13.
TEST(ShareTiles, IconsGoByTheExtensionInAnyCase) {
    struct Case {
        const char* name;
        const char* picture;
    };
    for (const Case& c : {Case{"report.DOCX", "5"}, Case{"a.b.Wps", "5"}, Case{"x.html", "15"},
                          Case{"clip.MKV", "10"}, Case{"song.wma", "11"}, Case{"README", "13"},
                          Case{"data.csv", "13"}, Case{"photo.jpeg", "8"}}) {
        EXPECT_EQ(FileIconImage(c.name),
                  "file='fileshare/" + std::string(c.picture) + ".png' dest='20,17,80,84'")
            << c.name;
    }
}

TEST(ShareTexts, TheListAndTheAnswerToOnePupil) {
    EXPECT_EQ(FileDownloadListText({}), "T|PT_FileDownloadList|0");
    // The count comes first, then all names, then all sizes, so the count tells where the sizes
    // begin. The second entry is not shared and is still listed: a caller has to pass the shared
    // ones itself.
    EXPECT_EQ(
        FileDownloadListText({Entry("/t/a.doc", "3", true), Entry("C:\\d\\b.txt", "12", false)}),
        "T|PT_FileDownloadList|2|a.doc|b.txt|3|12");

    const std::string data = crest::proc::DataFolder();
    const ShareFtpTexts ftp{"10.0.0.5", "ftpuser", "ftp-secret", "21"};
    EXPECT_EQ(FileDownloadText("a.doc",
                               crest::text::ToNativePath("C:\\CRFTP\\Teacher\\Share", data), ftp),
              "T|PT_FileDownload|a.doc|CRFTP/Teacher/Share/a.doc|10.0.0.5|21|ftpuser|ftp-secret");
    // The last argument puts stars in place of all four FTP texts. This folder does not lie under
    // the data folder, so its drive stays in the path and just the slashes are turned.
    EXPECT_EQ(FileDownloadText("a.doc", "c:\\crftp\\Teacher\\Share", ftp, true),
              "T|PT_FileDownload|a.doc|c:/crftp/Teacher/Share/a.doc|***|***|***|***");
}

// The first comma ends the address and the first bar after it ends the command; the rest is the
// file name, further commas and bars included. The command may be empty, but the address, the bar
// and the file name must be there.
TEST(ShareRequests, OnlyAnAddressAndAFileMakeARequest) {
    struct Case {
        const char* text;
        std::optional<FileRequest> request;
    };
    const std::vector<Case> cases = {
        {"127.0.0.2,PS_FileDownload|a.doc", FileRequest{"127.0.0.2", "a.doc"}},
        {"127.0.0.2,x|y|a|b.doc", FileRequest{"127.0.0.2", "y|a|b.doc"}},
        {"127.0.0.2,|a,b.doc", FileRequest{"127.0.0.2", "a,b.doc"}},
        {"PS_FileDownload|a.doc", std::nullopt},  // no address: would go to every pupil
        {",x|a.doc", std::nullopt},
        {"127.0.0.2,a.doc", std::nullopt},
        {"127.0.0.2,x|", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseFileRequest(c.text), c.request) << c.text;
}

TEST(ShareListTest, AddsNewPathsOnceAndRefusesWhatCannotTravel) {
    ShareList list({Entry("/t/a.doc", "3", true)});
    auto size = [](const std::string& path) {
        return path.find("gone") != std::string::npos ? kNoFileSize : 42ULL;
    };
    // "/t/a.doc" is listed already and is passed over without being refused, while "/t/A.doc"
    // differs in case and counts as new. A bar in the name would break the bar-separated texts,
    // and "gone.txt" has no size to send.
    const auto refused =
        list.Add({"/t/a.doc", "/t/A.doc", "/t/x|y.txt", "/t/gone.txt", "/t/b.txt"}, size);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].path, "/t/x|y.txt");
    EXPECT_EQ(refused[1].path, "/t/gone.txt");
    ASSERT_EQ(list.entries().size(), 3u);
    EXPECT_EQ(list.entries()[1], Entry("/t/A.doc", "42", false));

    // Only the files a posted list held become Shared.
    list.MarkShared({list.entries()[2]});
    // Entry 2 is "/t/b.txt", so a.doc and b.txt are shared. "A.doc" is not found although "a.doc"
    // is shared: names are matched with their case.
    EXPECT_EQ(list.Shared().size(), 2u);
    EXPECT_NE(list.FindShared("b.txt"), nullptr);
    EXPECT_EQ(list.FindShared("A.doc"), nullptr);
    EXPECT_TRUE(list.Withdraw(0));
    EXPECT_FALSE(list.Withdraw(5));
    EXPECT_EQ(list.FindShared("a.doc"), nullptr);
    EXPECT_EQ(FileDownloadListText(list.Shared()), "T|PT_FileDownloadList|1|b.txt|42");
}

class ShareCopy : public ::testing::Test {
  protected:
    testing::LogCapture log;
    crest::harness::TempDir dir{"dpshare"};
    std::string Source(const std::string& name, const std::string& text) {
        fs::create_directories(dir.File("src"));
        const std::string path = dir.File("src/" + name);
        WriteFile(path, text);
        return path;
    }
    std::string Folder() const { return dir.File("share"); }
};

TEST_F(ShareCopy, AReSharedFileReplacesTheOlderCopy) {
    const std::string a = Source("a.doc", "new text");
    fs::create_directories(Folder());
    WriteFile(Folder() + "/a.doc", "old");
    ASSERT_TRUE(CopySharedFiles({Entry(a, "8", false)}, Folder()));
    EXPECT_EQ(ReadFile(Folder() + "/a.doc"), "new text");
    EXPECT_TRUE(log.Has("文件" + a + "复制到" + Folder() + "/a.doc成功！"));
    // Nothing of the copy's way is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

TEST_F(ShareCopy, AFileAlreadyInTheFolderStaysWhole) {
    fs::create_directories(Folder());
    const std::string inside = Folder() + "/c.txt";
    WriteFile(inside, "kept");
    // Source and target are the same file here; opening the target for writing first would empty
    // the source.
    ASSERT_TRUE(CopySharedFiles({Entry(inside, "4", false)}, Folder()));
    EXPECT_EQ(ReadFile(inside), "kept");
}

// The host names the share folder by the teacher's id alone: the copies go to
// the data folder, not to the folder the program was started from.
TEST_F(ShareCopy, ARelativeShareFolderLiesInTheDataFolder) {
    const std::string a = Source("a.doc", "text");
    const std::string data = crest::proc::DataFolder();
    ASSERT_FALSE(data.empty());
    // A bare name goes under the data folder, a drive path becomes folders with the drive letter
    // as the first, and a path that is absolute on this system stays as it is.
    EXPECT_EQ(ShareFolderOnDisk("teacher01"), data + "/teacher01");
    EXPECT_EQ(ShareFolderOnDisk("C:\\CRFTP\\teacher01"), data + "/C/CRFTP/teacher01");
    EXPECT_EQ(ShareFolderOnDisk(Folder()), Folder());
    const fs::path started_in = fs::current_path();
    ASSERT_TRUE(CopySharedFiles({Entry(a, "4", false)}, "teacher01"));
    EXPECT_EQ(ReadFile(data + "/teacher01/a.doc"), "text");
    EXPECT_FALSE(fs::exists(started_in / "teacher01"));
}

TEST_F(ShareCopy, TheFirstFailureStopsTheCopy) {
    const std::string b = Source("b.txt", "b");
    // The missing file comes first, so that b.txt, which could be copied, shows that nothing after
    // a failure is tried.
    EXPECT_FALSE(CopySharedFiles(
        {Entry(dir.File("src/missing.doc"), "1", false), Entry(b, "1", false)}, Folder()));
    EXPECT_FALSE(fs::exists(Folder() + "/b.txt"));
    EXPECT_TRUE(log.Has("文件复制到目录" + Folder() + "失败！"));
    // Nothing to copy counts as success.
    EXPECT_TRUE(CopySharedFiles({}, Folder()));
}

}  // namespace
}  // namespace deskpanel
