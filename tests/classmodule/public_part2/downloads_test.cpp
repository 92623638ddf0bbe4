// Recorded-centre downloads over FTP, personal-space downloads over HTTP and
// digital-resource downloads with their conversion.
#include <filesystem>

#include "deskpanel/module_state.h"
#include "deskpanel/public.h"
#include "deskpanel/recorded_download.h"
#include "harness/files.h"
#include "platform/net/http_client.h"
#include "transfer_env.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using crest::harness::ReadFile;
using crest::harness::WriteFile;
using testing::Peer;

// Adds the recorded-centre address form to the shared transfer setup. Files are placed directly in
// the server's folder through OnServer, then fetched by the calls under test.
class DownloadsTest : public testing::TransferTest {
  protected:
    std::string RecordedPath(const std::string& remote) const {
        return "ftp://" + Host() + ":" + Port() + remote + "$" + User() + "$" + Password();
    }
};

// Covers both splitting an address and masking it for the log, since the two must agree on where
// the password starts.
TEST(RecordedPathTest, SplitsAtTheFirstSeparators) {
    struct Case {
        std::string path;
        RecordedCenterLocation where;
    };
    // The host ends at the first ':', the port at the next '/', the path at the first '$' and the
    // user at the second. The rest is the password, so "p@ss$x" keeps its own '$'. A missing
    // separator leaves its field and those after it empty: without the second '$' even the user is
    // lost, and without ':' the whole remainder lands in the host.
    for (const Case& c : std::vector<Case>{
             {"ftp://10.0.0.5:2121/rec/第一课.mp4$rec$p@ss$x",
              {"10.0.0.5", "2121", "/rec/第一课.mp4", "rec", "p@ss$x"}},
             {"ftp://h:21/a.mp4$user", {"h", "21", "/a.mp4", "", ""}},
             {"ftp://h:21/a.mp4", {"h", "21", "", "", ""}},
             {"ftp://h/a.mp4$u$p", {"h/a.mp4$u$p", "", "", "", ""}},
         }) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SplitRecordedCenterPath(c.path), c.where);
    }
    EXPECT_EQ(MaskRecordedCenterPath("ftp://h:21/a$u$secret"), "ftp://h:21/a$u$***");
    // With no second '$' there is no password to hide, and the text comes back unchanged.
    EXPECT_EQ(MaskRecordedCenterPath("ftp://h:21/a$u"), "ftp://h:21/a$u");
}

TEST_F(DownloadsTest, RecordedCentreMaterialsPointAtTheirLocalCopies) {
    fs::create_directories(OnServer(TargetDir() + "rec/week1"));
    // The two remote files share a name but differ in folder and content, so the local content
    // tells which one was fetched.
    ASSERT_TRUE(WriteFile(OnServer(TargetDir() + "rec/week1/课1.mp4"), "video one"));
    ASSERT_TRUE(WriteFile(OnServer(TargetDir() + "rec/课1.mp4"), "same name"));
    const std::string into = local().File("rec");
    fs::create_directories(into);
    // The second value is the source. Items with "3" are fetched and get their local path in both
    // path fields; the "0" item between them must pass through untouched.
    std::vector<FileItem> materials = {
        {"1", "3", "第一课", RecordedPath(TargetDir() + "rec/week1/课1.mp4"), ""},
        {"2", "0", "local.txt", "/x/local.txt", "/x/local.txt"},
        {"3", "3", "同名", RecordedPath(TargetDir() + "rec/课1.mp4"), ""},
    };
    ASSERT_EQ(Public::DownloadFilesFromRecordedCenter(materials, into), 1);
    EXPECT_EQ(materials[0].Path, into + "/课1.mp4");
    EXPECT_EQ(materials[0].OrigPath, into + "/课1.mp4");
    EXPECT_EQ(materials[1].Path, "/x/local.txt");
    // The second shares the local file: found present, not replaced.
    EXPECT_EQ(materials[2].Path, into + "/课1.mp4");
    EXPECT_EQ(ReadFile(into + "/课1.mp4"), "video one");
    EXPECT_TRUE(log().Has("文件已下载！"));
    EXPECT_TRUE(
        log().Has("文件路径:" + MaskRecordedCenterPath(RecordedPath(TargetDir() + "rec/课1.mp4"))));

    struct Case {
        std::string path;
        std::string logged;
    };
    // Each case stops at a different step: an empty path, an address without an account, a path
    // ending in '/' and so without a file name, and a file the server does not have. The item
    // keeps its path each time.
    for (const Case& c : std::vector<Case>{
             {"", "文件路径为空！"},
             {"ftp://" + Host() + ":" + Port() + "/rec/a.mp4", "服务器配置为空，请检查！"},
             {RecordedPath(TargetDir() + "rec/"), TargetDir() + "rec/文件名不合法！"},
             {RecordedPath(TargetDir() + "rec/none.mp4"), TargetDir() + "rec/none.mp4下载失败！"},
         }) {
        SCOPED_TRACE(c.path);
        std::vector<FileItem> one = {{"9", "3", "n", c.path, "orig"}};
        EXPECT_EQ(Public::DownloadFilesFromRecordedCenter(one, into), 0);
        EXPECT_EQ(one[0].Path, c.path);
        EXPECT_TRUE(log().Has(c.logged));
    }
    // A list with nothing from the recorded centre needs no transfer and counts as success.
    std::vector<FileItem> none = {{"1", "0", "a", "/a", "/a"}};
    EXPECT_EQ(Public::DownloadFilesFromRecordedCenter(none, into), 1);
}

