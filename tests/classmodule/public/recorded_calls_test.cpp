// Recorded-centre folders, the FTP server and the package version against the
// platform peer.
#include <gtest/gtest.h>

#include "deskpanel/public.h"
#include "peer_env.h"

namespace deskpanel {
namespace {

using testing::Peer;

// Paths without the query, as both Answer and RequestsTo expect them. Several calls share one path
// and differ only in the method parameter, so a prepared answer replaces the reply for all of
// them.
const char* const kServer = "/Orbhall/WebApi/Server.ashx";
const char* const kDir = "/Orbhall/WebApi/Dir.ashx";

// The base class resets the peer before each test, so request indexes start at 0 again.
class RecordedCallsTest : public testing::PeerTest {};

// The data text is read as a leading number: spaces are skipped and " 12ab" gives 12, while "abc"
// gives 0. Empty data, a reply without the error field, a reply that is not JSON and a refused
// connection all give -1.
TEST_F(RecordedCallsTest, PackageVersionReadsTheLeadingNumber) {
    // Has to come before the loop, whose Answer calls replace the peer's own reply.
    EXPECT_EQ(Public::GetPackageVersion(Base()), 5303);  // the peer's own answer
    EXPECT_EQ(Peer().RequestsTo(kServer)[0].raw_query, "method=GetPackageVersion&params=1");
    struct Case {
        std::string body;
        int version;
    };
    for (const Case& c : std::vector<Case>{{R"({"error":0,"data":"5300"})", 5300},
                                           {R"({"error":0,"data":"5299"})", 5299},
                                           {R"({"error":0,"data":" 12ab"})", 12},
                                           {R"({"error":0,"data":"abc"})", 0},
                                           {R"({"error":0,"data":""})", -1},
                                           {R"({"data":"5300"})", -1},
                                           {"<html>", -1}}) {
        SCOPED_TRACE(c.body);
        Answer(kServer, c.body);
        EXPECT_EQ(Public::GetPackageVersion(Base()), c.version);
    }
    EXPECT_EQ(Public::GetPackageVersion(RefusedBase()), -1);
    EXPECT_TRUE(log().Has("获取安装包版本号失败！"));
}

TEST_F(RecordedCallsTest, HandlerCallsListTeacherFolderAndItsEntries) {
    EXPECT_EQ(Public::GetTeacherDirID(Base(), "T001"), "DIR-T001");
    EXPECT_EQ(Peer().RequestsTo(kDir)[0].query.at("params"), "T001|2");
    // One blank entry is put in first to show that the call appends: 1 + 2 = 3, and the new
    // entries start at index 1.
    std::vector<FileItem> entries(1);
    Public::TraverseRecordedCenter(Base(), "DIR-T001", entries);
    ASSERT_EQ(entries.size(), 3u);
    // A folder has an empty Source and no paths; a recording has Source "3" and the same address
    // in Path and OrigPath.
    EXPECT_EQ(entries[1], (FileItem{"D1", "", "第一周", "", ""}));
    EXPECT_EQ(entries[2].Source, "3");
    EXPECT_EQ(entries[2].Name, "语文第一课.mp4");
    EXPECT_EQ(entries[2].Path, entries[2].OrigPath);
    EXPECT_NE(entries[2].Path.find("/Record/DIR-T001/lesson1.mp4"), std::string::npos);
    // Index 1, because the teacher folder call above already went to the same path.
    EXPECT_EQ(Peer().RequestsTo(kDir)[1].query.at("params"), "DIR-T001|||");

    // The type is compared as text: only "0" marks a folder, whereas "00" and an empty type count
    // as recordings. Reading it as a number would turn the first entry into a folder.
    Answer(kDir, R"({"error":0,"data":[{"ResID":"1","ResType":"00","FtpUrl":"ftp://a"},
                                       {"ResID":"2","ResType":""},{"ResID":"3","ResType":"0"}]})");
    std::vector<FileItem> typed;
    Public::TraverseRecordedCenter(Base(), "X", typed);
    ASSERT_EQ(typed.size(), 3u);
    EXPECT_EQ(typed[0].Source, "3");
    EXPECT_EQ(typed[1].Source, "3");
    EXPECT_EQ(typed[2].Source, "");
}

