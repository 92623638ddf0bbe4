/*
 * Checks the extension, text reading, download and web client helpers, mostly by their edge cases.
 * File cases work in a temporary folder. Network cases start a peer whose answers are set path by
 * path, so the test decides the status and body and can afterwards inspect the request headers
 * that arrived.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "harness/files.h"
#include "harness/platform_peer_fixture.h"
#include "harness/temp_dir.h"
#include "kitbag/file_utils.h"
#include "kitbag/web_client.h"

namespace kitbag {
namespace {

namespace fs = std::filesystem;
using crest::harness::WriteFile;

TEST(GetFileExtension, AfterTheLastDot) {
    // The dot in "photo.v2" is passed over because a later one follows. A name without a dot comes
    // back whole, so a caller cannot take a non-empty result as proof of an extension.
    EXPECT_EQ(GetFileExtension("http://10.0.0.1/photo.v2/stu_01.png"), "png");
    EXPECT_EQ(GetFileExtension("nodot"), "nodot");
    EXPECT_EQ(GetFileExtension("name."), "");
}

TEST(ReadTextFile, EveryLineEndsInALineFeed) {
    crest::harness::TempDir tmp;
    WriteFile(tmp.path() + "/q.json", "第一行\r\nsecond");
    // The carriage return goes, and the last line gains the line feed it lacked in the file. A
    // missing file and an empty path both read as empty text.
    EXPECT_EQ(ReadTextFile(tmp.path() + "/q.json"), "第一行\nsecond\n");
    EXPECT_EQ(ReadTextFile(""), "");
    EXPECT_EQ(ReadTextFile(tmp.path() + "/missing"), "");
}

TEST(DownloadUrlToFile, OnlyA200AnswerMakesAFile) {
    crest::harness::PlatformPeerFixture peer;
    ASSERT_TRUE(peer.Start()) << peer.error();
    crest::harness::TempDir tmp;
    // Bytes of 0x89 are not valid text on their own, so an equal file shows that the body was
    // stored without conversion.
    const std::string photo(3000, '\x89');
    ASSERT_TRUE(peer.SetAnswer("GET", "/photos/s1.png", 200, photo));
    ASSERT_TRUE(peer.SetAnswer("GET", "/photos/s2.png", 404, "missing"));

    EXPECT_TRUE(DownloadUrlToFile(peer.Url("/photos/s1.png"), tmp.path() + "/s1.png"));
    EXPECT_EQ(crest::harness::ReadFile(tmp.path() + "/s1.png"), photo);

    EXPECT_FALSE(DownloadUrlToFile(peer.Url("/photos/s2.png"), tmp.path() + "/s2.png"));
    EXPECT_FALSE(fs::exists(tmp.path() + "/s2.png"));

    EXPECT_FALSE(DownloadUrlToFile("", tmp.path() + "/e.png"));
    // Only web addresses: a local file is not copied by way of a photo address.
    WriteFile(tmp.path() + "/secret", "s");
    EXPECT_FALSE(DownloadUrlToFile("file://" + tmp.path() + "/secret", tmp.path() + "/f.png"));
    EXPECT_FALSE(fs::exists(tmp.path() + "/f.png"));
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(DownloadUrlToFile(peer.Url("/photos/s1.png"), tmp.path() + "/no/s1.png"));
}

TEST(WebClient, PlainGetAndDecodedAnswer) {
    crest::harness::PlatformPeerFixture peer;
    ASSERT_TRUE(peer.Start()) << peer.error();
    ASSERT_TRUE(peer.SetAnswer("GET", "/api/roster", 200, "name%3D%E5%BC%A0+san"));
    std::string reply = "old";
    EXPECT_EQ(MakeWebClient()->SendGetRequest(peer.Url("/api/roster"), reply), 0);
    EXPECT_EQ(reply, "name%3D%E5%BC%A0+san");
    // SendGetRequest gave the body as received; GetResponse decodes the same body, so %3D becomes
    // "=" and "+" becomes a blank.
    EXPECT_EQ(MakeWebClient()->GetResponse(peer.Url("/api/roster"), reply), 0);
    // Percent-decoded, then in the ANSI code page (GBK): "张" is D5 C5.
    EXPECT_EQ(reply, "name=\xD5\xC5 san");
    const auto requests = peer.RequestsTo("/api/roster");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].headers.at("user-agent"),
              "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 2.0.50727)");
    // An unsupported scheme gives 1 where success gives 0, and the reply left from the earlier
    // call is emptied, not kept.
    EXPECT_EQ(MakeWebClient()->SendGetRequest("ftp://127.0.0.1/x", reply), 1);
    EXPECT_EQ(reply, "");
}

}  // namespace
}  // namespace kitbag