TEST_F(DownloadsTest, HttpDownloadKeepsAFileOfTheSameLengthAndSurvivesErrors) {
    ASSERT_TRUE(Peer().SetAnswer("GET", "/pd/a.txt", 200, "hello"));
    const std::string path = local().File("a.txt");
    const std::string url = Peer().Url("/pd/a.txt");
    EXPECT_EQ(Public::DownloadHttpFile(url, path), 1);
    EXPECT_EQ(ReadFile(path), "hello");
    // Length alone decides whether the local file is current: both texts have 5 bytes, so the
    // different content stays.
    ASSERT_TRUE(WriteFile(path, "HELLO"));  // same length: counts as downloaded
    EXPECT_EQ(Public::DownloadHttpFile(url, path), 1);
    EXPECT_EQ(ReadFile(path), "HELLO");
    EXPECT_TRUE(log().Has("本地文件存在，直接返回下载成功！"));
    // This text has 16 bytes against the 5 on the server, so the file is fetched again and
    // replaced.
    ASSERT_TRUE(WriteFile(path, "older and longer"));
    EXPECT_EQ(Public::DownloadHttpFile(url, path), 1);
    EXPECT_EQ(ReadFile(path), "hello");

    ASSERT_TRUE(Peer().SetAnswer("GET", "/pd/a.txt", 404, "missing"));
    // The body of an error answer must not reach the file: the local copy stays as the last
    // success left it.
    EXPECT_EQ(Public::DownloadHttpFile(url, path), 0);
    EXPECT_EQ(ReadFile(path), "hello");
    EXPECT_EQ(Public::DownloadHttpFile("", path), 0);
    EXPECT_TRUE(log().Has("url为空！"));
    // An address that is not HTTP fails, again without touching the local file.
    EXPECT_EQ(Public::DownloadHttpFile("file:///etc/passwd", path), 0);
    EXPECT_EQ(ReadFile(path), "hello");
}