// Failed calls report through an empty result and the log. The closing log line must appear on the
// failure path too.
TEST_F(RecordedCallsTest, FailedDirectoryCallsGiveNothingAndStillEnd) {
    EXPECT_EQ(Public::GetTeacherDirID(RefusedBase(), "T001"), "");
    EXPECT_TRUE(log().Has("获取教师目录ID失败！"));
    EXPECT_TRUE(log().Has("结束获取教师目录ID函数<-<-<-<-<-<-<-<-<-<-<-<-<-GetTeacherDirID"));
    Answer(kDir, R"({"error":"1"})");
    std::vector<FileItem> entries;
    Public::TraverseRecordedCenter(Base(), "X", entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(log().Has("获取录播中心文件失败！"));
    // The reply carries a usable entry, but its code is 2, so the entry must be ignored. The reply
    // after it has the good code 0 and no data, which also adds nothing.
    Answer("/api/record/resource/getsubdirinfo",
           R"({"code":2,"data":[{"resID":"1","resType":0}]})");
    Public::GetSubDirInfo(Base(), "X", "T", entries);
    Answer("/api/record/resource/getclassroomnamedir", R"({"code":0})");
    Public::GetClassRoomNameDir(Base(), "T", entries);
    EXPECT_TRUE(entries.empty());
}

TEST_F(RecordedCallsTest, RestCallsListClassroomsAndSubFolders) {
    std::vector<FileItem> entries;
    Public::GetClassRoomNameDir(Base(), "T001", entries);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (FileItem{"R101", "", "101多媒体教室", "", ""}));
    EXPECT_EQ(Peer().RequestsTo("/api/record/resource/getclassroomnamedir")[0].raw_query,
              "userId=T001");

    // Reuses the list that already holds the classroom, so the two sub-folder entries make three.
    Public::GetSubDirInfo(Base(), "R101", "T001", entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[1], (FileItem{"R101-1", "", "第二周", "", ""}));
    EXPECT_EQ(entries[2].Source, "3");
    EXPECT_NE(entries[2].OrigPath.find("lesson3.mp4"), std::string::npos);
    // The order and spelling of the parameters, including the capital T, are part of the request
    // the call must send.
    EXPECT_EQ(Peer().RequestsTo("/api/record/resource/getsubdirinfo")[0].raw_query,
              "dirID=R101&TeacherID=T001");

    // A recording's address carries the FTP account: the logged reply masks it.
    Answer(
        "/api/record/resource/getsubdirinfo",
        R"({"code":0,"data":[{"resID":"v","resType":1,"ftpUrl":"ftp://h:21/a.mp4$u$pw-rec-7"}]})");
    // A fresh list, so that the single entry can come only from this reply.
    std::vector<FileItem> recordings;
    Public::GetSubDirInfo(Base(), "R101", "T001", recordings);
    ASSERT_EQ(recordings.size(), 1u);
    // The address has the form address$user$password. The caller gets it whole, since the account
    // is needed for the download, while the log shows *** in place of the third part.
    EXPECT_EQ(recordings[0].Path, "ftp://h:21/a.mp4$u$pw-rec-7");
    EXPECT_EQ(log().Text().find("pw-rec-7"), std::string::npos) << log().Text();
    EXPECT_NE(log().Text().find("ftp://h:21/a.mp4$u$***"), std::string::npos);
}

TEST_F(RecordedCallsTest, FtpServerSettingsComeFromTheUrlAndThePasswordIsMasked) {
    Answer(
        kServer,
        R"({"error":0,"data":[{"Url":"ftp://srv:21/Lessons","UserName":"crftp","UserPwd":"pw-ftp-42"}]})");
    FtpServerSettings settings;
    ASSERT_EQ(Public::GetFtpServerInfo(Base(), settings), 1);
    EXPECT_EQ(settings, (FtpServerSettings{"srv", "21", "/Lessons", "crftp", "pw-ftp-42"}));
    EXPECT_EQ(log().Text().find("pw-ftp-42"), std::string::npos) << log().Text();
    EXPECT_TRUE(log().Has("FTP服务器密码:***"));
    EXPECT_EQ(Peer().RequestsTo(kServer)[0].raw_query, "method=GetFtpServerInfo&params=0");

    struct Case {
        std::string url;
        FtpServerSettings want;
    };
    // The scheme may be absent. A missing port or path stays empty, with no default filled in, and
    // a path keeps its leading slash and deeper folders, as in "/a/b".
    for (const Case& c : std::vector<Case>{{"srv:2121/a/b", {"srv", "2121", "/a/b", "u", "p"}},
                                           {"ftp://srv", {"srv", "", "", "u", "p"}},
                                           {"ftp://srv:21", {"srv", "21", "", "u", "p"}},
                                           {"ftp://srv/x", {"srv", "", "/x", "u", "p"}}}) {
        SCOPED_TRACE(c.url);
        Answer(kServer,
               R"({"error":0,"data":[{"Url":")" + c.url + R"(","UserName":"u","UserPwd":"p"}]})");
        FtpServerSettings got;
        ASSERT_EQ(Public::GetFtpServerInfo(Base(), got), 1);
        EXPECT_EQ(got, c.want);
    }
    Answer(kServer, R"({"error":0})");
    // Filled beforehand to show that a reply without data returns 0 and leaves the caller's
    // settings as they were.
    FtpServerSettings untouched{"h", "1", "/", "u", "p"};
    EXPECT_EQ(Public::GetFtpServerInfo(Base(), untouched), 0);
    EXPECT_EQ(untouched.Host, "h");
    EXPECT_TRUE(log().Has("获取FTP服务器信息失败！"));
}

}  // namespace
}  // namespace deskpanel
