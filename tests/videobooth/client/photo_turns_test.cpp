// Turned photo files: made once per angle from the photo's own file, read
// back with OpenCV.

#include "dorided/photo_turns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <opencv2/imgcodecs.hpp>

#include "harness/files.h"
#include "harness/temp_dir.h"

namespace crest::booth {
namespace {

TEST(PhotoTurns, AnglesStepBothWays) {
    EXPECT_EQ(NextAngle(0, true), 90);
    EXPECT_EQ(NextAngle(270, true), 0);
    EXPECT_EQ(NextAngle(0, false), 270);
    EXPECT_EQ(NextAngle(90, false), 0);
}

TEST(PhotoTurns, EachAngleIsMadeOnceClockwiseBesideThePhoto) {
    harness::TempDir tmp;
    // A 40 x 20 picture, its left half red and its right half blue.
    cv::Mat picture(20, 40, CV_8UC3, cv::Scalar(255, 0, 0));
    picture(cv::Rect(0, 0, 20, 20)).setTo(cv::Scalar(0, 0, 255));
    const std::string source = tmp.path() + "/photo.jpg";
    ASSERT_TRUE(cv::imwrite(source, picture));

    std::array<std::string, 3> cache;
    EXPECT_EQ(TurnedPhotoPath(source, 0, cache), source);
    const std::string right = TurnedPhotoPath(source, 90, cache);
    ASSERT_FALSE(right.empty());
    EXPECT_EQ(right.rfind(tmp.path() + "/Corvel展台", 0), 0u) << right;
    const cv::Mat turned = cv::imread(right);
    ASSERT_EQ(turned.cols, 20);
    ASSERT_EQ(turned.rows, 40);
    // Turned clockwise: the red left half is now on top.
    EXPECT_GT(turned.at<cv::Vec3b>(5, 10)[2], 200);
    EXPECT_GT(turned.at<cv::Vec3b>(35, 10)[0], 200);

    EXPECT_EQ(TurnedPhotoPath(source, 90, cache), right);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 2);
}

TEST(PhotoTurns, AnUnreadableSourceMakesNoFileAndIsTriedAgain) {
    harness::TempDir tmp;
    const std::string source = tmp.path() + "/broken.jpg";
    harness::WriteFile(source, "not a picture");
    std::array<std::string, 3> cache;
    EXPECT_EQ(TurnedPhotoPath(source, 180, cache), "");
    EXPECT_EQ(cache[1], "");
    EXPECT_EQ(TurnedPhotoPath(tmp.path() + "/missing.jpg", 270, cache), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 1);
}

}  // namespace
}  // namespace crest::booth