// A material streams to its file: one larger than any answer held in memory
// arrives whole, and no part file stays behind.
TEST_F(DownloadsTest, LargeMaterialsStreamToTheirFile) {
    // The size is 4096 bytes above the default limit for a body held in memory, so a download that
    // went through that buffer would fail or be cut short.
    const std::string big(crest::net::kDefaultHttpMaxBodyBytes + 4096, 'v');
    ASSERT_TRUE(Peer().SetAnswer("GET", "/pd/lesson.mp4", 200, big));
    const std::string path = local().File("lesson.mp4");
    EXPECT_EQ(Public::DownloadHttpFile(Peer().Url("/pd/lesson.mp4"), path), 1);
    EXPECT_EQ(fs::file_size(path), big.size());
    for (const auto& entry : fs::directory_iterator(local().path()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos);
}

TEST_F(DownloadsTest, PersonalSpaceFilesAreFetchedByEncodedNameAndConverted) {
    // The peer knows the file by its decoded name. The address below holds a space and Chinese
    // characters, so the call has to encode it before the request can match.
    ASSERT_TRUE(Peer().SetAnswer("GET", "/pd/my notes 中文.txt", 200, "a <b>\n"));
    ASSERT_TRUE(Peer().SetAnswer("GET", "/pd/clip.mp4", 200, "mp4"));
    const std::string into = local().File("pd");
    fs::create_directories(into);
    // Sources "1" and "4" are fetched over HTTP, while "2" names a file already on this machine.
    // The last item has a name that points out of the target folder.
    std::vector<FileItem> items = {
        {"1", "1", "my notes 中文.txt", Peer().Url("/pd/my notes 中文.txt"), ""},
        {"2", "4", "clip.mp4", Peer().Url("/pd/clip.mp4"), ""},
        {"3", "2", "kept.png", LocalFile("kept.png", "png"), ""},
        {"4", "1", "../escape.mp4", Peer().Url("/pd/clip.mp4"), ""},
    };
    EXPECT_EQ(Public::DownloadFilesFromPersonDiskAndConversion(&items, into), 1);
    const auto requests = Peer().RequestsTo("/pd/my notes 中文.txt");
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(items.size(), 4u);
    // A text file becomes a page: ".html" is added after the full name and markup characters are
    // escaped. The item then points at the page and not at the fetched text.
    EXPECT_EQ(items[0].Path, into + "/my notes 中文.txt.html");
    EXPECT_NE(ReadFile(items[0].Path).find("a &lt;b&gt;"), std::string::npos);
    EXPECT_EQ(items[1].Path, into + "/clip.mp4");
    EXPECT_EQ(ReadFile(items[1].Path), "mp4");
    EXPECT_EQ(items[2].Path, into + "/kept.png");  // source "2": copied, never fetched
    // A name with folders in it is fetched into the folder all the same.
    EXPECT_EQ(items[3].Path, into + "/escape.mp4");
    // This is where "../escape.mp4" would land if the name were joined to the folder as it stands.
    EXPECT_FALSE(fs::exists(local().File("escape.mp4")));
    EXPECT_TRUE(log().Has("多个文件转换成网页成功！"));
}

TEST_F(DownloadsTest, DigitalResourcesStopAtTheFirstFailure) {
    // The account for digital resources is module state, not an argument. It is cleared again
    // below.
    SetDigitalResourceFtp({Host(), Port(), User(), Password()});
    fs::create_directories(OnServer(TargetDir() + "lib"));
    ASSERT_TRUE(WriteFile(OnServer(TargetDir() + "lib/doc1.txt"), "text one"));
    ASSERT_TRUE(WriteFile(OnServer(TargetDir() + "lib/pic.png"), "png"));
    const std::string into = local().File("dr");
    fs::create_directories(into);
    // The stored paths lack the leading '/', and the logged path checked below shows it put back
    // before the download.
    const std::string dir = TargetDir().substr(1);  // paths without their leading '/'
    // The third file does not exist and the fourth would succeed if it were tried, so its fields
    // show whether the loop went on.
    std::vector<FileItem> items = {
        {"1", "5", "第1课:导入", dir + "lib/doc1.txt", ""},
        {"2", "5", "图", dir + "lib/pic.png", ""},
        {"3", "5", "缺", dir + "lib/none.doc", "none"},
        {"4", "5", "后", dir + "lib/pic.png", "after"},
    };
    EXPECT_EQ(Public::DownloadFilesFromDigitalResourceAndConversion(&items, into), 0);
    // A ':' in the title becomes the full-width '：' in the item's name as well as in the file
    // name. The local file is the title plus the remote extension, here ".txt", and the conversion
    // then adds ".html".
    EXPECT_EQ(items[0].Name, "第1课：导入");
    EXPECT_EQ(items[0].Path, into + "/第1课：导入.txt.html");
    EXPECT_NE(ReadFile(items[0].Path).find("text one"), std::string::npos);
    // Files fetched before the failure are still processed although the call returns 0; a picture
    // keeps its own format.
    EXPECT_EQ(items[1].Path, into + "/图.png");
    // The failed item keeps its remote path, and the one after it keeps all its values.
    EXPECT_EQ(items[2].Path, dir + "lib/none.doc");
    EXPECT_EQ(items[3].OrigPath, "after");
    EXPECT_TRUE(log().Has("/" + dir + "lib/none.doc下载失败！"));
    SetDigitalResourceFtp({});
    // An empty list succeeds even with the account cleared.
    std::vector<FileItem> empty;
    EXPECT_EQ(Public::DownloadFilesFromDigitalResourceAndConversion(&empty, into), 1);
}

}  // namespace
}  // namespace deskpanel
