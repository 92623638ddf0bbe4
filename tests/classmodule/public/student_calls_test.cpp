// Pupil and class lists against the platform peer, with the photos the
// lists download and the student.xml they write.
#include <gtest/gtest.h>

#include <filesystem>

#include "deskpanel/public.h"
#include "harness/files.h"
#include "harness/temp_dir.h"
#include "peer_env.h"

namespace deskpanel {
namespace {

namespace fs = std::filesystem;
using testing::Peer;

// Pupils of a course class come from the first handler; pupils of an administrative class and the
// list of such classes both come from the second.
const char* const kCourse = "/UserMgr/TeachInfoMgr/Api/Service_TeachInfo.ashx";
const char* const kUserInfo = "/UserMgr/UserInfoMgr/Api/Service_UserInfo.ashx";

class StudentCallsTest : public testing::PeerTest {
  protected:
    crest::harness::TempDir photos_{"dpphotos"};
    // The id travels in the query, so every photo shares one path and downloads can be counted by
    // it.
    std::string Photo(const std::string& id) const {
        return Peer().Url("/classmodule/photo.png?id=" + id);
    }
    // Builds a reply with pupils P1, P2 and so on, one per photo address. The class_member prefix
    // forms the field names: "Class" gives ClassID and ClassName, "CourseClass" gives
    // CourseClassID and CourseClassName. The addresses are inserted without escaping, so they must
    // not contain quotes or backslashes.
    std::string Pupils(const std::vector<std::string>& photo_urls, const char* class_member) const {
        std::string data;
        for (std::size_t i = 0; i < photo_urls.size(); ++i) {
            data += std::string(data.empty() ? "" : ",") + R"({"UserID":"P)" +
                    std::to_string(i + 1) + R"(","UserName":"学生)" + std::to_string(i + 1) +
                    R"(","Gender":"男","PhotoPath":")" + photo_urls[i] + R"(",")" + class_member +
                    R"(ID":"C1",")" + class_member + R"(Name":"一班"})";
        }
        return R"({"error":0,"data":[)" + data + "]}";
    }
};

TEST_F(StudentCallsTest, CoursePupilsComeWithRoundPhotosAndTheListFile) {
    std::vector<RollCallStudent> pupils;
    ASSERT_EQ(Public::GetCourseStudentInfo(Base(), "tk-course-1", "YW07", "CC 701", photos_.path(),
                                           pupils),
              1);
    ASSERT_EQ(pupils.size(), 3u);
    EXPECT_EQ(pupils[0].UserID, "ST001");
    EXPECT_EQ(pupils[0].UserName, "李明");
    EXPECT_EQ(pupils[1].Gender, "女");
    // The address from the reply is replaced by the local round photo, named after the pupil's id.
    EXPECT_EQ(pupils[0].PhotoPath, photos_.path() + "/ST001.jpg");
    EXPECT_EQ(pupils[0].ClassID, "CC 701");
    EXPECT_EQ(pupils[0].State, "缺勤");
    EXPECT_TRUE(fs::exists(photos_.path() + "/ST003.jpg"));
    // Downloads go to temp.jpg first and are cropped from there into the pupil's file; temp.jpg is
    // left behind.
    EXPECT_TRUE(fs::exists(photos_.path() + "/temp.jpg"));
    EXPECT_NE(crest::harness::ReadFile(photos_.path() + "/student.xml").find("ST003"),
              std::string::npos);

    auto requests = Peer().RequestsTo(kCourse);
    ASSERT_EQ(requests.size(), 1u);
    // In the raw query a hyphen becomes %2D, a bar %7C and a space a plus sign. The peer's decoded
    // view must give back the original token.
    EXPECT_EQ(requests[0].raw_query,
              "method=GetCourseStudents&token=tk%2Dcourse%2D1&params=YW07%7CCC+701%7C");
    EXPECT_EQ(requests[0].query.at("token"), "tk-course-1");
    // The token must stay out of the log both as passed and in its encoded form.
    EXPECT_EQ(log().Text().find("tk-course-1"), std::string::npos);
    EXPECT_EQ(log().Text().find("tk%2Dcourse"), std::string::npos);
    EXPECT_EQ(Peer().RequestsTo("/classmodule/photo.png").size(), 3u);
}

