// Quarter turns of YUV pictures, RotateImageKeepAll and the pacing of shown
// pictures: pure functions checked against hand-made pictures.

#include <gtest/gtest.h>

#include <map>
#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "dorided/frame_pacer.h"
#include "dorided/frame_rotation.h"
#include "dorided/image_rotation.h"

namespace crest::booth {
namespace {

// A W x H YUV 4:2:0 frame whose samples are their own positions: Y = 10 * y
// + x, U = 100 + 10 * y + x, V = 200 + 10 * y + x (chroma at half size).
struct Planes {
    int w, h;
    std::vector<std::uint8_t> y, u, v;
    AVFrame frame{};
    Planes(int width, int height, bool fill) : w(width), h(height) {
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        y.resize(static_cast<std::size_t>(w) * h);
        u.resize(static_cast<std::size_t>(cw) * ch);
        v.resize(u.size());
        if (fill) {
            for (int r = 0; r < h; ++r)
                for (int c = 0; c < w; ++c) y[r * w + c] = static_cast<std::uint8_t>(10 * r + c);
            for (int r = 0; r < ch; ++r)
                for (int c = 0; c < cw; ++c) {
                    u[r * cw + c] = static_cast<std::uint8_t>(100 + 10 * r + c);
                    v[r * cw + c] = static_cast<std::uint8_t>(200 + 10 * r + c);
                }
        }
        frame.data[0] = y.data();
        frame.data[1] = u.data();
        frame.data[2] = v.data();
        frame.linesize[0] = w;
        frame.linesize[1] = frame.linesize[2] = cw;
        frame.width = w;
        frame.height = h;
        frame.format = AV_PIX_FMT_YUV420P;
    }
};

using Plane = std::vector<std::uint8_t>;

TEST(QuarterTurns, CopyEveryPlaneTurned) {
    Planes src(4, 2, true);  // Y rows {0 1 2 3} {10 11 12 13}; U {100 101}; V {200 201}
    struct Case {
        void (*turn)(const AVFrame&, AVFrame&);
        int w, h;
        Plane y, u, v;
    } cases[] = {
        {RotateFrame90, 2, 4, {10, 0, 11, 1, 12, 2, 13, 3}, {100, 101}, {200, 201}},
        {RotateFrame180, 4, 2, {13, 12, 11, 10, 3, 2, 1, 0}, {101, 100}, {201, 200}},
        {RotateFrame270, 2, 4, {3, 13, 2, 12, 1, 11, 0, 10}, {101, 100}, {201, 200}},
    };
    for (const Case& c : cases) {
        Planes dst(4, 2, false);  // the same number of samples, any shape
        dst.frame.width = dst.frame.height = 0;
        c.turn(src.frame, dst.frame);
        EXPECT_EQ(dst.frame.width, c.w);
        EXPECT_EQ(dst.frame.height, c.h);
        EXPECT_EQ(dst.frame.linesize[0], c.w);
        EXPECT_EQ(dst.y, c.y);
        EXPECT_EQ(dst.u, c.u);
        EXPECT_EQ(dst.v, c.v);
    }
}

TEST(QuarterTurns, OddSidesKeepEveryChromaSample) {
    Planes src(5, 3, true);  // chroma 3 x 2
    src.frame.linesize[0] = 5;
    Planes dst(5, 3, false);
    RotateFrame90(src.frame, dst.frame);
    EXPECT_EQ(dst.frame.width, 3);
    EXPECT_EQ(dst.frame.height, 5);
    EXPECT_EQ(dst.frame.linesize[1], 2);
    // Chroma 3 x 2 turned right is 2 x 3: line j is column j from the bottom up.
    EXPECT_EQ(dst.u, (Plane{110, 100, 111, 101, 112, 102}));
    EXPECT_EQ(dst.y[0], 20);  // the bottom left sample comes to the top left
    EXPECT_EQ(dst.y[14], 4);  // the top right one to the bottom right
}

// A 200 x 100 picture, grey with a coloured 10 x 10 block in each corner.
cv::Mat Corners() {
    cv::Mat m(100, 200, CV_8UC3, cv::Scalar(128, 128, 128));
    m(cv::Rect(0, 0, 10, 10)).setTo(cv::Scalar(0, 0, 255));         // top left red
    m(cv::Rect(190, 0, 10, 10)).setTo(cv::Scalar(0, 255, 0));       // top right green
    m(cv::Rect(0, 90, 10, 10)).setTo(cv::Scalar(255, 0, 0));        // bottom left blue
    m(cv::Rect(190, 90, 10, 10)).setTo(cv::Scalar(255, 255, 255));  // bottom right white
    return m;
}

char Colour(const cv::Vec3b& p) {
    if (p[0] < 60 && p[1] < 60 && p[2] < 60) return 'k';
    if (p[0] > 200 && p[1] > 200 && p[2] > 200) return 'w';
    if (p[2] > 200 && p[1] < 60 && p[0] < 60) return 'r';
    if (p[1] > 200 && p[2] < 60 && p[0] < 60) return 'g';
    if (p[0] > 200 && p[1] < 60 && p[2] < 60) return 'b';
    if (p[0] > 100 && p[0] < 160 && p[1] > 100 && p[1] < 160) return '.';
    return '?';
}

// The colours of the four corners: top left, top right, bottom left, bottom right.
std::string CornerColours(const cv::Mat& m) {
    const int r = m.rows - 1, c = m.cols - 1;
    return {Colour(m.at<cv::Vec3b>(0, 0)), Colour(m.at<cv::Vec3b>(0, c)),
            Colour(m.at<cv::Vec3b>(r, 0)), Colour(m.at<cv::Vec3b>(r, c))};
}

TEST(RotateImageKeepAll, TurnsCounterClockwiseKeepingThePicture) {
    const struct {
        double angle;
        int width, height;
        const char* corners;
    } cases[] = {
        {0, 200, 100, "rgbw"},   {90, 100, 200, "gwrb"},  {180, 200, 100, "wbgr"},
        {270, 100, 200, "brwg"}, {-90, 100, 200, "brwg"},
    };
    const cv::Mat source = Corners();
    for (const auto& c : cases) {
        cv::Mat turned;
        RotateImageKeepAll(source, turned, c.angle);
        EXPECT_EQ(turned.cols, c.width) << c.angle;
        EXPECT_EQ(turned.rows, c.height) << c.angle;
        EXPECT_EQ(CornerColours(turned), c.corners) << c.angle;
    }
}

TEST(RotateImageKeepAll, AnyAngleGivesTheBoundingBoxWithTheEdgeRepeated) {
    cv::Mat turned;
    RotateImageKeepAll(Corners(), turned, 30);
    // 200 cos 30 + 100 sin 30 by 200 sin 30 + 100 cos 30, truncated.
    EXPECT_EQ(turned.cols, 223);
    EXPECT_EQ(turned.rows, 186);
    // Beside the turned picture lies its repeated edge, and black where the
    // padded square ends (top right and bottom left at 30 degrees).
    EXPECT_EQ(CornerColours(turned), ".kk.");
    // Nothing of the picture is cut off: all four corner blocks are there.
    std::map<char, int> counts;
    for (int r = 0; r < turned.rows; ++r)
        for (int c = 0; c < turned.cols; ++c) ++counts[Colour(turned.at<cv::Vec3b>(r, c))];
    for (char block : std::string("rgbw")) EXPECT_GT(counts[block], 60) << block;
}

// The shown pictures of a camera at `fps` for one second, with `jitter`
// microseconds added to every other picture; no two closer than `minGap`.
int Shown(FramePacer& pacer, double fps, int jitter = 0,
          std::chrono::microseconds minGap = std::chrono::milliseconds(10)) {
    const auto start = FramePacer::Clock::time_point{} + std::chrono::hours(1);
    int shown = 0;
    FramePacer::Clock::time_point last{};
    for (int i = 0; i < static_cast<int>(fps); ++i) {
        auto t = start + std::chrono::microseconds(static_cast<long>(i * 1e6 / fps)) +
                 std::chrono::microseconds(i % 2 ? jitter : -jitter);
        if (pacer.Due(t)) {
            if (shown > 0) {
                EXPECT_GE(t - last, minGap) << i;
            }
            last = t;
            ++shown;
        }
    }
    return shown;
}

TEST(FramePacer, CapsTheShownRateAndShowsEveryPictureBelowIt) {
    const std::chrono::milliseconds interval(20);
    FramePacer at60(interval), at50(interval), at30(interval), at120(interval), off({});
    // Above the cap: 50 a second, give or take the first interval and rounding.
    EXPECT_NEAR(Shown(at60, 60), 50, 2);
    EXPECT_NEAR(Shown(at120, 120), 50, 2);
    EXPECT_EQ(Shown(at50, 50, 3000), 50);  // 3 ms of jitter loses nothing
    EXPECT_EQ(Shown(at30, 30), 30);
    EXPECT_EQ(Shown(off, 120, 0, {}), 120);
}

}  // namespace
}  // namespace crest::booth
