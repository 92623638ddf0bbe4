/*
 * Checks how screenshots are named, encoded, written to disk and cut out of a screen picture.
 * Small computed patterns stand for the screen, so single pixels can be compared after a round
 * trip through a file. The tests use the functions directly, without opening a window; the one
 * shared state is the tool log, which a test redirects and has to reset.
 */
#include "kitbag/tools/screenshot_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "harness/temp_dir.h"
#include "kitbag/tools/tool_log.h"
#include "platform/gfx/image_codec.h"

namespace kitbag::tools {
namespace {

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    // A file that can't be opened yields an empty vector, so a failed write shows up in the
    // comparison that follows.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t At32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // Reads four bytes, lowest first. The top byte is widened to unsigned before the shift, since
    // a value of 128 or more would overflow a signed int. The caller must make sure that at + 3 is
    // within the buffer.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The factors keep the colours apart and below 256 for the sizes used here: at most 5 * 40 = 200
// and 4 * 60 = 240.
QImage Pattern(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 40, y * 60, 200));
    return img;
}

TEST(ScreenshotFiles, NamesCarryTheLocalTimeToTheMillisecond) {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    // Months count from 0, so 2 is March.
    tm.tm_mon = 2;
    tm.tm_mday = 7;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 3;
    // A negative value lets mktime find out whether daylight saving time applies, so the hour
    // stays 9 in any time zone.
    tm.tm_isdst = -1;
    const auto when =
        std::chrono::system_clock::from_time_t(std::mktime(&tm)) + std::chrono::milliseconds(42);
    EXPECT_EQ(ScreenshotFileName(when), "Screenshots_20240307_090503042.jpg");
    EXPECT_TRUE(std::regex_match(ScreenshotFileName(std::chrono::system_clock::now()),
                                 std::regex(R"(Screenshots_\d{8}_\d{9}\.jpg)")));
    // A separator is added only where the folder lacks one, and backslashes become slashes.
    EXPECT_EQ(ScreenshotPath("/tmp/shots", "a.jpg"), "/tmp/shots/a.jpg");
    EXPECT_EQ(ScreenshotPath("/tmp/shots/", "a.jpg"), "/tmp/shots/a.jpg");
    EXPECT_EQ(ScreenshotPath("Develop\\temp", "a.jpg"), "Develop/temp/a.jpg");
}

TEST(ScreenshotFiles, BmpHasTheFixedHeaderAndBottomUpRows) {
    const QImage img = Pattern(3, 2);
    const std::vector<std::uint8_t> b = EncodeScreenshotBmp(img);
    // At four bytes per pixel the rows need no padding: 54 + 24 = 78 bytes.
    ASSERT_EQ(b.size(), 54u + 2 * 3 * 4);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(At32(b, 2), b.size());
    EXPECT_EQ(At32(b, 6), 0u);
    EXPECT_EQ(At32(b, 10), 54u);
    EXPECT_EQ(At32(b, 14), 40u);
    EXPECT_EQ(At32(b, 18), 3u);
    EXPECT_EQ(At32(b, 22), 2u);
    EXPECT_EQ(b[26] | (b[27] << 8), 1);
    EXPECT_EQ(b[28] | (b[29] << 8), 32);
    // The remaining header fields stay zero.
    for (std::size_t i = 30; i < 54; ++i) EXPECT_EQ(b[i], 0) << i;
    // First stored row is the bottom one: pixel (0, 1) as blue, green, red, 0.
    EXPECT_EQ(b[54], 200);
    EXPECT_EQ(b[55], 60);
    EXPECT_EQ(b[56], 0);
    EXPECT_EQ(b[57], 0);
    // Skips the bottom row of 12 bytes and one pixel of 4; red is the third byte of a pixel.
    EXPECT_EQ(b[54 + 12 + 4 + 2], 40);  // pixel (1, 0): red 40
}

TEST(ScreenshotFiles, EachExtensionGetsItsOwnFormat) {
    crest::harness::TempDir dir("shots");
    const QImage img = Pattern(5, 4);
    struct Case {
        const char* name;
        crest::gfx::ImageFormat format;
    };
    // The extension is matched without regard to case, a name without one becomes a bitmap, and
    // missing folders are created.
    const Case cases[] = {{"a.jpg", crest::gfx::ImageFormat::kJpeg},
                          {"b.JPEG", crest::gfx::ImageFormat::kJpeg},
                          {"c.png", crest::gfx::ImageFormat::kPng},
                          {"d.bmp", crest::gfx::ImageFormat::kBmp},
                          {"e", crest::gfx::ImageFormat::kBmp},
                          {"sub/dir/f.png", crest::gfx::ImageFormat::kPng}};
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        ASSERT_TRUE(SaveScreenshotFile(img, path)) << c.name;
        const auto bytes = ReadAll(path);
        EXPECT_EQ(crest::gfx::SniffFormat(bytes.data(), bytes.size()), c.format) << c.name;
        QImage back;
        ASSERT_TRUE(crest::gfx::LoadImageFile(path, &back)) << c.name;
        EXPECT_EQ(back.size(), img.size());
        // JPEG changes colours slightly, so exact pixels are compared for the other formats. The
        // alpha byte is forced to opaque because it may not survive the file.
        if (c.format != crest::gfx::ImageFormat::kJpeg) {
            EXPECT_EQ(back.pixel(4, 3) | 0xff000000u, img.pixel(4, 3)) << c.name;
        }
    }
    // d.bmp exists as a file by now, so it can't serve as a folder.
    EXPECT_FALSE(SaveScreenshotFile(img, dir.File("d.bmp") + "/under-a-file.bmp"));
    EXPECT_FALSE(SaveScreenshotFile(QImage(), dir.File("null.png")));
}

TEST(ScreenshotFiles, CaptureKeepsToTheScreenAndRefusesAnEmptyRegion) {
    std::vector<std::string> log;
    SetToolLog([&](const std::string& line) { log.push_back(line); });
    const QImage screen = Pattern(6, 5);
    EXPECT_TRUE(CaptureRegion(screen, {3, 3, 3, 4}, 6, 5).isNull());
    EXPECT_EQ(log, std::vector<std::string>{"截图区域错误！"});
    // The log sink refers to a local vector and must not outlive it.
    SetToolLog({});

    const QImage part = CaptureRegion(screen, {-2, 1, 4, 9}, 6, 5);
    // The region is cut to 0,1 - 4,5, so its pixel 0,0 is the screen's 0,1.
    ASSERT_EQ(part.size(), QSize(4, 4));  // left raised to 0, bottom cut at 5
    EXPECT_EQ(part.pixel(0, 0), screen.pixel(0, 1));
    EXPECT_EQ(part.pixel(3, 3), screen.pixel(3, 4));
    EXPECT_TRUE(CaptureRegion(screen, {10, 0, 20, 4}, 6, 5).isNull());  // all off the screen
    // A screen picture smaller than the screen leaves the rest black.
    const QImage wide = CaptureRegion(screen, {4, 0, 8, 2}, 8, 5);
    ASSERT_EQ(wide.size(), QSize(4, 2));
    EXPECT_EQ(wide.pixel(1, 1), screen.pixel(5, 1));
    // Column 3 of the part is column 7 of the screen, beyond the picture's six columns.
    EXPECT_EQ(wide.pixel(3, 1), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace kitbag::tools