// An empty class id counts as success without any request, so a result of 1 does not mean that
// student.xml exists.
TEST_F(StudentCallsTest, EmptyCourseClassSendsNothing) {
    std::vector<RollCallStudent> pupils;
    EXPECT_EQ(Public::GetCourseStudentInfo(Base(), "tk", "YW07", "", photos_.path(), pupils), 1);
    EXPECT_TRUE(pupils.empty());
    EXPECT_TRUE(Peer().Requests().empty());
    EXPECT_FALSE(fs::exists(photos_.path() + "/student.xml"));
}

// The two lists treat a failed photo differently. The course list stops at once with 0, keeps the
// two pupils already added and writes no file. The class list goes on, leaves the remote address
// in PhotoPath for that pupil and returns 1.
TEST_F(StudentCallsTest, ThirdPhotoMissingStopsTheCourseListButNotTheClassList) {
    const std::vector<std::string> photos = {Photo("a"), Photo("b"), Peer().Url("/missing.png"),
                                             Photo("d")};
    Answer(kCourse, Pupils(photos, "CourseClass"));
    std::vector<RollCallStudent> course;
    EXPECT_EQ(Public::GetCourseStudentInfo(Base(), "tk", "YW07", "CC1", photos_.path(), course), 0);
    EXPECT_EQ(course.size(), 2u);
    // Has to be checked before the class list below runs, as that call uses the same folder.
    EXPECT_FALSE(fs::exists(photos_.path() + "/student.xml"));
    EXPECT_TRUE(log().Has("头像下载处理失败！"));

    Answer(kUserInfo, Pupils(photos, "Class"));
    std::vector<RollCallStudent> admin;
    EXPECT_EQ(Public::GetClassStudentInfo(Base(), "tk", "C1", photos_.path(), admin), 1);
    ASSERT_EQ(admin.size(), 4u);
    EXPECT_EQ(admin[2].PhotoPath, Peer().Url("/missing.png"));
    EXPECT_EQ(admin[3].PhotoPath, photos_.path() + "/P4.jpg");
    EXPECT_EQ(admin[3].ClassName, "一班");
    // The class id is the third of nine fields parted by bars; the others are sent empty.
    EXPECT_EQ(Peer().RequestsTo(kUserInfo)[0].query.at("params"), "||C1||||||");
}

TEST_F(StudentCallsTest, EmptyDataWritesTheCallersListAndMissingDataFails) {
    Answer(kUserInfo, R"({"error":0,"data":[]})");
    // The caller's list is neither cleared nor required to be empty. student.xml is written from
    // the whole list, so the earlier pupil appears in it although the reply has none.
    std::vector<RollCallStudent> pupils(1);
    pupils[0].UserID = "earlier";
    EXPECT_EQ(Public::GetClassStudentInfo(Base(), "tk", "C1", photos_.path(), pupils), 1);
    EXPECT_EQ(pupils.size(), 1u);
    EXPECT_NE(crest::harness::ReadFile(photos_.path() + "/student.xml").find("earlier"),
              std::string::npos);

    // An empty data array is a success, a missing one a failure.
    Answer(kUserInfo, R"({"error":0})");
    EXPECT_EQ(Public::GetClassStudentInfo(Base(), "tk", "C1", photos_.path(), pupils), 0);
    EXPECT_TRUE(log().Has("获取行政班学生信息失败！"));
    EXPECT_EQ(Public::GetClassStudentInfo(RefusedBase(), "tk", "C1", photos_.path(), pupils), 0);
    // A folder that cannot take the list file fails the call.
    Answer(kUserInfo, R"({"error":0,"data":[]})");
    EXPECT_EQ(Public::GetClassStudentInfo(Base(), "tk", "C1", photos_.path() + "/none", pupils), 0);
}

TEST_F(StudentCallsTest, ClassListFillsAdministrativeClasses) {
    std::vector<AdminClassInfo> classes;
    ASSERT_EQ(Public::GetGradeList(Base(), "tk", classes), 1);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[1], (AdminClassInfo{"C702", "七年级2班", "七(2)", "G07", "2",
                                          "2024-09-01 08:00:00", "7"}));
    auto requests = Peer().RequestsTo(kUserInfo);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query.at("params"), "|||");
    // The last 17 characters are "&params=" (8) plus three encoded bars of 3 each, so params must
    // close the query.
    EXPECT_EQ(requests[0].raw_query.substr(requests[0].raw_query.size() - 17), "&params=%7C%7C%7C");

    EXPECT_EQ(Public::GetGradeList(Base(), "", classes), 0);  // the peer wants a token
    EXPECT_TRUE(log().Has("获取教学班信息失败！"));
    // The failed call leaves the two classes from the first call in place.
    EXPECT_EQ(classes.size(), 2u);
}

// The folder argument works both ways: it goes in as the target folder and comes out as the path
// of the round photo, but only on success. File and ftp addresses are refused, as are the user ids
// ".." and "", which give no usable file name.
TEST_F(StudentCallsTest, PhotoDownloadsAreCheckedBeforeAnythingIsWritten) {
    struct Case {
        std::string url;
        std::string user;
    };
    for (const Case& c : std::vector<Case>{{"file:///etc/passwd", "P1"},
                                           {"ftp://127.0.0.1/p.png", "P1"},
                                           {Photo("x"), "../escape"},
                                           {Photo("x"), ".."},
                                           {Photo("x"), ""}}) {
        SCOPED_TRACE(c.url + " " + c.user);
        // Set anew in each round, because a successful call overwrites it.
        std::string folder = photos_.path();
        const int result = Public::DownloadHeadPicAndCut(c.url, c.user, folder);
        if (c.user == "../escape") {
            // Reduced to its base name, the photo stays in the folder.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(folder, photos_.path() + "/escape.jpg");
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(folder, photos_.path());
        }
    }
    // One level above the photo folder is where "../escape" would have landed without the
    // reduction.
    EXPECT_FALSE(fs::exists(fs::path(photos_.path()).parent_path() / "escape.jpg"));
    EXPECT_TRUE(log().Has("file:///etc/passwd文件下载失败！"));
}

// An existing round photo is not cropped again, yet the download still happens and replaces
// temp.jpg. To renew a pupil's photo, the old file has to be removed first.
TEST_F(StudentCallsTest, ExistingRoundPhotoIsKeptWhileThePhotoIsFetchedAgain) {
    crest::harness::WriteFile(photos_.path() + "/P9.jpg", "old round photo");
    std::string folder = photos_.path();
    ASSERT_EQ(Public::DownloadHeadPicAndCut(Photo("P9"), "P9", folder), 1);
    EXPECT_EQ(folder, photos_.path() + "/P9.jpg");
    EXPECT_EQ(crest::harness::ReadFile(folder), "old round photo");
    // Characters 1 to 3 of a PNG file spell its name, which shows that temp.jpg holds the fetched
    // bytes unconverted, whatever its extension says.
    EXPECT_EQ(crest::harness::ReadFile(photos_.path() + "/temp.jpg").substr(1, 3), "PNG");

    // A download that is no picture fails the crop.
    Answer("/classmodule/broken.png", "not a picture");
    // The call above left a file path in this variable, so the folder is restored first.
    folder = photos_.path();
    // P8 has no round photo yet, so the crop really runs and fails on the text.
    EXPECT_EQ(Public::DownloadHeadPicAndCut(Peer().Url("/classmodule/broken.png"), "P8", folder),
              0);
    EXPECT_TRUE(log().Has("图片文件切割失败！"));
}

}  // namespace
}  // namespace deskpanel
